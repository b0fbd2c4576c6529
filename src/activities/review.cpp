#include "activities/review.h"

namespace lexbrio {

// Stub: comes straight back to the menu until this action is built.
int reviewWords(WordList&) {
    return 0;
}

}  // namespace lexbrio
