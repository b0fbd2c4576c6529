// The in-memory text screen: the truth of what the user sees, whatever shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexbrio {

// Which part of a character a cell holds: a wide character fills two cells. Of the cell's own
// 32-bit type, so that it shares the cell's one word with the other fields.
enum class CellPart : std::uint32_t {
    whole,         // a character of one cell
    wideStart,     // the left half of a wide character, which `ch` is
    continuation,  // the right half of the wide character in the cell before
};

// The bits of a character a cell keeps: 21 hold all of Unicode, up to U+10FFFF.
inline constexpr std::uint32_t kCellCharacterMask = 0x1FFFFF;

// Four bytes, as a screen keeps 2,000 of them: the fields share one 32-bit word.
struct Cell {
    // The character. The code page 437 control bytes are held as the control codes U+0001 to
    // U+001F and U+007F, and show as their glyphs; 0 shows as a space.
    std::uint32_t ch : 21 = U' ';
    std::uint32_t fg : 4 = 7;  // 0-15
    std::uint32_t bg : 3 = 0;  // 0-7
    CellPart part : 2 = CellPart::whole;
    bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 4);

// The character a cell holds for code page 437 `byte`: ASCII and the control bytes as they
// are, the others as their glyphs.
char32_t cellCharacter(std::uint8_t byte);

// The glyph a cell holding `ch` shows: a control code's code page 437 glyph, a space for 0.
char32_t cellGlyph(char32_t ch);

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
    // Writes `ch` (in `look`'s colours) at (col, row), in two cells when `wide`. As on a
    // terminal, a wide character of which this overwrites one half loses the other: that cell
    // becomes a blank in its own colours.
    void put(int col, int row, char32_t ch, const Cell& look, bool wide = false);
    // As put() for each of the code page 437 `bytes` in turn, from (col, row) on, one cell each:
    // a run of a text's glyphs, all in the row.
    void putBytes(int col, int row, std::string_view bytes, const Cell& look);

    // `length` cells from (col, row) as code page 437 bytes; a character the code page lacks
    // reads as "?", the second half of a wide character as nothing.
    std::string text(int col, int row, int length) const;
    // The same cells as UTF-8, each character as the cell holds it.
    std::string utf8Text(int col, int row, int length) const;

    // The hardware cursor, in screen coordinates.
    int cursorColumn = 1;
    int cursorRow = 1;
    CursorShape cursorShape = CursorShape::normal;
    // How many times the bell has sounded; a backend rings for each new one.
    long bellCount = 0;

  private:
    // Keeps the halves of wide characters together across the edge left of `col`: a half
    // whose other half is gone becomes a blank.
    void mendEdge(int col, int row);
    void mendEdges(const Rect& area);

    std::size_t index(int col, int row) const {
        return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(col - 1);
    }

    int width_;
    int height_;
    std::vector<Cell> cells_;
};

}  // namespace lexbrio
