// Test support for word lists and list files: fixtures, list comparison, files on disk.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "wordlist/word_list.h"

namespace lexbrio::testing {

// The list files under tests/fixtures/list_files, shared with the list file fuzzer's corpus.
inline std::filesystem::path listFixture(const std::string& name) {
    return std::filesystem::path(LEXBRIO_FIXTURES) / "list_files" / name;
}

inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in `directory`, sorted.
inline std::vector<std::string> directoryNames(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One word's three texts, for building lists and key scripts in tests.
struct Word {
    std::string english;
    std::string foreign;
    std::string plural;
};

// The two words of the Animals list: dog, chien, chiens and sheep, mouton with no plural.
inline const std::vector<Word> kAnimalWords = {{"dog", "chien", "chiens"}, {"sheep", "mouton", ""}};

// The Animals list as its list file holds it: seven CR LF lines, 47 bytes.
inline constexpr std::string_view kAnimalsFile =
    "Animals\r\n2dog\r\nchien\r\nchiens\r\nsheep\r\nmouton\r\n\r\n";

inline WordList makeList(const std::string& title, const std::vector<Word>& words = {}) {
    WordList list;
    setText(list.title, title.c_str(), kMaxTitleLength);
    list.wordCount = static_cast<std::int16_t>(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        setText(list.entries[i].english, words[i].english.c_str(), kMaxTextLength);
        setText(list.entries[i].foreign, words[i].foreign.c_str(), kMaxTextLength);
        setText(list.entries[i].plural, words[i].plural.c_str(), kMaxTextLength);
    }
    return list;
}

// Every field of every slot, the title and both counters.
inline ::testing::AssertionResult sameWordList(const WordList& a, const WordList& b) {
    if (a.wordCount != b.wordCount || a.loadNesting != b.loadNesting) {
        return ::testing::AssertionFailure()
               << "wordCount " << a.wordCount << " vs " << b.wordCount << ", loadNesting "
               << a.loadNesting << " vs " << b.loadNesting;
    }
    if (std::strcmp(a.title, b.title) != 0) {
        return ::testing::AssertionFailure()
               << "title \"" << a.title << "\" vs \"" << b.title << "\"";
    }
    for (int i = 0; i < kMaxWords; ++i) {
        const WordEntry& x = a.entries[i];
        const WordEntry& y = b.entries[i];
        if (std::strcmp(x.english, y.english) != 0 || std::strcmp(x.foreign, y.foreign) != 0 ||
            std::strcmp(x.plural, y.plural) != 0) {
            return ::testing::AssertionFailure()
                   << "slot " << i << ": " << x.english << "/" << x.foreign << "/" << x.plural
                   << " vs " << y.english << "/" << y.foreign << "/" << y.plural;
        }
    }
    return ::testing::AssertionSuccess();
}

// A list whose every slot holds distinct texts, to see what a reader changes and what not.
inline WordList filledWordList() {
    WordList list;
    setText(list.title, "Before", kMaxTitleLength);
    list.wordCount = 5;
    list.loadNesting = 3;
    for (int i = 0; i < kMaxWords; ++i) {
        const std::string n = std::to_string(i);
        setText(list.entries[i].english, ("old english " + n).c_str(), kMaxTextLength);
        setText(list.entries[i].foreign, ("old foreign " + n).c_str(), kMaxTextLength);
        setText(list.entries[i].plural, ("old plural " + n).c_str(), kMaxTextLength);
    }
    return list;
}

// While it lives, no file of the process grows beyond `bytes`: writes past it fail with EFBIG,
// the way a full disk fails them. Tests run as root, so permissions cannot make writes fail.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace lexbrio::testing
