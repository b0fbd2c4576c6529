// What the names people give the columns of a word list say: whether a row is a header row
// of names rather than a row of words, and what a column of a name holds.
#pragma once

#include <string_view>
#include <vector>

#include "decks/column_contents.h"
#include "decks/delimited_text.h"

namespace lexbrio {

// Every cell shaped like a name (a letter, then letters, digits, spaces or punctuation such as
// "_", "-", "/"; letters beyond ASCII count; three words at most), and one a known column name
// or a name with an underscore (word_audio): "chien,dog,chiens" is a row of words.
bool looksLikeHeaderRow(const DelimitedRecord& record);

// Every cell shaped like a name and none a number or a code, above rows that hold numbers,
// codes or longer texts in a column where it holds a word: "chapt,sec,keywords" over "1,1,...".
bool namesAbove(const DelimitedRecord& record, const std::vector<ColumnContent>& below);

// What a column's name says it holds.
enum class NameKind {
    other,
    english,      // "English", "Englisch", "anglais", "word_en", "en", "eng"
    translation,  // "translation", "meaning": the learner's own language, taken as English
    plural,       // "plural", "word_pl"
    foreign,      // "foreign"
    language,     // a language's name or, at the end, a code: "german", "Spanisch", "word_de"
    notWords,     // numbers, tags, sound, pictures, examples and notes about the word
};

NameKind nameKind(std::string_view name);

// The language a column's name gives by a language's name (in any of the common languages) or,
// at its end, by an ISO 639 code: its two-letter code, and the languages the name is written
// in (none for a code); an empty code when it names none.
struct NameLanguage {
    std::string_view code;
    std::vector<std::string_view> writtenIn;
};

NameLanguage nameLanguage(std::string_view name);

}  // namespace lexbrio
