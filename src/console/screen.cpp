/*
 * Keeps the cells row by row in one vector, so that a rectangle's part of a row is contiguous and
 * can be filled or copied in one go.
 */
#include "console/screen.h"

#include <algorithm>

namespace lexbrio {

Screen::Screen(int width, int height)
    : width_(width),
      height_(height),
      cells_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

void Screen::fill(const Rect& area, Cell blank) {
    for (int row = area.top; row <= area.bottom; ++row) {
        std::fill_n(&at(area.left, row), area.width(), blank);
    }
}

void Screen::scrollUp(const Rect& area, Cell blank) {
    // Goes from the top down, so that each row is copied up before it is overwritten.
    for (int row = area.top; row < area.bottom; ++row) {
        std::copy_n(&at(area.left, row + 1), area.width(), &at(area.left, row));
    }
    std::fill_n(&at(area.left, area.bottom), area.width(), blank);
}

std::string Screen::text(int col, int row, int length) const {
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    // Stops at the right edge: 10 cells asked from column 75 of 80 give 6.
    for (int c = col; c < col + length && c <= width_; ++c) {
        out += static_cast<char>(at(c, row).ch);
    }
    return out;
}

}  // namespace lexbrio
