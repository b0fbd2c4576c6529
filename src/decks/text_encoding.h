// The encodings in which decks reach us: what spreadsheets, flashcard programs and text editors
// save, turned into one form, UTF-8 with LF line ends, whatever came in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexbrio {

enum class TextEncoding {
    utf8,
    utf16le,      // what a spreadsheet saves as "Unicode text", with its byte-order mark
    utf16be,      // the same, most significant byte first
    windows1252,  // what older Windows programs save: any text that is not UTF-8
};

// The encoding's name as a user knows it: "UTF-8", "UTF-16", "Windows-1252".
std::string_view encodingName(TextEncoding encoding);

struct DecodedText {
    std::string text;  // UTF-8; every line ends in LF alone
    TextEncoding encoding = TextEncoding::utf8;
    bool byteOrderMark = false;
    // The line of every zero byte (a character of code 0) left out, in order.
    std::vector<int> zeroBytes;
    // The line of every byte sequence that is no character of the encoding (a broken UTF-8
    // sequence after a byte-order mark, a lone UTF-16 surrogate or odd byte): each became "?".
    std::vector<int> unreadable;
};

// Decides the encoding once for the whole text: a byte-order mark (UTF-8, UTF-16 LE or BE)
// says it; else well-formed UTF-8 is UTF-8, and anything else Windows-1252. CR LF, LF and a
// lone CR all end a line. Zero bytes are left out, never taken for the end of the text. UTF-8
// is decoded where it stands, in the memory of `bytes`: a deck is never held twice.
DecodedText decodeText(std::string bytes);

}  // namespace lexbrio
