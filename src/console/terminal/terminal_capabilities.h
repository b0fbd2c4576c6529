// What the terminal can do, as a plain value read once from its terminfo description.
#pragma once

#include <string>
#include <vector>

#include "console/terminal/key_decoding.h"

namespace lexbrio {

// The capability strings and flags the painter uses. An empty string: the terminal lacks it.
// Tests build one by hand; nothing here needs a running curses screen.
struct TerminalCapabilities {
    std::string cursorAddress;     // cup, parameterised (row, column)
    std::string cursorRight;       // cuf, parameterised (count)
    std::string carriageReturn;    // cr
    std::string foreground;        // setaf, parameterised (ANSI colour)
    std::string background;        // setab, parameterised (ANSI colour)
    std::string attributesOff;     // sgr0
    std::string bold;              // bold
    std::string reverse;           // rev
    std::string cursorInvisible;   // civis
    std::string cursorNormal;      // cnorm
    std::string ringBell;          // bel
    std::string clearScreen;       // clear
    std::string clearToEol;        // el
    std::string eraseChars;        // ech, parameterised (count)
    bool backColourErase = false;  // bce: clearing fills with the current background
    bool autoMargins = false;      // am: writing the last column wraps
    bool newlineGlitch = false;    // xenl: ... only with the next character
    int colours = -1;              // colors; -1 when not given
    // The keys the description lists (kcuu1, khome, kf1, ...) that are escape sequences.
    std::vector<KeySequence> keys;
};

// The description of the terminal curses has set up.
TerminalCapabilities readCapabilities();

// String capability `name` (such as "cup") of the terminal curses has set up, unexpanded; empty
// when the terminal lacks it.
std::string stringCapability(const char* name);

// The bytes of `capability` with its parameters filled in and its padding marks resolved, as
// they go to the terminal. tiparm and tputs are string functions of the terminal library that
// work without a screen, so tests get the very bytes a session sends.
std::string expandCapability(const std::string& capability, int parameter1 = 0, int parameter2 = 0);

}  // namespace lexbrio
