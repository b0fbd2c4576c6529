// Which columns of a deck hold the three forms: as the user chooses them ("E,F[,P]", by
// number or name), or chosen from the columns' names and what the first rows hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    const std::vector<std::string>& names;  // empty when the file names no columns
    int count = 0;                          // the most columns a row has
    const std::vector<int>& metaColumns;    // Anki's columns that no word is taken from
    const std::vector<DelimitedRecord>& records;
};

// The column of English, foreign and plural; 0 for none.
struct ChosenColumns {
    int english = 0;
    int foreign = 0;
    int plural = 0;
    bool guessed = false;  // neither the user nor the column names decided them
};

// The columns the names say hold the forms (English or a translation; foreign, a language or
// a column of words; a plural), else the first columns that may hold words, in order.
ChosenColumns chooseColumns(const DeckColumns& columns);

// The column `ref` names, or 0 and the reason there is none in `error`.
int resolveColumn(const ColumnRef& ref, const DeckColumns& columns, std::string& error);

}  // namespace lexbrio
