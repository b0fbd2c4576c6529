#pragma once

#include "wordlist/word_list.h"

namespace lexbrio {

// Menu action 3: reads a chosen list file into the word list. Returns 0.
int loadList(WordList& list);

}  // namespace lexbrio
