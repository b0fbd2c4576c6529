// Which list file data is UTF-8, a line of it as a word text, and which encoding a list is
// written in.
#pragma once

#include <string>
#include <string_view>

#include "wordlist/word_list.h"

namespace lexbrio {

// Whether a list file's data (the bytes before its first byte 26) is UTF-8, as files from
// today's editors and spreadsheets are: it starts with the UTF-8 byte-order mark, or it is
// well-formed UTF-8 throughout with at least one character beyond ASCII. Anything else is
// code page 437.
bool isUtf8ListData(std::string_view data);

// A line of UTF-8 list data as a word text: NFC, a control code's glyph as the code, "?" for a
// character no text may hold and for bytes that are no UTF-8, and a space for the glyphs of the
// bytes no list file can hold (◙, ♪ and →), which would end or split a line.
std::string utf8ListText(std::string_view line);

// Whether every character of the list's title and of its words' texts is in code page 437, so
// that its file is written in code page 437 as the classic program reads it.
bool fitsCodePage437(const WordList& list);

}  // namespace lexbrio
