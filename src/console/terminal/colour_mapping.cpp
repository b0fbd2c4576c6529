/*
 * Turns a cell's PC colours into a pair number with bold and blank flags; pairOf and pairColours
 * must stay inverses, so that a pair set up from one is the pair picked by the other.
 */
#include "console/terminal/colour_mapping.h"

namespace lexbrio {
namespace {

// Red and blue swap bits: PC 1 (001) becomes ANSI 4 (100), while 5 (101) stays 5.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBackgrounds = 8;

int pairOf(int ansiFg, int ansiBg) {
    return 1 + ansiFg * kBackgrounds + ansiBg;
}

}  // namespace

int ansiColour(int pc) {
    return kAnsiOfPc[pc & 7] + (pc & 8);
}

int pairsNeeded(ColourDepth depth) {
    switch (depth) {
        case ColourDepth::sixteen:
            return 16 * kBackgrounds;
        case ColourDepth::eight:
            return 8 * kBackgrounds;
        case ColourDepth::none:
            return 0;
    }
    return 0;
}

PairColours pairColours(int pair, ColourDepth /*depth*/) {
    return {(pair - 1) / kBackgrounds, (pair - 1) % kBackgrounds};
}

CellLook cellLook(const Cell& cell, ColourDepth depth, int pairsAvailable) {
    const int bg = ansiColour(cell.bg & 7);
    if (depth == ColourDepth::none) {
        return {0, cell.fg >= 8, false};
    }
    const bool bright = cell.fg >= 8;
    const int fg = depth == ColourDepth::sixteen ? ansiColour(cell.fg) : ansiColour(cell.fg & 7);
    // At eight colours a bright foreground on its own hue still differs by bold, so only a plain
    // one counts as invisible.
    const bool invisible = fg == bg && (depth == ColourDepth::sixteen || !bright);
    const int pair = pairOf(fg, bg);
    if (invisible || pair >= pairsAvailable) {
        // Any foreground does for a space; pick one whose pair always exists.
        return {pairOf(bg == 0 ? 7 : 0, bg), false, true};
    }
    return {pair, depth == ColourDepth::eight && bright, false};
}

}  // namespace lexbrio
