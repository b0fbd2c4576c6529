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

#include "wordlist/list_file.h"
#include "wordlist/word_list.h"

namespace {

using namespace lexbrio;

std::string listPath;

void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(listPath).parent_path(), ignored);
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "list file fuzz: %s\n", what);
    std::abort();
}

WordList patternList() {
    WordList list;
    setText(list.title, "Before", kMaxTitleLength);
    list.wordCount = 7;
    list.loadNesting = -2;
    for (int i = 0; i < kMaxWords; ++i) {
        const std::string n = std::to_string(i);
        setText(list.entries[i].english, ("english " + n).c_str(), kMaxTextLength);
        setText(list.entries[i].foreign, ("foreign " + n).c_str(), kMaxTextLength);
        setText(list.entries[i].plural, ("plural " + n).c_str(), kMaxTextLength);
    }
    return list;
}

bool terminatedWithin(const char* text, std::size_t limit) {
    return ::strnlen(text, limit + 1) <= limit;
}

bool sameList(const WordList& a, const WordList& b) {
    if (a.wordCount != b.wordCount || a.loadNesting != b.loadNesting ||
        std::strcmp(a.title, b.title) != 0) {
        return false;
    }
    for (int i = 0; i < kMaxWords; ++i) {
        if (std::strcmp(a.entries[i].english, b.entries[i].english) != 0 ||
            std::strcmp(a.entries[i].foreign, b.entries[i].foreign) != 0 ||
            std::strcmp(a.entries[i].plural, b.entries[i].plural) != 0) {
            return false;
        }
    }
    return true;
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

    static const WordList before = patternList();
    WordList list = before;
    const ReadResult result = readListFile(list, listPath);
    if (!result.whole()) {
        if (!sameList(list, before)) {
            fail("a read that was not whole changed the word list");
        }
        if (result.reason != "the file is damaged") {
            fail("a damaged file gave another reason");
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
    if (!readListBytes(again, listFileBytes(list)).whole() || !sameList(again, list)) {
        fail("a list read from a file does not read back as written");
    }
    return 0;
}
