// Word lists as the text that flashcard programs and spreadsheets exchange: UTF-8, a word a
// line, its forms separated by tabs, with the header lines Anki reads. readDeck
// (decks/deck_reader.h) reads it back as the very lists it came from.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "wordlist/word_list.h"

namespace lexbrio {

// The lists' words, in order, under one title (a word text), as UTF-8 text with LF line ends:
//   #separator:tab / #html:false / #columns:English<TAB>Foreign<TAB>Plural / #deck:TITLE
// then english<TAB>foreign<TAB>plural for each word, every character as it is but a control
// code, which shows as its glyph, so a tab in a text cannot be taken for a separator; a text that
// would be taken for a header line or a quoted field is quoted.
std::string flashcardText(std::span<const WordList> lists, std::string_view title);

// One list under its own title.
std::string flashcardText(const WordList& list);

}  // namespace lexbrio
