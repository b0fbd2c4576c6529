// Test support for the import command run in the test's own process: a request from a file, a
// name and options; the words of a list file it wrote; and a test fixture whose imports find
// this build's package reader.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/list_commands.h"
#include "support/headless.h"
#include "wordlist/list_file.h"

namespace lexbrio::testing {

inline CommandResult importing(const std::string& file, const std::string& name = "",
                               const ImportOptions& options = {}) {
    ImportRequest request;
    request.file = file;
    request.name = name;
    request.options = options;
    return importList(request);
}

inline ImportOptions dryRun() {
    ImportOptions options;
    options.dryRun = true;
    return options;
}

// The words of list file `name`, its title first, one "english|foreign|plural" a line.
inline std::string listWords(const std::string& name) {
    WordList list;
    if (!readListFile(list, name).whole()) {
        return "(no list " + name + ")";
    }
    std::string words = std::string("title ") + list.title + "\n";
    for (int i = 0; i < list.wordCount; ++i) {
        const WordEntry& entry = list.entries[i];
        words += entry.english + std::string("|") + entry.foreign + "|" + entry.plural + "\n";
    }
    return words;
}

#ifdef LEXBRIO_PACKAGE_READER
// In a scratch directory, with import finding the package reader this build made.
class WithPackageReader : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("LEXBRIO_EXEC_PATH",
                 std::filesystem::path(LEXBRIO_PACKAGE_READER).parent_path().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("LEXBRIO_EXEC_PATH"); }
    ScratchDirectory dir;
};
#endif

}  // namespace lexbrio::testing
