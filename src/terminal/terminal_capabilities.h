// What the terminal can do, as a plain value read once from its terminfo description.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_decoding.h"

namespace lexbrio {

// The capability strings and flags the painter uses. An empty string: the terminal lacks it.
// Tests build one by hand; nothing here needs a loaded description.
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
    // The terminal's characters are UTF-8, which the output encodes itself; else the C
    // library's locale encodes them (CharacterType, chosen by the session).
    bool utf8 = false;
    // The keys the description lists (kcuu1, khome, kf1, ...) that are escape sequences.
    std::vector<KeySequence> keys;
};

// What takes the terminal over and gives it back, from the same description; tests build one by
// hand too.
struct TerminalHandover {
    std::string enterFullScreen;    // smcup: the alternate screen, where there is one
    std::string exitFullScreen;     // rmcup
    std::string keypadOff;          // rmkx: the keys in their normal form
    std::string wrapOn;             // smam
    std::string insertOff;          // rmir
    std::string cursorAddress;      // cup, parameterised (row, column)
    std::string carriageReturn;     // cr
    std::string attributesOff;      // sgr0
    std::string defaultColours;     // op
    std::string cursorNormal;       // cnorm
    std::string cursorColour;       // the cursor made light grey, ready to send (see below)
    std::string cursorColourReset;  // the terminal's own cursor colour again, ready to send
    // Where the colour is set by OSC 12: the question for the terminal's own colour (OSC 12 with
    // "?"), whose answer gives the colour back explicitly, since rxvt ignores OSC 112.
    std::string cursorColourQuery;
};

// An OSC 12 that sets the cursor to `colour` (as a terminal's answer names it, "rgb:0/0/0").
std::string cursorColourSetting(std::string_view colour);

// Loads terminal type `name`'s description from the terminfo database, for the terminal on
// `fd`; false when the database has no such type (or there is no database). The description
// stays loaded, for the functions below, until unloadTerminalDescription().
bool loadTerminalDescription(const char* name, int fd);
void unloadTerminalDescription();

// A capability of the loaded description: empty, -1 or false where it has none.
std::string stringCapability(const char* name);
int numberCapability(const char* name);
bool flagCapability(const char* name);

// The light grey the cursor is given, so that it shows on the black the screen is painted in
// even where the terminal's own cursor is dark (rxvt's black on white).
inline constexpr const char* kCursorColour = "#aaaaaa";

// The loaded description as values, into `caps`. Filled in place, the session's own copy is
// made without moving every string of it once more.
void readCapabilities(TerminalCapabilities& caps);
// ... that of terminal type `term`, into `handover`: the cursor colour comes from the
// description's Cs and Cr, or for the xterm and rxvt families, whose descriptions often lack
// them, from their own sequences (OSC 12, asked first for the colour it replaces, and OSC 112);
// it is set only where it can be reset.
void readHandover(std::string_view term, TerminalHandover& handover);

// The bytes of `capability` with its parameters filled in and its padding marks ($<5>) left
// out, as they go to the terminal. tiparm is a string function of the terminal library that
// works without a loaded description, so tests get the very bytes a session sends.
std::string expandCapability(const std::string& capability, int parameter1 = 0, int parameter2 = 0);
// ... with one text parameter (%p1%s).
std::string expandCapability(const std::string& capability, const char* text);

}  // namespace lexbrio
