// The one word list the program works on.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/word_forms.h"

namespace lexbrio {

inline constexpr int kMaxWords = 50;
// Every form has the same room.
inline constexpr int kMaxTextLength = storedLength(Form::english);
inline constexpr int kMaxTitleLength = kStoredTitleLength;

// Texts are zero-terminated code page 437 bytes, stored as typed or read.
struct WordEntry {
    char english[kMaxTextLength + 1] = {};
    char foreign[kMaxTextLength + 1] = {};
    char plural[kMaxTextLength + 1] = {};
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
    char title[kMaxTitleLength + 1] = "None";
};

// Copies at most `limit` bytes of `text` (up to its first zero) into `field`, zero-terminated.
void setText(char* field, const char* text, int limit);

// Equal length and equal bytes, where only the letters a-z match A-Z.
bool sameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace lexbrio
