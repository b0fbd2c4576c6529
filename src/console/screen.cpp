#include "console/screen.h"

#include <algorithm>

#include "base/cp437.h"

namespace lexbrio {

char32_t cellCharacter(std::uint8_t byte) {
    return byte < 0x80 ? static_cast<char32_t>(byte) : cp437ToUnicode(byte);
}

char32_t cellGlyph(char32_t ch) {
    return ch < 0x80 ? cp437ToUnicode(static_cast<std::uint8_t>(ch)) : ch;
}

Screen::Screen(int width, int height)
    : width_(width),
      height_(height),
      cells_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

void Screen::mendEdge(int col, int row) {
    if (col < 1 || col > width_ + 1 || row < 1 || row > height_) {
        return;
    }
    const bool startBefore = col > 1 && at(col - 1, row).part == CellPart::wideStart;
    const bool continuationHere = col <= width_ && at(col, row).part == CellPart::continuation;
    if (startBefore && !continuationHere) {
        Cell& start = at(col - 1, row);
        start.ch = U' ';
        start.part = CellPart::whole;
    } else if (continuationHere && !startBefore) {
        Cell& rest = at(col, row);
        rest.ch = U' ';
        rest.part = CellPart::whole;
    }
}

void Screen::mendEdges(const Rect& area) {
    for (int row = area.top; row <= area.bottom; ++row) {
        mendEdge(area.left, row);
        mendEdge(area.right + 1, row);
    }
}

void Screen::fill(const Rect& area, Cell blank) {
    if (area.top > area.bottom || area.left > area.right) {
        return;  // nothing filled, nothing cut
    }
    if (area.left == 1 && area.right == width_) {
        // Whole rows lie end to end: one fill, and a blank of one cell leaves no wide character
        // cut at the rows' ends (a window's clear, mostly of the whole screen).
        std::fill_n(&at(1, area.top), area.height() * width_, blank);
        if (blank.part != CellPart::whole) {
            mendEdges(area);
        }
        return;
    }
    // The rows of the area are alike: the first filled, the others copies of it.
    const auto width = static_cast<std::size_t>(area.width());
    const auto stride = static_cast<std::size_t>(width_);
    Cell* const first = &at(area.left, area.top);
    std::fill_n(first, width, blank);
    Cell* rowStart = first;
    for (int row = area.top + 1; row <= area.bottom; ++row) {
        rowStart += stride;
        std::copy_n(first, width, rowStart);
    }
    if (blank.part != CellPart::whole) {
        mendEdges(area);
        return;
    }
    // A blank of one cell cuts a wide character only where one crosses the area's left or right
    // edge, which the rows of a column's clear seldom have: each edge is looked at first.
    const bool leftEdge = area.left > 1;
    const bool rightEdge = area.right < width_;
    rowStart = first;
    for (int row = area.top; row <= area.bottom; ++row, rowStart += stride) {
        if ((leftEdge && rowStart[-1].part == CellPart::wideStart) ||
            (rightEdge && rowStart[width].part == CellPart::continuation)) {
            mendEdge(area.left, row);
            mendEdge(area.right + 1, row);
        }
    }
}

void Screen::scrollUp(const Rect& area, Cell blank) {
    for (int row = area.top; row < area.bottom; ++row) {
        std::copy_n(&at(area.left, row + 1), area.width(), &at(area.left, row));
    }
    std::fill_n(&at(area.left, area.bottom), area.width(), blank);
    mendEdges(area);
}

void Screen::put(int col, int row, char32_t ch, const Cell& look, bool wide) {
    Cell& cell = at(col, row);
    cell = look;
    cell.ch = ch & kCellCharacterMask;
    cell.part = CellPart::whole;
    int end = col + 1;
    if (wide && col < width_) {
        cell.part = CellPart::wideStart;
        Cell& rest = at(col + 1, row);
        rest = look;
        rest.ch = U' ';
        rest.part = CellPart::continuation;
        end = col + 2;
    }
    mendEdge(col, row);
    mendEdge(end, row);
}

void Screen::putBytes(int col, int row, std::string_view bytes, const Cell& look) {
    Cell glyph = look;
    glyph.part = CellPart::whole;
    Cell* cell = &at(col, row);
    for (const char byte : bytes) {
        glyph.ch = cellCharacter(static_cast<std::uint8_t>(byte)) & kCellCharacterMask;
        *cell++ = glyph;
    }
    // Overwritten halves within the run are gone with their partners; only the run's two ends
    // can leave a half alone.
    mendEdge(col, row);
    mendEdge(col + static_cast<int>(bytes.size()), row);
}

std::string Screen::text(int col, int row, int length) const {
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (int c = col; c < col + length && c <= width_; ++c) {
        const Cell& cell = at(c, row);
        if (cell.part == CellPart::continuation) {
            continue;
        }
        const int byte = cell.ch < 0x80 ? static_cast<int>(cell.ch) : unicodeToCp437(cell.ch);
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

std::string Screen::utf8Text(int col, int row, int length) const {
    std::string out;
    for (int c = col; c < col + length && c <= width_; ++c) {
        const Cell& cell = at(c, row);
        if (cell.part != CellPart::continuation) {
            appendUtf8(out, cell.ch);
        }
    }
    return out;
}

}  // namespace lexbrio
