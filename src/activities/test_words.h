// Test: menu action 2, the drill with its score.
#pragma once

#include "wordlist/word_list.h"

namespace lexbrio {

// Menu action 2: tests the user on the word list and shows the score. Returns 0.
int testWords(WordList& list);

}  // namespace lexbrio
