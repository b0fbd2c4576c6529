#include "terminal/colour_mapping.h"

#include "console/colours.h"

namespace lexbrio {
namespace {

constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kAnsiLightGrey = 7;

CellLook::Colour colourOf(int ansi) {
    return static_cast<CellLook::Colour>(ansi);
}

// The second half of a wide character shows its first half's glyph.
bool showsNoGlyph(const Cell& cell) {
    return (cell.ch == U' ' || cell.ch == 0) && cell.part != CellPart::continuation;
}

}  // namespace

ColourDepth depthForColours(int colours) {
    if (colours >= 16) {
        return ColourDepth::sixteen;
    }
    return colours >= 8 ? ColourDepth::eight : ColourDepth::none;
}

int ansiColour(int pc) {
    return kAnsiOfPc[pc & 7] + (pc & 8);
}

CellLook blankLook(int bg, ColourDepth depth) {
    if (depth == ColourDepth::none) {
        return {CellLook::kNoColour, CellLook::kNoColour, false, true};
    }
    const int ansiBg = ansiColour(bg & 7);
    return {colourOf(ansiBg == kAnsiLightGrey ? 0 : kAnsiLightGrey), colourOf(ansiBg), false, true};
}

CellLook cellLook(const Cell& cell, ColourDepth depth) {
    const bool bright = cell.fg >= 8;
    if (depth == ColourDepth::none) {
        if (cell.fg == kWhite && (cell.bg & 7) == kBlue) {
            return {CellLook::kNoColour, CellLook::kNoColour, false, false, true};
        }
        return {CellLook::kNoColour, CellLook::kNoColour, bright, false};
    }
    const int bg = ansiColour(cell.bg & 7);
    const int fg = depth == ColourDepth::sixteen ? ansiColour(cell.fg) : ansiColour(cell.fg & 7);
    // Bold may brighten the glyph on an eight-colour terminal, so it still shows there.
    const bool invisible = fg == bg && (depth == ColourDepth::sixteen || !bright);
    if (invisible) {
        return blankLook(cell.bg, depth);
    }
    return {colourOf(fg), colourOf(bg), depth == ColourDepth::eight && bright, false};
}

void rowLooks(std::span<const Cell> row, ColourDepth depth, std::span<CellLook> looks) {
    // A look depends on the colours alone, and a row's cells mostly have those of the cell
    // before: that look is taken again, which keeps a whole screen's looks cheap to find.
    for (std::size_t i = 0; i < row.size(); ++i) {
        const bool asBefore = i > 0 && row[i].fg == row[i - 1].fg && row[i].bg == row[i - 1].bg;
        looks[i] = asBefore ? looks[i - 1] : cellLook(row[i], depth);
    }
    std::size_t start = 0;
    while (start < row.size()) {
        if (!showsNoGlyph(row[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < row.size() && showsNoGlyph(row[end])) {
            ++end;
        }
        if (end == row.size() || end - start >= kLongBlankRun) {
            for (std::size_t i = start; i < end; ++i) {
                const bool asBefore = i > start && row[i].bg == row[i - 1].bg;
                looks[i] = asBefore ? looks[i - 1] : blankLook(row[i].bg, depth);
            }
        }
        start = end;
    }
}

}  // namespace lexbrio
