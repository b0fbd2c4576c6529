// The attached console: one screen, one backend, the active window, the keyboard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/screen.h"

namespace lexbrio {

class Window;

// What an echoed input did outside the row it began on: the rows below it that the echo wrote
// into, and how often it scrolled (the whole screen for a line, the window for a field).
// Callers with a layout to keep redraw or tidy up only when either is not 0.
struct EchoSpill {
    int rowsBelow = 0;
    int scrolls = 0;
    bool any() const { return rowsBelow > 0 || scrolls > 0; }
};

// A key as the inputs that store what is typed read it: the key read's code, whether a
// control code came as its glyph, typed as a character (◘ is 8, and so is Backspace), and the
// character typed, as a text holds it: a control code for a control key or its glyph, any
// character the PC lacks too (its code is kOutsideCodePage), and an extended key's scan code as
// the character of its byte; 0 for an extended key's prefix and for bytes that made none.
struct TypedKey {
    int code = 0;
    bool glyph = false;
    char32_t character = 0;
};

// Which bytes of the code page a line stores; the others ring the bell. Null: every one a
// text may hold.
using LineFilter = bool (*)(char byte);

class Console {
  public:
    explicit Console(std::unique_ptr<Backend> backend);

    Screen& screen() { return screen_; }

    Window* activeWindow = nullptr;

    // The unechoed key read: a character code, or 0 and then the scan code of an extended key;
    // kOutsideCodePage for a character the PC lacks.
    int readKey() { return readTypedKey().code; }
    // As readKey(), also telling a control code typed as its glyph from the control key.
    TypedKey readTypedKey();
    // The line input, in UTF-8 (NFC): echoed at the hardware cursor, Backspace erases one
    // character, Enter or Ctrl+J ends. Every other typed character a text may hold is stored,
    // Tab and Esc too, a wide one echoed in two cells, a combining mark joined to the character
    // before it; `takes` is asked about those the code page has. A refused character, a mark
    // that composes with nothing, or one past the longest line (in cells) rings the bell.
    std::string readLine(LineFilter takes = nullptr);
    // As readLine(), also telling what the echo did beyond the row it started on.
    std::string readLine(EchoSpill& spill, LineFilter takes = nullptr);
    // Shows the screen now; reading a key does this by itself.
    void flush();
    void bell() { ++screen_.bellCount; }

    static constexpr int kMaxLineLength = 127;

  private:
    // Where a character of a line stands: its first cell, its row counted before any scroll.
    struct Place {
        int col;
        int row;
    };
    void typeInto(std::string& line, std::vector<Place>& places, const TypedKey& key,
                  LineFilter takes, EchoSpill& spill);
    void takeBack(std::string& line, std::vector<Place>& places, const EchoSpill& spill);
    Place echo(char32_t ch, EchoSpill& spill);
    void lineFeedScreen(EchoSpill& spill);

    std::unique_ptr<Backend> backend_;
    Screen screen_;
    int pendingScanCode_ = -1;
    int lineStartRow_ = 1;  // the row the line being read began on
};

// While it lives, `backend` is the program's console, with a fresh screen of its size and no
// active window; the console attached before (if any) comes back when it ends. Declare it
// after whatever the backend refers to, so that the backend goes first.
class ConsoleAttachment {
  public:
    explicit ConsoleAttachment(std::unique_ptr<Backend> backend);
    ~ConsoleAttachment();
    ConsoleAttachment(const ConsoleAttachment&) = delete;
    ConsoleAttachment& operator=(const ConsoleAttachment&) = delete;

    Console& console() { return console_; }

  private:
    Console console_;
    Console* previous_;
};

// The attached console. Throws std::logic_error when none is attached.
Console& console();

int readKey();
// Waits for one key and takes all of it, the scan code of an extended key too, so that nothing
// of it is left for the next read.
void readWholeKey();
std::string readLine(LineFilter takes = nullptr);
std::string readLine(EchoSpill& spill, LineFilter takes = nullptr);

}  // namespace lexbrio
