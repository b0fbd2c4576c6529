// The PC's sixteen text colours on a terminal's palette.
#pragma once

#include "console/screen.h"

namespace lexbrio {

// What the terminal can show: no colour, the eight ANSI colours (bright ones as bold), or the
// sixteen (bright ones as ANSI 8-15).
enum class ColourDepth { none, eight, sixteen };

// The terminal's (ANSI) number of PC colour `pc` (0-15). The PC counts blue, green, cyan, red;
// ANSI counts red, green, yellow, blue.
int ansiColour(int pc);

// Colour pairs 1..pairsNeeded(depth) hold every foreground/background the screen can use;
// pair 0 stays unused, since it means the terminal's default colours.
int pairsNeeded(ColourDepth depth);
struct PairColours {
    int fg;  // ANSI
    int bg;
};
PairColours pairColours(int pair, ColourDepth depth);

// How one cell is drawn with `pairsAvailable` colour pairs (the terminal's COLOR_PAIRS).
struct CellLook {
    int pair = 0;
    bool bold = false;
    // Draw a space instead of the glyph: its colour would not show against the background
    // (or, on terminals short of pairs, cannot be had).
    bool blank = false;
    bool operator==(const CellLook&) const = default;
};
CellLook cellLook(const Cell& cell, ColourDepth depth, int pairsAvailable);

}  // namespace lexbrio
