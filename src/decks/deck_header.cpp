/*
 * Walks the lines from the top of the text and hands each "#" line to a helper, which splits it at
 * its first colon and files it in the one HeaderLines being built. Blank lines are skipped; the
 * first other line ends the walk and fixes where the data starts. Texts are stored as written,
 * untrimmed, while column numbers are parsed here.
 */
#include "decks/deck_header.h"

#include "base/ascii.h"
#include "decks/column_choice.h"
#include "decks/delimited_text.h"
#include "decks/text_lines.h"

namespace lexbrio {
namespace {

// Anki's columns that are no field of a note, each named by its own line.
bool metaColumnKey(std::string_view key) {
    return key == "guid column" || key == "notetype column" || key == "deck column" ||
           key == "tags column";
}

void readHeaderLine(std::string_view current, int line, HeaderLines& header) {
    const std::size_t colon = current.find(':');
    if (colon == std::string_view::npos) {
        header.others.emplace_back(current.substr(1));
        return;
    }
    // `current` starts with "#", so the colon is at 1 or later. Splitting at the first one leaves
    // later colons in the value: "#deck:Polish::Food" gives the key "deck" and the value
    // "Polish::Food".
    const std::string key = lowerAscii(trimmedSpaces(current.substr(1, colon - 1)));
    const std::string_view value = current.substr(colon + 1);
    if (key == "separator") {
        header.separator = std::string(value);
        header.separatorLine = line;
    } else if (key == "html") {
        header.html = std::string(value);
    } else if (key == "columns") {
        header.columns = std::string(value);
    } else if (key == "deck") {
        header.deck = std::string(value);
        header.deckLine = line;
    } else if (metaColumnKey(key)) {
        // A value that gives no number is dropped, and its line does not go to `others` either.
        if (const auto number = columnNumber(value)) {
            header.metaColumns.push_back(*number);
            if (key == "deck column") {
                header.deckColumn = *number;
            }
        }
    } else if (key != "notetype" && key != "tags" && key != "if matches") {
        header.others.emplace_back(current.substr(1));
    }
}

}  // namespace

HeaderLines readHeaderLines(std::string_view text) {
    HeaderLines header;
    TextLines lines(text);
    TextLine line;
    while (lines.next(line)) {
        if (line.text.starts_with('#')) {
            readHeaderLine(line.text, line.number, header);
        } else if (line.text.find_first_not_of(' ') != std::string_view::npos) {
            header.dataOffset = line.offset;  // the first data row
            header.dataLine = line.number;
            return header;
        }
    }
    // With no data row the offset is the text's end, so the data cut from there is an empty view.
    header.dataOffset = text.size();
    header.dataLine = line.number + 1;
    return header;
}

}  // namespace lexbrio
