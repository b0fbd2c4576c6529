// Create a new list: menu action 4, typing a list into the three columns and saving it.
#pragma once

#include "wordlist/word_list.h"

namespace lexbrio {

// Menu action 4: the user types a new list, which is saved and becomes the word list. Returns 0.
int createList(WordList& list);

}  // namespace lexbrio
