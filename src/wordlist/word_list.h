// The one word list the program works on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/word_forms.h"

namespace lexbrio {

inline constexpr int kMaxWords = 50;
// Every form has the same room. Lengths are cells of the screen; the bytes are what the UTF-8
// of that many cells can take.
inline constexpr int kMaxTextLength = storedLength(Form::english);
inline constexpr int kMaxTitleLength = kStoredTitleLength;
inline constexpr int kTextBytes = utf8Room(kMaxTextLength);
inline constexpr int kTitleBytes = utf8Room(kMaxTitleLength);

// Texts are zero-terminated UTF-8 in NFC, a control code as its own byte (base/unicode_text.h),
// in fixed room: nothing is allocated for a word.
struct WordEntry {
    char english[kTextBytes + 1] = {};
    char foreign[kTextBytes + 1] = {};
    char plural[kTextBytes + 1] = {};
};

// The text of one form of `entry`.
constexpr const char* textOf(const WordEntry& entry, Form form) {
    switch (form) {
        case Form::english:
            return entry.english;
        case Form::foreign:
            return entry.foreign;
        case Form::plural:
            break;
    }
    return entry.plural;
}
constexpr char* textOf(WordEntry& entry, Form form) {
    return const_cast<char*>(textOf(static_cast<const WordEntry&>(entry), form));
}

struct WordList {
    WordEntry entries[kMaxWords] = {};
    std::int16_t wordCount = 0;
    // Raised while Review or Test loads a list for itself, so that Load does not review it.
    std::int16_t loadNesting = 0;
    char title[kTitleBytes + 1] = "None";
    // False only in the all-zero start state (kUnwrittenList), whose title "None" is not held
    // in `title`: titleOf reads it, readyList writes it.
    bool titleHeld = true;
};

// A list with no words and the title "None", all of it zero: the program's own list starts so,
// among the pages that nothing writes until they are used, not among the data the program
// file holds and the start writes.
inline constexpr WordList kUnwrittenList{.title = {}, .titleHeld = false};

// The title of `list`, "None" in the all-zero start state.
const char* titleOf(const WordList& list);

// `list`, its title written in if it was in the all-zero start state: as every other use takes
// a list.
WordList& readyList(WordList& list);

// Copies `text` (up to its first zero) into `field`, which has room for `room` bytes and a
// zero: as many whole characters as take at most `cells` cells and `room` bytes.
void setText(char* field, std::size_t room, std::string_view text, int cells);

// The same into a text of a word list, which knows its room.
template <std::size_t N>
void setText(char (&field)[N], std::string_view text, int cells) {
    setText(field, N - 1, text, cells);
}

// Equal characters, where only the letters a-z match A-Z: both in NFC, nothing else folded.
bool sameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace lexbrio
