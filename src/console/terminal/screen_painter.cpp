/*
 * Draws the screen's cells through curses. show() copies the screen into wanted_ and calls
 * paint(), which draws the cells that differ from painted_ and then records the copy there. When
 * the window is too small a message replaces the screen, and paintedValid_ is cleared so that the
 * next paint that fits draws everything. curses must be running before the constructor, which asks
 * it about colours and sets up the pairs.
 */
#include "console/terminal/screen_painter.h"

#include <curses.h>

#include <algorithm>
#include <string>

#include "console/cp437.h"

namespace lexbrio {
namespace {

constexpr int kPairsFor16 = 129;  // pairs 1-128 plus the unusable pair 0
constexpr int kPairsFor8 = 58;    // up to pair 57 (light grey on black), used for blank cells

}  // namespace

ScreenPainter::ScreenPainter() {
    if (has_colors() && start_color() == OK) {
        if (COLORS >= 16 && COLOR_PAIRS >= kPairsFor16) {
            depth_ = ColourDepth::sixteen;
        } else if (COLORS >= 8 && COLOR_PAIRS >= kPairsFor8) {
            depth_ = ColourDepth::eight;
        }
    }
    pairsAvailable_ = COLOR_PAIRS;
    // Pair numbers end at COLOR_PAIRS - 1, as pair 0 takes one; without colour pairsNeeded gives 0
    // and the loop does not run.
    const int pairs = std::min(pairsNeeded(depth_), COLOR_PAIRS - 1);
    for (int pair = 1; pair <= pairs; ++pair) {
        const PairColours colours = pairColours(pair, depth_);
        init_pair(static_cast<short>(pair), static_cast<short>(colours.fg),
                  static_cast<short>(colours.bg));
    }
    // What curses clears with: light grey on black, not the terminal's default colours.
    const CellLook blank = cellLook(Cell{}, depth_, pairsAvailable_);
    bkgdset(static_cast<chtype>(' ') | static_cast<chtype>(COLOR_PAIR(blank.pair)));
}

void ScreenPainter::show(const Screen& screen) {
    width_ = screen.width();
    height_ = screen.height();
    wanted_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int row = 1; row <= height_; ++row) {
        for (int col = 1; col <= width_; ++col) {
            wanted_[static_cast<std::size_t>((row - 1) * width_ + col - 1)] = screen.at(col, row);
        }
    }
    cursorColumn_ = std::clamp(screen.cursorColumn, 1, width_);
    cursorRow_ = std::clamp(screen.cursorRow, 1, height_);
    cursorWanted_ = screen.cursorShape == CursorShape::normal;
    paint(false);
    // However many bells were asked for since the last show, one sounds: a count going from 2 to 5
    // beeps once.
    if (screen.bellCount > bellsRung_) {
        beep();
    }
    bellsRung_ = screen.bellCount;
}

void ScreenPainter::repaintAll() {
    if (wanted_.empty()) {
        return;
    }
    // Makes the next refresh clear the terminal and send it whole; otherwise curses would skip
    // whatever it believes is still there.
    clearok(curscr, TRUE);
    paint(true);
}

void ScreenPainter::paint(bool everything) {
    if (COLS < width_ || LINES < height_) {
        showTooSmall();
        return;
    }
    if (tooSmallShown_ || !paintedValid_ || everything) {
        // erase() empties the curses window, so every cell must then be drawn, not just the
        // changed ones.
        erase();
        everything = true;
        tooSmallShown_ = false;
    }
    for (int row = 1; row <= height_; ++row) {
        for (int col = 1; col <= width_; ++col) {
            const std::size_t i = static_cast<std::size_t>((row - 1) * width_ + col - 1);
            if (everything || wanted_[i] != painted_[i]) {
                drawCell(col, row, wanted_[i]);
            }
        }
    }
    painted_ = wanted_;
    paintedValid_ = true;
    // Drawing moves the cursor, so it is placed afterwards; the screen counts from 1 and curses
    // from 0.
    move(cursorRow_ - 1, cursorColumn_ - 1);
    setCursorVisible(cursorWanted_);
    refresh();
}

void ScreenPainter::drawCell(int col, int row, const Cell& cell) {
    const CellLook look = cellLook(cell, depth_, pairsAvailable_);
    const wchar_t glyph[2] = {look.blank ? L' ' : static_cast<wchar_t>(cp437ToUnicode(cell.ch)),
                              L'\0'};
    cchar_t shown;
    setcchar(&shown, glyph, look.bold ? A_BOLD : A_NORMAL, static_cast<short>(look.pair), nullptr);
    // The bottom right cell reports an error (the cursor cannot move past it) but is drawn.
    mvadd_wch(row - 1, col - 1, &shown);
}

void ScreenPainter::showTooSmall() {
    erase();
    const std::string text = "Please make this window at least " + std::to_string(width_) + "x" +
                             std::to_string(height_) + ".";
    // A narrow window cuts the text: for 80x25 it has 39 characters, so 60 columns start it at
    // column 10, and 30 columns show its first 30 characters from column 0.
    const int length = std::min(static_cast<int>(text.size()), COLS);
    mvaddnstr(LINES / 2, std::max(0, (COLS - length) / 2), text.c_str(), length);
    setCursorVisible(false);
    refresh();
    tooSmallShown_ = true;
    paintedValid_ = false;
}

void ScreenPainter::setCursorVisible(bool visible) {
    const int state = visible ? 1 : 0;
    if (state != cursorShown_) {
        curs_set(state);
        cursorShown_ = state;
    }
}

}  // namespace lexbrio
