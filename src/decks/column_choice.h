// Which columns of a deck hold the three forms: as the user chooses them ("E,F[,P]", by
// number or name), or chosen from the columns' names and what the first rows hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decks/column_contents.h"
#include "decks/delimited_text.h"

namespace lexbrio {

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

// A column number as a file or a user writes it: digits alone, spaces around them, from 1.
std::optional<int> columnNumber(std::string_view text);

// The columns of a deck as far as they are known.
struct DeckColumns {
    const std::vector<std::string>& names;       // empty when the file names no columns
    int count = 0;                               // the most columns a row has
    const std::vector<int>& metaColumns;         // Anki's columns that no word is taken from
    const std::vector<ColumnContent>& contents;  // what the first rows hold, column by column
    bool ownExport = false;  // export's own text: the names decide, whatever the rows hold
    std::string_view learnerLanguage;  // the locale's language, two letters; empty: unknown
};

// Columns named for languages, none of them English: which of them the learner's own language
// is, that of the names (Spanisch and Deutsch are German words), else the one of the locale.
struct LanguageColumns {
    std::vector<int> columns;  // empty: the names do not name two languages without English
    std::string own;           // the learner's language's two-letter code; empty when unknown
    bool ownFromNames = false;
    int ownColumn = 0;  // the column that names it; 0: none does
    bool operator==(const LanguageColumns&) const = default;
};

// The column of English, foreign and plural; 0 for none.
struct ChosenColumns {
    int english = 0;
    int foreign = 0;
    int plural = 0;
    bool guessed = false;  // neither the user nor the column names decided them
    LanguageColumns languages;
    // No column is left for English or foreign once those that hold no words are passed
    // over: the columns and the --columns that would take them. Nothing else is set.
    std::string refusal;
};

// The columns the names say hold the forms (English or a translation; foreign, a language or
// a column of words; a plural), else the first columns that may hold words, in order. A column
// of numbers or codes, of one value on every row or of nothing is passed over wherever
// another column holds words. Names of a foreign language without English are refused, with
// the --columns that would take them; two languages without English are told.
ChosenColumns chooseColumns(const DeckColumns& columns);

// The column `ref` names, or 0 and the reason there is none in `error`.
int resolveColumn(const ColumnRef& ref, const DeckColumns& columns, std::string& error);

}  // namespace lexbrio
