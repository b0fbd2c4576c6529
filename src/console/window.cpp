/*
 * Writes text into a rectangle of the screen, wrapping at its right edge and scrolling it at its
 * bottom. There is one real cursor, the screen's, in screen coordinates; the console's
 * activeWindow says whose it is, and other windows keep theirs as saved 1-based places. Text goes
 * from write() through writeChar() to put() or lineFeed(), which rely on the cursor being inside
 * the region, so the paths to them activate the window and place the cursor first. The stream
 * operators only forward to these methods.
 */
#include "console/window.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/float_format.h"
#include "console/keys.h"

namespace lexbrio {

void Window::reset(const Rect& whole) {
    region_ = whole;
    savedColumn_ = 1;
    savedRow_ = 1;
    fg_ = 7;
    bg_ = 0;
    // The screen's cursor is no longer this window's: otherwise activate() would return early and
    // the saved (1, 1) would not be applied.
    if (console().activeWindow == this) {
        console().activeWindow = nullptr;
    }
}

bool Window::isActive() const {
    return console().activeWindow == this;
}

int Window::cursorColumn() const {
    // With the region's left edge at 10, screen column 12 is column 3 here. While the cursor is
    // outside the region, the result can lie outside 1 to the width.
    return isActive() ? console().screen().cursorColumn - region_.left + 1 : savedColumn_;
}

int Window::cursorRow() const {
    return isActive() ? console().screen().cursorRow - region_.top + 1 : savedRow_;
}

void Window::activate() {
    Console& con = console();
    if (con.activeWindow == this) {
        return;
    }
    // Must come before activeWindow changes: cursorColumn() reads the screen only for the active
    // window and would otherwise return the old saved value.
    if (Window* before = con.activeWindow) {
        before->savedColumn_ = before->cursorColumn();
        before->savedRow_ = before->cursorRow();
    }
    con.activeWindow = this;
    Screen& screen = con.screen();
    screen.cursorColumn = region_.left;
    screen.cursorRow = region_.top;
    // A saved place can fall outside the region; the cursor then stays at the top left corner set
    // above.
    if (region_.contains(region_.left + savedColumn_ - 1, region_.top + savedRow_ - 1)) {
        screen.cursorColumn = region_.left + savedColumn_ - 1;
        screen.cursorRow = region_.top + savedRow_ - 1;
    }
    screen.cursorShape = CursorShape::normal;
}

void Window::placeCursorInRegion() {
    Screen& screen = console().screen();
    if (!region_.contains(screen.cursorColumn, screen.cursorRow)) {
        screen.cursorColumn = region_.left;
        screen.cursorRow = region_.top;
    }
}

Cell Window::blank() const {
    return {' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
}

void Window::setRegion(int left, int top, int right, int bottom) {
    activate();
    const Rect wanted{left, top, right, bottom};
    const Rect whole = console().screen().whole();
    // A rejected region changes neither region nor colours, though the window is active by now.
    // Left may equal right, so a single column is allowed.
    if (left > right || top > bottom || !whole.contains(left, top) ||
        !whole.contains(right, bottom)) {
        return;
    }
    region_ = wanted;
    console().screen().cursorColumn = left;
    console().screen().cursorRow = top;
}

void Window::clear() {
    activate();
    Screen& screen = console().screen();
    screen.fill(region_, blank());
    screen.cursorColumn = region_.left;
    screen.cursorRow = region_.top;
}

void Window::clearToEndOfLine() {
    activate();
    placeCursorInRegion();
    Screen& screen = console().screen();
    screen.fill({screen.cursorColumn, screen.cursorRow, region_.right, screen.cursorRow}, blank());
}

void Window::moveCursor(int col, int row) {
    activate();
    // A place outside the region is ignored, not clamped: the cursor stays where it is.
    if (col < 1 || row < 1 || col > region_.width() || row > region_.height()) {
        return;
    }
    console().screen().cursorColumn = region_.left + col - 1;
    console().screen().cursorRow = region_.top + row - 1;
}

void Window::setForeground(int colour) {
    activate();
    // Keeps 0 to 15, so 17 becomes 1.
    fg_ = colour & 15;
}

void Window::setBackground(int colour) {
    activate();
    // Backgrounds have only 0 to 7, so 9 becomes 1.
    bg_ = colour & 7;
}

void Window::setCursorShape(CursorShape shape) {
    activate();
    console().screen().cursorShape = shape;
}

// Also returns to the first column. On the bottom row the region's content moves up and the cursor
// keeps its row. Callers have already activated the window and placed the cursor.
void Window::lineFeed() {
    Screen& screen = console().screen();
    screen.cursorColumn = region_.left;
    if (screen.cursorRow < region_.bottom) {
        ++screen.cursorRow;
    } else {
        screen.scrollUp(region_, blank());
        ++scrollCount_;
    }
}

void Window::writeChar(std::uint8_t byte) {
    activate();
    placeCursorInRegion();
    Screen& screen = console().screen();
    switch (byte) {
        case kBell:
            console().bell();
            return;
        case kBackspace:
            // Stops at the left edge without going back to the row above, and erases nothing.
            if (screen.cursorColumn > region_.left) {
                --screen.cursorColumn;
            }
            return;
        case kLineFeed:
            lineFeed();
            return;
        case kCarriageReturn:
            screen.cursorColumn = region_.left;
            return;
        default:
            break;
    }
    put(byte);
}

void Window::writeGlyph(std::uint8_t byte) {
    activate();
    placeCursorInRegion();
    put(byte);
}

// The byte's glyph at the cursor, which stands in the region.
void Window::put(std::uint8_t byte) {
    Screen& screen = console().screen();
    Cell& cell = screen.at(screen.cursorColumn, screen.cursorRow);
    cell = blank();
    cell.ch = byte;
    // Wraps at once: a glyph in the last column already moves the cursor to the next row, and one
    // in the bottom right cell scrolls the region.
    if (screen.cursorColumn < region_.right) {
        ++screen.cursorColumn;
    } else {
        lineFeed();
    }
}

void Window::write(std::string_view text) {
    activate();
    for (const char byte : text) {
        writeChar(static_cast<std::uint8_t>(byte));
    }
}

void Window::writeWrapped(std::string_view text) {
    activate();
    placeCursorInRegion();
    const auto width = static_cast<std::size_t>(region_.width());
    for (bool first = true; !text.empty(); first = false) {
        const std::string_view word = text.substr(0, std::min(text.find(' '), text.size()));
        text.remove_prefix(std::min(word.size() + 1, text.size()));
        const auto room = static_cast<std::size_t>(region_.width() - cursorColumn() + 1);
        const std::size_t needed = word.size() + (first ? 0 : 1);
        // With width 10 and the cursor at column 8, room is 3. After an earlier word, "xyz" needs
        // 4 with its space and starts the next row; "xy" needs 3 and fits, its last glyph wrapping
        // the cursor to column 1, where the next word gets no space before it.
        if (cursorColumn() > 1 && needed > room && word.size() <= width) {
            lineFeed();  // the word starts the next row; the space before it is left out
        } else if (!first && cursorColumn() > 1) {
            writeChar(' ');
        }
        write(word);
    }
}

void Window::writeWithoutScrolling(std::string_view text) {
    activate();
    if (text.empty()) {
        return;
    }
    write(text.substr(0, text.size() - 1));
    // A text of one character gives write() nothing to place, so the cursor may still be outside
    // the region.
    placeCursorInRegion();
    Screen& screen = console().screen();
    const auto last = static_cast<std::uint8_t>(text.back());
    const bool inBottomRight =
        screen.cursorColumn == region_.right && screen.cursorRow == region_.bottom;
    if (!inBottomRight || last == kBell || last == kBackspace || last == kLineFeed ||
        last == kCarriageReturn) {
        writeChar(last);
        return;
    }
    // Stored directly, since put() would scroll the region after it. The next glyph written from
    // here replaces this one.
    Cell& cell = screen.at(screen.cursorColumn, screen.cursorRow);
    cell = blank();
    cell.ch = last;
}

void Window::writeInt(long value) {
    write(std::to_string(value));
}

void Window::writeFloat(float value) {
    write(formatFloat(value));
}

void Window::newLine() {
    activate();
    placeCursorInRegion();
    lineFeed();
}

Window& operator<<(Window& window, std::string_view text) {
    window.write(text);
    return window;
}
Window& operator<<(Window& window, const char* text) {
    window.write(text);
    return window;
}
// A char goes out as one byte, so 'A' shows as A and control codes act, while the int 65 is
// written as two digits.
Window& operator<<(Window& window, char byte) {
    window.writeChar(static_cast<std::uint8_t>(byte));
    return window;
}
Window& operator<<(Window& window, unsigned char byte) {
    window.writeChar(byte);
    return window;
}
Window& operator<<(Window& window, int value) {
    window.writeInt(value);
    return window;
}
Window& operator<<(Window& window, long value) {
    window.writeInt(value);
    return window;
}
Window& operator<<(Window& window, float value) {
    window.writeFloat(value);
    return window;
}
Window& operator<<(Window& window, SetColour m) {
    window.setForeground(m.colour);
    return window;
}
Window& operator<<(Window& window, SetBackground m) {
    window.setBackground(m.colour);
    return window;
}
Window& operator<<(Window& window, MoveTo m) {
    window.moveCursor(m.col, m.row);
    return window;
}
Window& operator<<(Window& window, SetCursorShape m) {
    window.setCursorShape(m.shape);
    return window;
}
Window& operator<<(Window& window, Wrapped m) {
    window.writeWrapped(m.text);
    return window;
}
Window& operator<<(Window& window, ClearWindow) {
    window.clear();
    return window;
}
Window& operator<<(Window& window, ClearToEndOfLine) {
    window.clearToEndOfLine();
    return window;
}
Window& operator<<(Window& window, NewLine) {
    window.newLine();
    return window;
}

}  // namespace lexbrio
