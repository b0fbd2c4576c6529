// How a deck lays out its words: the header lines flashcard programs write, the separator
// between texts, a header row naming the columns, and which columns hold the three forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decks/delimited_text.h"

namespace lexbrio {

// Whether the first row names the columns.
enum class HeaderRow { automatic, present, absent };

// A column as a user gives it: by its number, from 1, or by its name.
struct ColumnRef {
    int number = 0;  // 0 when named
    std::string name;
    bool operator==(const ColumnRef&) const = default;
};

// The columns the user chose for English, foreign and plural.
struct ColumnsChoice {
    ColumnRef english;
    ColumnRef foreign;
    std::optional<ColumnRef> plural;  // none: the words have no plural
    bool operator==(const ColumnsChoice&) const = default;
};

// "E,F[,P]": each a number from 1 or a name; "-" or nothing for P means no plural. None, with
// the reason in `error`, when `text` is not such a choice.
std::optional<ColumnsChoice> parseColumnsChoice(std::string_view text, std::string& error);

// A separator as Anki's #separator: line and the separator option name it: tab, comma,
// semicolon, pipe, colon or space in any letter case, or the character itself.
std::optional<char> separatorNamed(std::string_view name);

// A separator as messages name it: "tab", "comma", ...; any other, such as a notes program's
// " - ", in double quotes.
std::string separatorName(std::string_view separator);

struct DeckOptions {
    std::optional<ColumnsChoice> columns;  // else chosen from the file
    std::optional<char> separator;         // else the file's #separator:, else detected
    HeaderRow headerRow = HeaderRow::automatic;
};

enum class SeparatorSource {
    option,        // given by the user
    header,        // the file's #separator: line
    detected,      // the one that splits the first lines into the same number of texts
    notesProgram,  // "chien - dog": one sign with a space on each side, the same on every line
    likeliest,     // none splits the first lines alike: the one that splits the most of them
};

// Where the names of the columns come from.
enum class ColumnNamesSource {
    none,         // the file names no columns
    columnsLine,  // the file's #columns: line
    headerRow,    // the first row of the data
    nameLine,     // a "#" line before the data that holds the separator between names
};

// A column a form is taken from.
struct DeckColumn {
    int number = 0;    // from 1; 0 when the form has no column
    std::string name;  // when the file names its columns
    bool operator==(const DeckColumn&) const = default;
};

struct DeckLayout {
    std::string error;  // why the deck cannot be read as the options say; nothing else is set
    std::string separator;
    SeparatorSource separatorSource = SeparatorSource::detected;
    std::optional<char> headerSeparator;  // what a #separator: line says, when there is one
    // The header export writes (#columns:English, Foreign, Plural): the texts are a list's.
    bool ownExport = false;
    std::optional<bool> html;         // what a #html: line says
    std::optional<std::string> deck;  // the text of a #deck: line
    int deckLine = 0;
    int deckColumn = 0;                    // Anki's column of each note's deck, from 1; 0: none
    std::vector<int> metaColumns;          // Anki's columns that are no field of the note (from 1)
    std::vector<std::string> columnNames;  // empty when the file names no columns
    ColumnNamesSource columnNamesSource = ColumnNamesSource::none;
    int headerRowLine = 0;  // the header row, left out of the data; 0: none
    int columnCount = 0;    // the most columns a row has
    DeckColumn english;
    DeckColumn foreign;
    DeckColumn plural;
    bool columnsGuessed = false;           // neither the user nor the column names decided them
    std::vector<DelimitedRecord> records;  // the data rows, blank ones too
};

// Reads the layout of `text` (UTF-8, LF line ends). The header lines, which start with "#",
// come before the data: Anki's #separator:, #html:, #columns:, #deck: and its meta columns
// (#guid column:N, #notetype column:N, #deck column:N, #tags column:N), and any other "#" line
// holding the separator between names, which names the columns.
DeckLayout readDeckLayout(std::string_view text, const DeckOptions& options);

}  // namespace lexbrio
