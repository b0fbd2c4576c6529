// The terminal's output: capability bytes for cells, cursor and colours, tracking what is set.
//
// It keeps track of where the cursor is and which colours are set, so that every change goes
// out in as few bytes as it can: a typed character costs its one byte. (Curses' refresh ended
// every update by resetting the attributes, some twenty bytes each time.) The session sets the
// terminal up and gives it back.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "terminal/colour_mapping.h"
#include "terminal/cursor_moves.h"
#include "terminal/terminal_capabilities.h"

namespace lexbrio {

// Where the bytes of one update go: the terminal, or a test's string.
using ByteSink = std::function<void(std::string_view bytes)>;

class TerminalOutput {
  public:
    TerminalOutput(TerminalCapabilities caps, int columns, ByteSink sink);

    ColourDepth depth() const { return depth_; }
    // Whether clearing fills with the current background colour (else with the default one).
    bool clearsWithBackground() const {
        return caps_.backColourErase || depth_ == ColourDepth::none;
    }
    // Whether the bottom right cell can be written without scrolling the screen.
    bool canWriteLastCell() const { return !caps_.autoMargins || caps_.newlineGlitch; }

    // The terminal's content, cursor and attributes are unknown (after a resize or Ctrl+Z).
    void forget();
    void setWidth(int columns) { columns_ = columns; }

    // Positions are 0-based. `rewrite`, for a move right along the cursor's row: the bytes of
    // the cells in between as the terminal shows them, to be written when that is cheapest.
    void moveTo(int row, int col, std::string_view rewrite = {});
    int row() const { return place_.row; }
    int col() const { return place_.col; }

    void setLook(const CellLook& look);
    bool lookIs(const CellLook& look) const { return lookKnown_ && look_ == look; }
    // Writes one glyph with the current look and moves past it, two cells for a `wide` one. A
    // glyph the locale's character set lacks goes as its nearest form, or as "?" (and a blank
    // after a wide one, which keeps its two cells).
    void put(wchar_t glyph, bool wide = false) {
        // Most glyphs are ASCII, which is its own one byte in UTF-8 and in every locale's
        // character set alike: written here, without a call for each.
        if (static_cast<char32_t>(glyph) < 0x80) {
            buffer_ += static_cast<char>(glyph);
        } else {
            appendEncoded(glyph, wide);
        }
        place_.col += wide ? 2 : 1;
        // At the right margin the cursor's place depends on the terminal: find it again by
        // address.
        if (place_.col >= columns_) {
            place_ = {};
        }
    }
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
    // Sends what has been written to the sink, as one piece.
    void flush();

  private:
    // Most updates at once: the notice, the menu, a Review page are under 1 KiB. A whole
    // screen's few KiB would lie in the heap's written pages all the time, for the rare
    // repaint that grows to them anyway.
    static constexpr std::size_t kUpdateBytes = 1024;

    // Appends `glyph`, not ASCII, as put() says.
    void appendEncoded(wchar_t glyph, bool wide);
    // Appends `glyph` in the locale's character set; false when the set lacks it.
    bool appendInLocale(wchar_t glyph);
    void emit(const std::string& capability, int parameter = 0);

    TerminalCapabilities caps_;
    ByteSink sink_;
    std::string buffer_;
    ColourDepth depth_ = ColourDepth::none;
    int columns_ = 80;

    CursorPlace place_;
    bool lookKnown_ = false;
    CellLook look_;
    int cursorShown_ = -1;  // -1: unknown
};

}  // namespace lexbrio
