// The separator between a deck's texts: named as a user or Anki's #separator: line names it,
// or found in the first lines of the data as a spreadsheet program finds it, or a notes
// program's sign between a word and its translation ("chien - dog").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decks/delimited_text.h"

namespace lexbrio {

enum class SeparatorSource {
    option,        // given by the user
    header,        // the file's #separator: line
    detected,      // the one that splits the first lines into the same number of texts
    notesProgram,  // "chien - dog": one sign with a space on each side, the same on every line
    likeliest,     // none splits the first lines alike: the one that splits the most of them
    none,          // none splits any of the first lines: every line is one text
};

// A separator as Anki's #separator: line and the separator option name it: tab, comma,
// semicolon, pipe, colon or space in any letter case, or any one character itself but a
// quote or a line end.
std::optional<char> separatorNamed(std::string_view name);

// A separator as messages name it: "tab", "comma", ...; any other, such as a notes program's
// " - ", in double quotes.
std::string separatorName(std::string_view separator);

struct FoundSeparator {
    std::string separator;  // one character, or a notes program's sign with its spaces
    SeparatorSource source = SeparatorSource::detected;  // detected, notesProgram or likeliest
};

// The separator of `data` (UTF-8, LF line ends, the header lines left out; its first line is
// line `firstLine`): tab, pipe, semicolon or comma, the first that splits the first rows
// alike, with a notes program's sign tried before semicolon and comma, and "/" once on every
// line after them; else the one that splits the most of them; none when none splits a line.
FoundSeparator findSeparator(std::string_view data, int firstLine);

// A line of a notes program's data as a record: split at the first `separator`, both texts
// without the spaces around them.
DelimitedRecord notesRecord(std::string_view line, int number, std::string_view separator);

}  // namespace lexbrio
