// Word lists as the text that flashcard programs and spreadsheets exchange: UTF-8, a word a
// line, its forms separated by tabs (or commas), with the header lines Anki reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wordlist/word_list.h"

namespace lexbrio {

// The list as UTF-8 text with LF line ends:
//   #separator:tab / #html:false / #columns:English<TAB>Foreign<TAB>Plural / #deck:TITLE
// then english<TAB>foreign<TAB>plural for each word. Each byte shows as its glyph, so a tab in
// a text cannot be taken for a separator; a text that would be taken for a header line or a
// quoted field is quoted.
std::string flashcardText(const WordList& list);

// Something the reading changed or left out, on line `line` of the text.
struct FlashcardNote {
    int line = 0;
    std::string message;  // "foreign text cut to 25 characters"
};

struct FlashcardWords {
    std::string title;  // from #deck, code page 437; empty when the text has none
    int titleLine = 0;  // the line of #deck
    std::vector<WordEntry> words;
    std::vector<FlashcardNote> notes;
    std::string error;  // why the text cannot be read at all; then nothing else is set
};

// Reads flashcard text: UTF-8 with or without a byte-order mark; header lines beginning with
// "#" before the first word (separator, html, columns and deck are read, others skipped);
// tab-separated, or comma-separated with RFC 4180 quoting when no line holds a tab or the
// header says so; two or three columns (no plural: empty); blank lines skipped; with
// #html:true, tags removed and the common entities decoded. Texts become code page 437 as if
// typed ("?" for a character the code page lacks, a space for a line break or byte 26) and
// are cut to what field input takes: 25, 25 and 26 characters. Every change is noted.
FlashcardWords readFlashcards(std::string_view text);

}  // namespace lexbrio
