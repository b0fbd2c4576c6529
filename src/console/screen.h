// The in-memory text screen: the truth of what the user sees, whatever shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lexbrio {

struct Cell {
    std::uint8_t ch = ' ';  // code page 437 byte
    std::uint8_t fg = 7;    // 0-15
    std::uint8_t bg = 0;    // 0-7
    bool operator==(const Cell&) const = default;
};

enum class CursorShape { none, normal };

// A rectangle of screen cells, counted from 1, edges inclusive.
struct Rect {
    int left = 1;
    int top = 1;
    int right = 1;
    int bottom = 1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool contains(int col, int row) const {
        return col >= left && col <= right && row >= top && row <= bottom;
    }
    bool operator==(const Rect&) const = default;
};

class Screen {
  public:
    Screen(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Rect whole() const { return {1, 1, width_, height_}; }

    Cell& at(int col, int row) { return cells_[index(col, row)]; }
    const Cell& at(int col, int row) const { return cells_[index(col, row)]; }

    void fill(const Rect& area, Cell blank);
    // Moves the rows of `area` up one; the bottom row becomes `blank`.
    void scrollUp(const Rect& area, Cell blank);

    // `length` cells from (col, row) as code page 437 bytes.
    std::string text(int col, int row, int length) const;

    // The hardware cursor, in screen coordinates.
    int cursorColumn = 1;
    int cursorRow = 1;
    CursorShape cursorShape = CursorShape::normal;
    // How many times the bell has sounded; a backend rings for each new one.
    long bellCount = 0;

  private:
    std::size_t index(int col, int row) const {
        return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(col - 1);
    }

    int width_;
    int height_;
    std::vector<Cell> cells_;
};

}  // namespace lexbrio
