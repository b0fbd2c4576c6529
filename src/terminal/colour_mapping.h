// The PC's sixteen text colours on a terminal's palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "console/screen.h"

namespace lexbrio {

// What the terminal can show: no colour, the eight ANSI colours (bright ones as bold), or the
// sixteen (bright ones as ANSI 8-15).
enum class ColourDepth { none, eight, sixteen };

ColourDepth depthForColours(int colours);

// The terminal's (ANSI) number of PC colour `pc` (0-15). The PC counts blue, green, cyan, red;
// ANSI counts red, green, yellow, blue.
int ansiColour(int pc);

// How one cell is drawn: ANSI colours (kNoColour on terminals without colour), bold and
// reverse video. The painter keeps it packed with the glyph, in a DrawnCell.
struct CellLook {
    using Colour = std::int8_t;  // 0-15, or kNoColour
    static constexpr Colour kNoColour = -1;
    Colour fg = kNoColour;
    Colour bg = kNoColour;
    bool bold : 1 = false;
    // Drawn as a space: the glyph would not show against the background, or the cell is part
    // of a run of blanks (see rowLooks).
    bool blank : 1 = false;
    bool reverse : 1 = false;
    bool operator==(const CellLook&) const = default;
};
// Without colour, bright foregrounds are bold, and the chooser's highlight (white on blue)
// is reverse video, so that it still stands out.
CellLook cellLook(const Cell& cell, ColourDepth depth);

// The look of a blank cell on PC background `bg`: light grey on it (dark grey on light grey).
CellLook blankLook(int bg, ColourDepth depth);

// How each cell of a screen row is drawn. A space's foreground cannot be seen, so runs of
// spaces (and 0s) that reach the end of the row or are kLongBlankRun long are drawn in their
// background's blank look: runs of them can then go out as one clear-to-end-of-line, and the
// colour changes once. Shorter runs, as between words, keep their own colours, so that a line
// of text needs no colour change at each space.
inline constexpr std::size_t kLongBlankRun = 5;

// Cells [start, end) of a row, drawn in one look.
struct LookRun {
    std::size_t start = 0;
    std::size_t end = 0;
    CellLook look;
};
// The row's cells in runs of one look, left to right, each beginning where the one before
// ends, into `runs`: a row's cells mostly share the colours of the cell before, and the
// painter then packs each look once. Two runs in a row may have the same look.
void rowLooks(std::span<const Cell> row, ColourDepth depth, std::vector<LookRun>& runs);

}  // namespace lexbrio
