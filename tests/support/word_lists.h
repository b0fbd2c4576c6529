// Test support: word lists built in the test itself, without a list file. One family: a list
// is a title and its words; numbered words count from 1, as the user sees them.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "base/unicode_text.h"
#include "wordlist/list_format.h"
#include "wordlist/word_list.h"

namespace lexbrio::testing {

// The start state the program's list has: no words, title "None", every text empty. The program
// never goes back to it; tests do, between runs.
inline void resetWordList(WordList& list) {
    list = WordList{};
}

// A list file's bytes read into `list` as the program reads a file's (readOwnedListBytes), from
// a copy of them.
inline ReadResult readListBytes(WordList& list, std::string_view bytes) {
    return readOwnedListBytes(list, std::string(bytes));
}

// One word's three texts, for building lists and key scripts in tests.
struct Word {
    std::string english;
    std::string foreign;
    std::string plural;
    bool operator==(const Word&) const = default;
};

inline void PrintTo(const Word& word, std::ostream* out) {
    *out << word.english << "/" << word.foreign << "/" << word.plural;
}

// Word number `n` (from 1) of a numbered list: "e7", "f7", "p7". The number is appended, not
// "e" + std::to_string(n): g++ 12 gives a false -Wrestrict warning for that form when inlined.
inline Word numberedWord(int n) {
    Word word{"e", "f", "p"};
    for (std::string* text : {&word.english, &word.foreign, &word.plural}) {
        *text += std::to_string(n);
    }
    return word;
}

// Words 1 to `count` of a numbered list.
inline std::vector<Word> numberedWords(int count) {
    std::vector<Word> words;
    for (int n = 1; n <= count; ++n) {
        words.push_back(numberedWord(n));
    }
    return words;
}

// A text as a word list holds it (NFC, control codes for their glyphs): from UTF-8, or from
// code page 437 bytes as tests of the classic lists give them.
inline std::string wordText(std::string_view text) {
    return toStoredText(isUtf8(text) ? std::string(text) : cp437TextToUtf8(text));
}

// Adds `word` after the list's last word.
inline void addWord(WordList& list, const Word& word) {
    WordEntry& entry = list.entries[list.wordCount++];
    setText(entry.english, wordText(word.english), kMaxTextLength);
    setText(entry.foreign, wordText(word.foreign), kMaxTextLength);
    setText(entry.plural, wordText(word.plural), kMaxTextLength);
}

// The list's words, in order.
inline std::vector<Word> wordsOf(const WordList& list) {
    std::vector<Word> words;
    for (int i = 0; i < list.wordCount; ++i) {
        const WordEntry& entry = list.entries[i];
        words.push_back({entry.english, entry.foreign, entry.plural});
    }
    return words;
}

// A list titled `title` holding `words`; every other slot empty.
inline WordList makeList(std::string_view title, const std::vector<Word>& words = {}) {
    WordList list;
    setText(list.title, wordText(title), kMaxTitleLength);
    for (const Word& word : words) {
        addWord(list, word);
    }
    return list;
}

// A list of numbered words 1 to `count`.
inline WordList numberedList(int count, std::string_view title = "Numbers") {
    return makeList(title, numberedWords(count));
}

// A list whose every slot, the unused ones too, holds distinct texts, with both counters set:
// to see exactly what a reader or an activity changes and what it leaves.
inline WordList filledWordList() {
    WordList list;
    setText(list.title, "Before", kMaxTitleLength);
    for (int i = 0; i < kMaxWords; ++i) {
        const std::string n = std::to_string(i);
        setText(list.entries[i].english, ("old english " + n).c_str(), kMaxTextLength);
        setText(list.entries[i].foreign, ("old foreign " + n).c_str(), kMaxTextLength);
        setText(list.entries[i].plural, ("old plural " + n).c_str(), kMaxTextLength);
    }
    list.wordCount = 5;
    list.loadNesting = 3;
    return list;
}

// The two words of the Animals list: dog, chien, chiens and sheep, mouton with no plural.
inline const std::vector<Word> kAnimalWords = {{"dog", "chien", "chiens"}, {"sheep", "mouton", ""}};

// The Animals list as its list file holds it: seven CR LF lines, 47 bytes.
inline constexpr std::string_view kAnimalsFile =
    "Animals\r\n2dog\r\nchien\r\nchiens\r\nsheep\r\nmouton\r\n\r\n";

// How two lists differ in any field of any slot, the title or a counter; empty when they do not.
inline std::string wordListDifference(const WordList& a, const WordList& b) {
    if (a.wordCount != b.wordCount || a.loadNesting != b.loadNesting) {
        return "wordCount " + std::to_string(a.wordCount) + " vs " + std::to_string(b.wordCount) +
               ", loadNesting " + std::to_string(a.loadNesting) + " vs " +
               std::to_string(b.loadNesting);
    }
    if (std::string_view(a.title) != std::string_view(b.title) || a.titleHeld != b.titleHeld) {
        return "title \"" + std::string(a.title) + "\"" + (a.titleHeld ? "" : " (not held)") +
               " vs \"" + b.title + "\"" + (b.titleHeld ? "" : " (not held)");
    }
    for (int i = 0; i < kMaxWords; ++i) {
        const WordEntry& x = a.entries[i];
        const WordEntry& y = b.entries[i];
        if (std::string_view(x.english) != y.english || std::string_view(x.foreign) != y.foreign ||
            std::string_view(x.plural) != y.plural) {
            return "slot " + std::to_string(i) + ": " + x.english + "/" + x.foreign + "/" +
                   x.plural + " vs " + y.english + "/" + y.foreign + "/" + y.plural;
        }
    }
    return {};
}

}  // namespace lexbrio::testing
