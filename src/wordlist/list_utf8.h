// Which list file data is UTF-8, and its conversion to the code page the program holds.
#pragma once

#include <string>
#include <string_view>

namespace lexbrio {

// Whether a list file's data (the bytes before its first byte 26) is UTF-8, as files from
// today's editors and spreadsheets are: it starts with the UTF-8 byte-order mark, or it is
// well-formed UTF-8 throughout with at least one character beyond ASCII. Anything else is
// code page 437, as every file the program writes.
bool isUtf8ListData(std::string_view data);

// UTF-8 list data turned, in place, into code page 437 as if typed: "?" for a character the
// code page lacks, and a space for the glyphs of the bytes no list file can hold, which would
// end or split a line. A byte-order mark at the start is dropped.
void utf8ListDataToCp437(std::string& data);

}  // namespace lexbrio
