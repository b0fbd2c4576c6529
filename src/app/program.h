// The program's spine: start-up, the menu loop and Quit.
#pragma once

#include <string_view>

#include "wordlist/word_list.h"

namespace lexbrio {

// The one word list, owned by the program for the whole run.
extern WordList wordList;

using MenuHandler = void (*)(int& keepRunning);
inline constexpr int kMenuEntries = 6;

void quitProgram(int& keepRunning);

// The entry point's work on the attached console: lays out the windows, shows the start-up
// notice, runs the menu until Quit and blanks the screen. Returns the exit status, 0.
int lexbrioMain();
// The same with `contact` as the address the start-up notice gives instead of the build's, so
// that pictures of the program stay the same whatever address a packager builds in.
int lexbrioMain(std::string_view contact);

}  // namespace lexbrio
