// Load a list: menu action 3, and the load that Review and Test run on an empty list.
#pragma once

#include "wordlist/word_list.h"

namespace lexbrio {

// Menu action 3: reads a chosen list file into the word list. Returns 0.
int loadList(WordList& list);

// For Review and Test, which need words: an empty word list is first given to Load a list, with
// loadNesting raised so that Load leaves showing the list to its caller. The list may still be
// empty afterwards.
void loadListIfEmpty(WordList& list);

}  // namespace lexbrio
