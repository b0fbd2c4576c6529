// Remove a list: menu action 5.
#pragma once

#include "wordlist/word_list.h"

namespace lexbrio {

// Menu action 5: deletes a chosen list file. Returns 0.
int removeList(WordList& list);

}  // namespace lexbrio
