// What the names people give the columns of a word list say: whether a row is a header row
// of names rather than a row of words, and what a column of a name holds.
#pragma once

#include <string_view>

#include "decks/delimited_text.h"

namespace lexbrio {

// Every cell shaped like a name (a letter, then letters, digits, "_", "-" or spaces; letters
// beyond ASCII count), and one a known column name or a name with an underscore
// (word_audio): "chien,dog,chiens" is a row of words.
bool looksLikeHeaderRow(const DelimitedRecord& record);

// What a column's name says it holds.
enum class NameKind {
    other,
    english,      // "English", "word_en", "en"
    translation,  // "translation", "meaning": the learner's own language, taken as English
    plural,       // "plural", "word_pl"
    foreign,      // "foreign"
    language,     // a language's name, or a two-letter code at the end: "german", "word_de"
    notWords,     // numbers, tags, sound, pictures, examples and notes about the word
};

NameKind nameKind(std::string_view name);

}  // namespace lexbrio
