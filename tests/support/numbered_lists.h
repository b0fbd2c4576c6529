// Test support: word lists filled in the test itself, without a list file.
#pragma once

#include <string>

#include "wordlist/word_list.h"

namespace lexbrio::testing {

// `letter` followed by the number `n`. Appended, not "e" + std::to_string(n): g++ 12 gives a
// false -Wrestrict warning for that form when it is inlined.
inline std::string numbered(char letter, int n) {
    std::string text(1, letter);
    text += std::to_string(n);
    return text;
}

// The three texts of word number `n` (from 1) of a numbered list: "e7", "f7", "p7".
inline std::string englishOf(int n) {
    return numbered('e', n);
}
inline std::string foreignOf(int n) {
    return numbered('f', n);
}
inline std::string pluralOf(int n) {
    return numbered('p', n);
}

inline void addWord(WordList& list, const std::string& english, const std::string& foreign,
                    const std::string& plural) {
    WordEntry& entry = list.entries[list.wordCount++];
    setText(entry.english, english.c_str(), kMaxTextLength);
    setText(entry.foreign, foreign.c_str(), kMaxTextLength);
    setText(entry.plural, plural.c_str(), kMaxTextLength);
}

// A list of `count` numbered words titled "Numbers".
inline WordList numberedList(int count) {
    WordList list;
    setText(list.title, "Numbers", kMaxTitleLength);
    for (int n = 1; n <= count; ++n) {
        addWord(list, englishOf(n), foreignOf(n), pluralOf(n));
    }
    return list;
}

}  // namespace lexbrio::testing
