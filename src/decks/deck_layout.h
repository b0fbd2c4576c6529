// How a deck lays out its words: the header lines flashcard programs write, the separator
// between texts, a header row naming the columns, and which columns hold the three forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decks/column_choice.h"
#include "decks/delimited_text.h"
#include "decks/separator_detection.h"
#include "decks/text_lines.h"

namespace lexbrio {

// Whether the first row names the columns.
enum class HeaderRow { automatic, present, absent };

struct DeckOptions {
    std::optional<ColumnsChoice> columns;  // else chosen from the file
    std::optional<char> separator;         // else the file's #separator:, else detected
    HeaderRow headerRow = HeaderRow::automatic;
    std::optional<char> recordSeparator;  // rows end at this character rather than at line ends
    bool stripMarks = false;              // gender and number marks left out of the texts
    bool pluralsAsTheyStand = false;      // plural endings kept as the deck writes them
    std::string learnerLanguage;          // the locale's language, two letters; empty: unknown
    // Texts in code page 437 alone, for the classic program: what it lacks becomes its nearest
    // form, and a text with a character that has none is left out.
    bool pcLetters = false;
};

// How the plurals are had, beyond their column's texts as they stand.
enum class PluralRule {
    asTheyStand,
    fromEndings,  // the plural column holds endings: expanded from the foreign word
    endingsKept,  // it does, and the user keeps them as they stand
    fromNouns,    // no plural column; the foreign texts are nouns with their ending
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
    bool columnsGuessed = false;  // neither the user nor the column names decided them
    LanguageColumns languages;    // columns named for two languages or more, none English
    // The columns of the forms whose texts mostly end in a gender or number mark ("(f)"), in
    // the order of the forms; the marks are left out when `stripMarks`.
    std::vector<int> markedColumns;
    bool stripMarks = false;
    PluralRule pluralRule = PluralRule::asTheyStand;
    // The foreign texts are nouns as dictionaries write them ("der Mann, ¨-er"): the word is
    // taken before the comma.
    bool foreignNouns = false;
    // The data rows, after the header lines: a view into the text the layout was read from,
    // read a row at a time (DeckRows) rather than held split, so that a deck is held once.
    std::string_view data;
    int dataLine = 1;  // the line `data` starts on
};

// Reads the layout of `text` (UTF-8, LF line ends), which must outlive it: its header lines
// (decks/deck_header.h), of which a "#" line holding the separator between names names the
// columns, its separator, its header row and the columns of the three forms.
DeckLayout readDeckLayout(std::string_view text, const DeckOptions& options);

// The data rows of a deck as its layout splits them, one at a time, blank ones too and the
// header row left out.
class DeckRows {
  public:
    explicit DeckRows(const DeckLayout& layout);

    // The next row into `row`; false after the last.
    bool next(DelimitedRecord& row);

  private:
    bool nextOfAny(DelimitedRecord& row);

    DelimitedReader delimited_;
    TextLines lines_;
    std::string_view notesSeparator_;  // a notes program's sign; empty for delimited text
    int headerRowLine_;
};

// Every data row, as DeckRows reads them.
std::vector<DelimitedRecord> deckRows(const DeckLayout& layout);

}  // namespace lexbrio
