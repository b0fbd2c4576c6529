// Writing to the terminal through its terminfo description, keeping track of where the cursor
// is and which colours are set, so that every change goes out in as few bytes as it can.
//
// Curses' own refresh would do the diffing, but it ends every update by resetting the
// attributes to normal (some twenty bytes each time), which alone is more than a typed
// character should cost; so the cells go out from here, and curses keeps the set-up, the modes
// and the keyboard.
#pragma once

#include <cstddef>
#include <string>

#include "console/terminal/colour_mapping.h"

namespace lexbrio {

class TerminalOutput {
  public:
    // Reads the capabilities of the terminal curses has set up.
    TerminalOutput();

    ColourDepth depth() const { return depth_; }
    // Whether clearing fills with the current background colour (else with the default one).
    bool clearsWithBackground() const { return backColourErase_ || depth_ == ColourDepth::none; }
    // Whether the bottom right cell can be written without scrolling the screen.
    bool canWriteLastCell() const { return !autoMargins_ || newlineGlitch_; }

    // The terminal's content, cursor and attributes are unknown (after a resize or Ctrl+Z).
    void forget();
    void setWidth(int columns) { width_ = columns; }

    // Positions are 0-based.
    void moveTo(int row, int col);
    std::size_t moveCost(int row, int col) const;
    bool at(int row, int col) const { return row_ == row && col_ == col; }
    int row() const { return row_; }
    int col() const { return col_; }

    void setLook(const CellLook& look);
    const CellLook& look() const { return look_; }
    bool lookIs(const CellLook& look) const { return lookKnown_ && look_ == look; }
    // Writes one glyph with the current look and moves past it.
    void put(wchar_t glyph);
    void putText(const std::string& ascii);

    // Clears the screen in the current look's background; the cursor goes to the top left.
    void clearScreen();
    // Clears from the cursor to the end of its row; false when the terminal cannot (or would
    // clear with its default colours instead of the current background).
    bool clearToEndOfLine();

    // Blanks `count` cells from the cursor on in the current look's background, leaving the
    // cursor where it is; false when the terminal cannot.
    bool eraseCharacters(int count);

    void showCursor(bool visible);
    void ringBell();
    // Sends what has been written.
    void flush();

  private:
    void emit(const char* capability);

    std::string buffer_;
    ColourDepth depth_ = ColourDepth::none;
    bool backColourErase_ = false;
    bool autoMargins_ = true;
    bool newlineGlitch_ = false;
    int width_ = 80;

    int row_ = -1;  // -1: unknown
    int col_ = -1;
    bool lookKnown_ = false;
    CellLook look_;
    int cursorShown_ = -1;  // -1: unknown
};

}  // namespace lexbrio
