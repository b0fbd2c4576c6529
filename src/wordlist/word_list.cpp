#include "wordlist/word_list.h"

#include <string>

#include "base/unicode_text.h"

namespace lexbrio {

void setText(char* field, std::size_t room, std::string_view text, int cells) {
    text = text.substr(0, text.find('\0'));
    text = cutToCells(text, cells);
    if (text.size() > room) {
        // Back to the start of a character, so that none is split.
        std::size_t end = room;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        text = text.substr(0, end);
    }
    text.copy(field, text.size());
    field[text.size()] = '\0';
}

const char* titleOf(const WordList& list) {
    return list.titleHeld ? list.title : "None";
}

WordList& readyList(WordList& list) {
    if (!list.titleHeld) {
        setText(list.title, titleOf(list), kMaxTitleLength);
        list.titleHeld = true;
    }
    return list;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    const std::string left = toNfc(a);
    const std::string right = toNfc(b);
    if (left.size() != right.size()) {
        return false;
    }
    // Bytes of ASCII letters stand for themselves in UTF-8, never inside another character.
    const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (fold(left[i]) != fold(right[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace lexbrio
