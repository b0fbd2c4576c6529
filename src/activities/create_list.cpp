#include "activities/create_list.h"

namespace lexbrio {

// Stub: comes straight back to the menu until this action is built.
int createList(WordList&) {
    return 0;
}

}  // namespace lexbrio
