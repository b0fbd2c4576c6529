/*
 * Writes text and clears inside a rectangle of the shared screen, with colours and a cursor that
 * belong to that rectangle. The live cursor sits in the console's screen in screen coordinates and
 * serves whichever window the console names as active. A window's own saved cursor counts only
 * while it is inactive, and activate() swaps the two. Text goes through write() or the character
 * methods to put() or Screen::putBytes(), with lineFeed() doing the wrapping and scrolling. The
 * stream operators at the end only forward to these methods.
 */
#include "console/window.h"

#include <algorithm>
#include <string>

#include "base/cp437.h"
#include "base/unicode_text.h"
#include "console/console.h"
#include "console/float_format.h"
#include "console/keys.h"

namespace lexbrio {

// Giving up the active place makes the next operation run activate() in full. Otherwise it would
// return early and leave the cursor where the old region had it.
void Window::reset(const Rect& whole) {
    region_ = whole;
    savedColumn_ = 1;
    savedRow_ = 1;
    fg_ = 7;
    bg_ = 0;
    if (console().activeWindow == this) {
        console().activeWindow = nullptr;
    }
}

bool Window::isActive() const {
    return console().activeWindow == this;
}

// While active, the position is worked out from the screen's cursor: with the region's left edge
// at 10 and the cursor at 12, this gives 3.
int Window::cursorColumn() const {
    return isActive() ? console().screen().cursorColumn - region_.left + 1 : savedColumn_;
}

int Window::cursorRow() const {
    return isActive() ? console().screen().cursorRow - region_.top + 1 : savedRow_;
}

void Window::activate() {
    Console& con = console();
    // An early return is needed here, since the saved position is stale while the window is active
    // and restoring it would throw the cursor back.
    if (con.activeWindow == this) {
        return;
    }
    // The former window's position must be read before activeWindow changes, because
    // cursorColumn() and cursorRow() would then return the old saved values.
    if (Window* before = con.activeWindow) {
        before->savedColumn_ = before->cursorColumn();
        before->savedRow_ = before->cursorRow();
    }
    con.activeWindow = this;
    Screen& screen = con.screen();
    // The top left corner is the fallback for a saved position that no longer lies inside the
    // region.
    screen.cursorColumn = region_.left;
    screen.cursorRow = region_.top;
    if (region_.contains(region_.left + savedColumn_ - 1, region_.top + savedRow_ - 1)) {
        screen.cursorColumn = region_.left + savedColumn_ - 1;
        screen.cursorRow = region_.top + savedRow_ - 1;
    }
    screen.cursorShape = CursorShape::normal;
}

// put(), lineFeed() and the row arithmetic in write() rely on a cursor inside the region, so
// output methods call this after activate().
void Window::placeCursorInRegion() {
    Screen& screen = console().screen();
    if (!region_.contains(screen.cursorColumn, screen.cursorRow)) {
        screen.cursorColumn = region_.left;
        screen.cursorRow = region_.top;
    }
}

// Serves both as the fill for cleared cells and as the carrier of the current colours for written
// glyphs. The foreground keeps four bits, the background three.
Cell Window::blank() const {
    return Cell{U' ', static_cast<std::uint32_t>(fg_ & 15), static_cast<std::uint32_t>(bg_ & 7)};
}

// A region that is inverted or reaches off the screen is ignored: the old region and cursor stay,
// though the window has become active.
void Window::setRegion(int left, int top, int right, int bottom) {
    activate();
    const Rect wanted{left, top, right, bottom};
    const Rect whole = console().screen().whole();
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

// Stops at the region's right edge, so cells of the same row beyond it are untouched. The cursor
// does not advance.
void Window::clearToEndOfLine() {
    activate();
    placeCursorInRegion();
    Screen& screen = console().screen();
    screen.fill({screen.cursorColumn, screen.cursorRow, region_.right, screen.cursorRow}, blank());
}

// A position outside the region is ignored rather than clamped. With the left edge at 11, column 3
// becomes screen column 13.
void Window::moveCursor(int col, int row) {
    activate();
    if (col < 1 || row < 1 || col > region_.width() || row > region_.height()) {
        return;
    }
    console().screen().cursorColumn = region_.left + col - 1;
    console().screen().cursorRow = region_.top + row - 1;
}

void Window::setForeground(int colour) {
    activate();
    fg_ = colour & 15;
}

void Window::setBackground(int colour) {
    activate();
    bg_ = colour & 7;
}

void Window::setCursorShape(CursorShape shape) {
    activate();
    console().screen().cursorShape = shape;
}

// Expects the cursor inside the region. On the bottom row the contents move up and the cursor
// stays on that row.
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

namespace {

// A character of a text and the cells it takes.
struct Character {
    char32_t ch = U'?';
    int cells = 1;
};

// The character at `pos` of `text`, `pos` moved past it. What no cell can show (bytes that are
// no UTF-8, a C1 control, a mark with nothing to join) is a "?".
Character nextCharacter(std::string_view text, bool utf8, std::size_t& pos) {
    // Code page text takes one byte and one cell per character.
    if (!utf8) {
        return {cellCharacter(static_cast<std::uint8_t>(text[pos++])), 1};
    }
    Character c;
    // The callers' loops end only if `pos` advances on every call, bad bytes included.
    if (!decodeUtf8(text, pos, c.ch)) {
        return {};
    }
    // ASCII skips the width check, so control codes come through unchanged, counted as one cell.
    if (c.ch >= 0x80) {
        c.cells = cellWidth(c.ch);
        if (c.cells < 1 || c.ch < 0xA0) {
            return {};
        }
    }
    return c;
}

int cellsOfText(std::string_view text, bool utf8) {
    int cells = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        cells += nextCharacter(text, utf8, pos).cells;
    }
    return cells;
}

bool movesTheCursor(char32_t ch) {
    return ch == kBell || ch == kBackspace || ch == kLineFeed || ch == kCarriageReturn;
}

}  // namespace

void Window::writeChar(std::uint8_t byte) {
    activate();
    placeCursorInRegion();
    Screen& screen = console().screen();
    switch (byte) {
        case kBell:
            console().bell();
            return;
        // Backspace only moves the cursor: it erases nothing and stops at the region's left edge.
        case kBackspace:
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
    put(cellCharacter(byte), false);
}

void Window::writeGlyph(std::uint8_t byte) {
    activate();
    placeCursorInRegion();
    put(cellCharacter(byte), false);
}

void Window::writeCharacterGlyph(char32_t ch) {
    activate();
    placeCursorInRegion();
    put(ch, ch >= 0x80 && cellWidth(ch) == 2);
}

// Expects an active window. ASCII takes the writeChar() path so that the codes that move the
// cursor still work.
void Window::writeCharacter(char32_t ch, int cells) {
    if (ch < 0x80) {
        writeChar(static_cast<std::uint8_t>(ch));
        return;
    }
    placeCursorInRegion();
    put(ch, cells == 2);
}

// The character at the cursor, which stands in the region. A wide one that finds one cell left
// in its row leaves that cell blank and starts the next row.
void Window::put(char32_t ch, bool wide) {
    Screen& screen = console().screen();
    // In a region one column wide a double-width character could never fit, even after a wrap, so
    // a "?" stands in for it.
    if (wide && region_.width() < 2) {
        ch = U'?';
        wide = false;
    }
    if (wide && screen.cursorColumn == region_.right) {
        screen.put(screen.cursorColumn, screen.cursorRow, U' ', blank());
        lineFeed();
    }
    screen.put(screen.cursorColumn, screen.cursorRow, ch, blank(), wide);
    const int next = screen.cursorColumn + (wide ? 2 : 1);
    // Filling the last column wraps at once, so the cursor never rests past the edge; filling the
    // bottom right cell therefore scrolls.
    if (next <= region_.right) {
        screen.cursorColumn = next;
    } else {
        lineFeed();
    }
}

void Window::write(std::string_view text) {
    activate();
    Screen& screen = console().screen();
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[pos]);
        if (movesTheCursor(byte)) {
            writeChar(byte);
            ++pos;
            continue;
        }
        placeCursorInRegion();
        // The glyphs up to the next byte that moves the cursor or the row's end go in as one
        // run, the wrap and scroll looked at once for the run rather than for each glyph.
        const int col = screen.cursorColumn;
        // The run is capped at the cells left in the row: with the right edge at 80 and the cursor
        // at 78, at most three bytes. The cursor is in the region, so at least one always fits.
        const std::size_t end =
            std::min(text.size(), pos + static_cast<std::size_t>(region_.right - col + 1));
        std::size_t runEnd = pos + 1;
        while (runEnd < end && !movesTheCursor(static_cast<std::uint8_t>(text[runEnd]))) {
            ++runEnd;
        }
        screen.putBytes(col, screen.cursorRow, text.substr(pos, runEnd - pos), blank());
        const int next = col + static_cast<int>(runEnd - pos);
        pos = runEnd;
        if (next <= region_.right) {
            screen.cursorColumn = next;
        } else {
            lineFeed();
        }
    }
}

void Window::writeText(std::string_view utf8) {
    activate();
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Character c = nextCharacter(utf8, true, pos);
        writeCharacter(c.ch, c.cells);
    }
}

void Window::writeWrapped(std::string_view text) {
    // Naming Text selects the private overload; passing the bare view would call this same method
    // again.
    writeWrapped(Text{text, false});
}

void Window::writeWrappedText(std::string_view utf8) {
    writeWrapped(Text{utf8, true});
}

void Window::writeWrapped(Text text) {
    activate();
    placeCursorInRegion();
    const int width = region_.width();
    std::string_view rest = text.bytes;
    for (bool first = true; !rest.empty(); first = false) {
        // Without a further space find() returns npos, and the minimum takes all that is left as
        // the last word.
        const std::string_view word = rest.substr(0, std::min(rest.find(' '), rest.size()));
        rest.remove_prefix(std::min(word.size() + 1, rest.size()));
        const int cells = cellsOfText(word, text.utf8);
        const int room = region_.width() - cursorColumn() + 1;
        const int needed = cells + (first ? 0 : 1);
        // Example: in a width of 10 with the cursor at column 8, room is 3; a later word of 5
        // cells needs 6 with its space, so it moves down. A word wider than the row stays and is
        // broken by the ordinary wrap.
        if (cursorColumn() > 1 && needed > room && cells <= width) {
            lineFeed();  // the word starts the next row; the space before it is left out
        } else if (!first && cursorColumn() > 1) {
            // At column 1 no space is written, so a row that the previous word filled exactly does
            // not make the next one start with a blank.
            writeChar(' ');
        }
        if (text.utf8) {
            writeText(word);
        } else {
            write(word);
        }
    }
}

void Window::writeWithoutScrolling(std::string_view text) {
    writeWithoutScrolling(Text{text, false});
}

void Window::writeTextWithoutScrolling(std::string_view utf8) {
    writeWithoutScrolling(Text{utf8, true});
}

// Keeps one character in hand, so that the last one is known before it is written and can be
// treated differently.
void Window::writeWithoutScrolling(Text text) {
    activate();
    if (text.bytes.empty()) {
        return;
    }
    std::size_t pos = 0;
    Character last = nextCharacter(text.bytes, text.utf8, pos);
    while (pos < text.bytes.size()) {
        writeCharacter(last.ch, last.cells);
        last = nextCharacter(text.bytes, text.utf8, pos);
    }
    // Needed for a text of one character, where the loop has written nothing and the cursor may
    // still be outside the region.
    placeCursorInRegion();
    Screen& screen = console().screen();
    // A wide character counts by its second cell: at column 79 with the right edge at 80, 79 + 2 -
    // 1 is 80.
    const bool endsBottomRight =
        screen.cursorRow == region_.bottom && screen.cursorColumn + last.cells - 1 == region_.right;
    // A final line feed or other cursor code keeps its usual effect, so a line feed on the bottom
    // row still scrolls.
    if (!endsBottomRight || movesTheCursor(last.ch)) {
        writeCharacter(last.ch, last.cells);
        return;
    }
    screen.put(screen.cursorColumn, screen.cursorRow, last.ch, blank(), last.cells == 2);
    screen.cursorColumn = region_.right;
}

// The digits go through write(), so a number can be split at the row's end.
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
// The text must be a non-null, zero-terminated string, as its length is found by scanning.
Window& operator<<(Window& window, const char* text) {
    window.write(text);
    return window;
}
// The cast keeps bytes from 128 up in the range 128 to 255 where char is signed.
Window& operator<<(Window& window, char byte) {
    window.writeChar(static_cast<std::uint8_t>(byte));
    return window;
}
// Writes the byte as a character, not as a number; cast to int to print its value.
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
// The flag picks the encoding, which decides how many cells each word is measured to take.
Window& operator<<(Window& window, Wrapped m) {
    if (m.utf8) {
        window.writeWrappedText(m.text);
    } else {
        window.writeWrapped(m.text);
    }
    return window;
}
Window& operator<<(Window& window, AsText m) {
    window.writeText(m.utf8);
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
