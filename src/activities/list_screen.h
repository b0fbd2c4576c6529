// The pieces the list screens share: field input in a column and the list header.
#pragma once

#include "base/word_forms.h"
#include "console/console.h"
#include "wordlist/word_list.h"

namespace lexbrio {

// Reads keys into `buffer` as a word text (UTF-8, NFC; room for `maxCells` cells, kTextBytes
// + 1 bytes at most), echoing each into the column of `form`, until Enter or until `maxCells`
// cells are filled. Tells whether the echo ran on below the field's row or scrolled the column.
EchoSpill readField(Form form, char* buffer, int maxCells);

// Clears the screen and draws the list's title on row 1 and the column headings on row 3;
// each column is left blank with its cursor at (1, 1) and its colour set.
void drawListHeader(const WordList& list);

}  // namespace lexbrio
