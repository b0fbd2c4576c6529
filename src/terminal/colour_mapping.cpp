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

// The runs of `cells`, which begin at `first` in their row, in their colours' looks: a look
// depends on the colours alone, so a run goes on while they stay.
void addColourRuns(std::span<const Cell> cells, std::size_t first, ColourDepth depth,
                   std::vector<LookRun>& runs) {
    std::size_t start = 0;
    while (start < cells.size()) {
        std::size_t end = start + 1;
        while (end < cells.size() && cells[end].fg == cells[start].fg &&
               cells[end].bg == cells[start].bg) {
            ++end;
        }
        runs.push_back({first + start, first + end, cellLook(cells[start], depth)});
        start = end;
    }
}

// ... and in their backgrounds' blank looks: the foreground does not matter.
void addBlankRuns(std::span<const Cell> cells, std::size_t first, ColourDepth depth,
                  std::vector<LookRun>& runs) {
    std::size_t start = 0;
    while (start < cells.size()) {
        std::size_t end = start + 1;
        while (end < cells.size() && cells[end].bg == cells[start].bg) {
            ++end;
        }
        runs.push_back({first + start, first + end, blankLook(cells[start].bg, depth)});
        start = end;
    }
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

void rowLooks(std::span<const Cell> row, ColourDepth depth, std::vector<LookRun>& runs) {
    runs.clear();
    std::size_t text = 0;  // cells from here on keep their colours' looks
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
            addColourRuns(row.subspan(text, start - text), text, depth, runs);
            addBlankRuns(row.subspan(start, end - start), start, depth, runs);
            text = end;
        }
        start = end;
    }
    addColourRuns(row.subspan(text), text, depth, runs);
}

}  // namespace lexbrio
