#include "activities/test_words.h"

namespace lexbrio {

// Stub: comes straight back to the menu until this action is built.
int testWords(WordList&) {
    return 0;
}

}  // namespace lexbrio
