/*
 * Picks the encoding of list data and turns a UTF-8 line into word text. The choice holds for a
 * whole list. On writing, one character outside code page 437 sends all texts to UTF-8; on
 * reading, one malformed byte in data without a mark makes all of it code page 437.
 */
#include "wordlist/list_utf8.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/unicode_text.h"
#include "wordlist/list_format.h"

namespace lexbrio {

namespace {

bool inCodePage437(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t ch = 0;
        // Bytes that are no UTF-8 go to either encoding as "?".
        if (decodeUtf8(text, pos, ch) && ch >= 0x80 && unicodeToCp437(ch) < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool isUtf8ListData(std::string_view data) {
    if (data.starts_with(kUtf8ByteOrderMark)) {
        return true;
    }
    const bool beyondAscii = std::any_of(
        data.begin(), data.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && isUtf8(data);
}

std::string utf8ListText(std::string_view line) {
    // Made well-formed before the loop, so the result of decodeUtf8 needs no check there.
    const std::string composed = toNfc(wellFormedUtf8(line));
    std::string text;
    text.reserve(composed.size());
    for (std::size_t pos = 0; pos < composed.size();) {
        char32_t ch = 0;
        decodeUtf8(composed, pos, ch);
        ch = storedCharacter(ch);
        // Characters from 0x80 up are tested as 'a', because a plain cast would cut U+010A down to
        // byte 10 and blank it as a LF.
        if (ch != 0 && !listFileCanHold(static_cast<char>(ch < 0x80 ? ch : 'a'))) {
            text += ' ';
        } else if (ch != 0 && refusalOf(ch) != Refusal::none) {
            text += '?';
        } else {
            // A zero byte ends the text, as it does in a code page 437 file.
            appendUtf8(text, ch);
        }
    }
    return text;
}

bool fitsCodePage437(const WordList& list) {
    if (!inCodePage437(list.title)) {
        return false;
    }
    // A count of 60 checks 50 words, a negative one only the title, as listFileBytes writes them.
    const int count = std::clamp<int>(list.wordCount, 0, kMaxWords);
    return std::all_of(list.entries, list.entries + count, [](const WordEntry& entry) {
        return inCodePage437(entry.english) && inCodePage437(entry.foreign) &&
               inCodePage437(entry.plural);
    });
}

}  // namespace lexbrio
