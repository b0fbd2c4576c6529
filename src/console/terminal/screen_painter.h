// Shows the in-memory screen through curses, sending only what changed since the last show.
#pragma once

#include <vector>

#include "console/screen.h"
#include "console/terminal/colour_mapping.h"

namespace lexbrio {

class ScreenPainter {
  public:
    // Sets up the colour pairs; curses must be running.
    ScreenPainter();

    // Brings the terminal up to date with `screen`: its changed cells, the cursor, the bell.
    void show(const Screen& screen);
    // Draws the last shown screen again from scratch: the terminal's own content is lost
    // after a resize or a return from Ctrl+Z.
    void repaintAll();

    ColourDepth depth() const { return depth_; }

  private:
    void paint(bool everything);
    void drawCell(int col, int row, const Cell& cell);
    void showTooSmall();
    void setCursorVisible(bool visible);

    ColourDepth depth_ = ColourDepth::none;
    int pairsAvailable_ = 0;

    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> wanted_;   // the screen as last given to show()
    std::vector<Cell> painted_;  // what curses holds for the terminal
    bool paintedValid_ = false;
    bool tooSmallShown_ = false;
    int cursorColumn_ = 1;
    int cursorRow_ = 1;
    bool cursorWanted_ = true;
    int cursorShown_ = -1;  // curs_set state sent, -1 before the first
    long bellsRung_ = 0;
};

}  // namespace lexbrio
