// A console window: a region of the screen with its own cursor and colours.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/screen.h"

namespace lexbrio {

// Every operation first makes the window active. Activation saves the state of the window
// active before and restores this one's: region (homing the cursor), colours, its cursor
// when that lies inside the region, and the normal cursor shape.
class Window {
  public:
    // Start state: the whole screen, cursor (1, 1), light grey on black, not active.
    void reset(const Rect& whole);

    void setRegion(int left, int top, int right, int bottom);
    void clear();
    void clearToEndOfLine();
    void moveCursor(int col, int row);
    void setForeground(int colour);
    void setBackground(int colour);
    void setCursorShape(CursorShape shape);

    // The program's own texts are code page 437 bytes; the learner's (words, titles, file
    // names) are UTF-8, written by the *Text forms. In both, bytes 7, 8, 10 and 13 ring, move
    // back, start the next row and go to column 1, and every other control code shows as its
    // code page 437 glyph. A wide character takes two cells; one that does not fit in the rest
    // of its row starts the next, the cell left blank.
    void write(std::string_view text);
    void writeText(std::string_view utf8);
    // As write(), except that a word that would not fit the rest of its row starts the next
    // row instead, the space before it left out. A word longer than a row is still broken.
    void writeWrapped(std::string_view text);
    void writeWrappedText(std::string_view utf8);
    // As write(), except that a last character landing in the region's bottom-right cell leaves
    // the cursor on that cell instead of scrolling: a text can fill the window's last row.
    void writeWithoutScrolling(std::string_view text);
    void writeTextWithoutScrolling(std::string_view utf8);
    void writeChar(std::uint8_t byte);
    // As writeChar(), but a control code shows its glyph too: for a character typed as one.
    void writeGlyph(std::uint8_t byte);
    // As writeGlyph(), for any character: a typed one, in one cell or two.
    void writeCharacterGlyph(char32_t ch);
    void writeInt(long value);
    void writeFloat(float value);
    void newLine();

    // As seen now, without activating; the cursor is relative to the region.
    const Rect& region() const { return region_; }
    int foreground() const { return fg_; }
    int background() const { return bg_; }
    int cursorColumn() const;
    int cursorRow() const;
    bool isActive() const;
    // How often output has scrolled the region, so that a caller can tell its rows moved.
    long scrollCount() const { return scrollCount_; }

  private:
    // A text in either of the two encodings.
    struct Text {
        std::string_view bytes;
        bool utf8 = false;
    };
    void activate();
    void lineFeed();
    void put(char32_t ch, bool wide);
    void writeCharacter(char32_t ch, int cells);
    void writeWrapped(Text text);
    void writeWithoutScrolling(Text text);
    Cell blank() const;
    // The cursor when it is in the region; output at a cursor outside it starts at (1, 1).
    void placeCursorInRegion();

    Rect region_;
    int savedColumn_ = 1;  // relative to the region, valid while not active
    int savedRow_ = 1;
    int fg_ = 7;
    int bg_ = 0;
    long scrollCount_ = 0;
};

// Stream manipulators for output chains: mainWindow << setColour(kRed) << moveTo(1, 2) << "..."
struct SetColour {
    int colour;
};
struct SetBackground {
    int colour;
};
struct MoveTo {
    int col;
    int row;
};
struct SetCursorShape {
    CursorShape shape;
};
struct Wrapped {
    std::string_view text;
    bool utf8 = false;
};
// A UTF-8 text of the learner's, for the stream: window << asText(entry.english).
struct AsText {
    std::string_view utf8;
};
struct ClearWindow {};
struct ClearToEndOfLine {};
struct NewLine {};

inline SetColour setColour(int colour) {
    return {colour};
}
inline SetBackground setBackground(int colour) {
    return {colour};
}
inline MoveTo moveTo(int col, int row) {
    return {col, row};
}
inline SetCursorShape cursorShape(CursorShape shape) {
    return {shape};
}
// Text broken between words at the row's end: for messages that may be longer than a row.
inline Wrapped wrapped(std::string_view text) {
    return {text};
}
inline Wrapped wrapped(AsText text) {
    return {text.utf8, true};
}
inline AsText asText(std::string_view utf8) {
    return {utf8};
}
inline constexpr ClearWindow clearWindow{};
inline constexpr ClearToEndOfLine clearToEol{};
inline constexpr NewLine newLine{};

Window& operator<<(Window& window, std::string_view text);
Window& operator<<(Window& window, const char* text);
Window& operator<<(Window& window, char byte);
Window& operator<<(Window& window, unsigned char byte);
Window& operator<<(Window& window, int value);
Window& operator<<(Window& window, long value);
Window& operator<<(Window& window, float value);
Window& operator<<(Window& window, SetColour m);
Window& operator<<(Window& window, SetBackground m);
Window& operator<<(Window& window, MoveTo m);
Window& operator<<(Window& window, SetCursorShape m);
Window& operator<<(Window& window, Wrapped m);
Window& operator<<(Window& window, AsText m);
Window& operator<<(Window& window, ClearWindow);
Window& operator<<(Window& window, ClearToEndOfLine);
Window& operator<<(Window& window, NewLine);

}  // namespace lexbrio
