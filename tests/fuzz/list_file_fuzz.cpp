// Feeds any bytes to the list file reader as a file on disk and checks what it promises: no
// crash or stray access (the sanitizers), a list left exactly as it was unless the file held a
// whole list, and a whole list within the word list's limits that reads back as written.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/word_lists.h"
#include "wordlist/list_file.h"
#include "wordlist/word_list.h"

namespace {

using namespace lexbrio;
using lexbrio::testing::filledWordList;
using lexbrio::testing::wordListDifference;

std::string listPath;

void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(listPath).parent_path(), ignored);
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "list file fuzz: %s\n", what);
    std::abort();
}

bool terminatedWithin(const char* text, std::size_t limit) {
    return ::strnlen(text, limit + 1) <= limit;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed when there is such a place: every input becomes a file.
    std::error_code ignored;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ignored)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string directory = base / "lexbrio-fuzz-XXXXXX";
    if (::mkdtemp(directory.data()) == nullptr) {
        fail("cannot make a scratch directory");
    }
    listPath = directory + "/LIST.DAT";
    std::atexit(removeScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(listPath.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        fail("cannot write the input file");
    }

    static const WordList before = filledWordList();
    WordList list = before;
    const ReadResult result = readListFile(list, listPath);
    if (!result.whole()) {
        if (!wordListDifference(list, before).empty()) {
            fail("a read that was not whole changed the word list");
        }
        if (result.reason.empty()) {
            fail("a damaged file gave no reason");
        }
        return 0;
    }

    if (list.wordCount < 1 || list.wordCount > kMaxWords) {
        fail("wordCount outside 1 to 50");
    }
    if (list.loadNesting != before.loadNesting) {
        fail("loadNesting changed");
    }
    if (!terminatedWithin(list.title, kMaxTitleLength)) {
        fail("title longer than 80");
    }
    for (const WordEntry& entry : list.entries) {
        if (!terminatedWithin(entry.english, kMaxTextLength) ||
            !terminatedWithin(entry.foreign, kMaxTextLength) ||
            !terminatedWithin(entry.plural, kMaxTextLength)) {
            fail("text longer than 26");
        }
    }

    // What the program writes of a list it read, it reads back the same.
    WordList again = before;
    if (!readListBytes(again, listFileBytes(list)).whole() ||
        !wordListDifference(again, list).empty()) {
        fail("a list read from a file does not read back as written");
    }
    return 0;
}
