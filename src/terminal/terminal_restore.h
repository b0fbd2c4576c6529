// Giving the terminal back from a signal handler, with bytes and modes prepared beforehand.
#pragma once

#include <termios.h>

#include <string_view>

namespace lexbrio {

// Keeps `modes`, the terminal's as the user had them (of the terminal on standard output), for
// the handler to put back. Call before anything changes them, while the terminal is not held.
void saveTerminalModes(const termios& modes);

// What gives the terminal back (attributes off, the cursor shown, the normal screen), sent only
// while the program holds the terminal, and the lines for standard error after it (warnings;
// empty for none). Not from a signal handler; longer texts are cut. Texts already prepared
// cost nothing.
void prepareTerminalRestore(std::string_view toTerminal, std::string_view afterwards);

// Whether the program holds the terminal now: between taking it over and giving it back.
void setTerminalHeld(bool held);

// From a signal handler, with async-signal-safe calls only: when the program holds the
// terminal, writes the prepared bytes and puts the saved modes back; then writes the lines.
// Does it once; later calls do nothing.
void restoreTerminalFromSignal();

}  // namespace lexbrio
