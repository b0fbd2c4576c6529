// Review: menu action 1, the word list page by page.
#pragma once

#include "wordlist/word_list.h"

namespace lexbrio {

// Menu action 1: shows the word list page by page. Returns 0.
int reviewWords(WordList& list);

}  // namespace lexbrio
