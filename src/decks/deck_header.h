// The header lines that flashcard programs write before a deck's data, each starting with "#":
// Anki's #separator:, #html:, #columns:, #deck: and its meta columns (#guid column:N,
// #notetype column:N, #deck column:N, #tags column:N), and any other "#" line, which may name
// the columns.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexbrio {

struct HeaderLines {
    std::optional<std::string> separator;  // as the line says it, not yet read as a separator
    int separatorLine = 0;
    std::optional<std::string> html;
    std::optional<std::string> columns;
    std::optional<std::string> deck;
    int deckLine = 0;
    std::vector<int> metaColumns;     // from 1, in the order of their lines
    int deckColumn = 0;               // 0: none
    std::vector<std::string> others;  // "#" lines that are none of these, without the "#"
    std::size_t dataOffset = 0;       // where the data starts in the text
    int dataLine = 1;
};

// The header lines at the start of `text` (UTF-8, LF line ends), up to the first line that is
// neither a "#" line nor blank (a line of spaces alone is blank). Anki's #notetype:, #tags: and
// #if matches: lines say nothing of the words and are passed over.
HeaderLines readHeaderLines(std::string_view text);

}  // namespace lexbrio
