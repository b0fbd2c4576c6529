// The screen that tells the user an action on a list file failed.
#pragma once

#include <string_view>

namespace lexbrio {

// Clears the main window and shows `message` (UTF-8: it names files) in red from its top-left
// corner, broken between
// words where longer than a row; waits for a whole key (an arrow's scan code must not end the
// next wait), then sets the main window's text colour back to 3, the chooser's.
void showFailure(std::string_view message);

}  // namespace lexbrio
