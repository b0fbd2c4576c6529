// Taking the terminal over through its terminfo description, and giving it back as it was.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/key_decoding.h"
#include "terminal/signal_pipe.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_checks.h"

namespace lexbrio {

// What takes a terminal of `handover` over: the alternate screen where it has one, the keys in
// their normal form, wrapping on, inserting off, and the light cursor, after asking for the
// cursor's own colour where it is set by OSC 12. The painter's first update clears the screen.
std::string takeOverBytes(const TerminalHandover& handover);
// What gives it back on a screen of `rows` rows: the cursor at the bottom left, the normal
// screen, attributes and colours as they were, the cursor shown in its own colour: `cursorColour`
// where the terminal answered the question for it, else the description's reset. Where there
// is no alternate screen, the screen stays as it is.
std::string giveBackBytes(const TerminalHandover& handover, int rows,
                          std::string_view cursorColour = {});

class TerminalSession {
  public:
    TerminalSession() = default;
    // Restores the terminal if close() was not called.
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Takes the terminal on standard input and output over in the modes the program reads
    // keys in, after choosing a UTF-8 character type where the locale is the plain C one. A
    // TERM missing from the terminal database falls back to xterm's description. On failure
    // returns false with `error()` set, the terminal untouched. From then until close(), a
    // signal that ends the program gives the terminal back first.
    bool open();
    // Modes, cursor, colours and screen back as before open().
    void close();

    // Ctrl+Z: gives the terminal back, stops the process, and takes the terminal again when it
    // continues (the caller repaints).
    void suspend(SignalPipe& signals);

    // Follows the terminal's present size, if the kernel reports one; true when it changed.
    bool followTerminalSize();

    // Takes the terminal's answer to the cursor colour question from `decoder`, which reads
    // the input, if one came: that colour is given back at the end, also from a signal.
    void noteCursorColour(KeyDecoder& decoder);

    // Sends `bytes` to the terminal (whole, however often a signal interrupts), after what
    // takes it over when that has not gone out yet: the first screen comes in one write.
    void write(std::string_view bytes);

    TerminalSize size() const { return size_; }
    // The terminal's description, read when it was opened, but for its keys: those are
    // handed out once, to the key decoder, which alone uses them.
    const TerminalCapabilities& capabilities() const { return capabilities_; }
    std::vector<KeySequence> takeKeys() { return std::exchange(keys_, {}); }

    const std::string& error() const { return error_; }
    // The lines for after exit (TERM had to be replaced, no UTF-8 locale), or empty.
    const std::string& warning() const { return warning_; }

  private:
    bool loadDescription();
    void takeOver();
    void giveBack();
    void awaitCursorColour();
    void prepareRestore();

    bool open_ = false;
    // The bytes that take the terminal over wait for the first screen; until they are out
    // there is nothing but the modes to give back. Due even when there are none: a terminal
    // without them (ansi, sun) still has its colours and cursor to be given back.
    std::string pendingTakeOver_;
    bool takeOverDue_ = false;
    bool takenOver_ = false;
    termios userModes_{};
    bool userModesKnown_ = false;
    TerminalSize size_;
    TerminalCapabilities capabilities_;
    // Apart from the capabilities, which the painter copies and keeps.
    std::vector<KeySequence> keys_;
    TerminalHandover handover_;
    // The cursor's own colour as the terminal answered; empty until it did. The answer is due
    // from when the question went out until it came.
    std::string cursorColour_;
    bool cursorColourDue_ = false;
    std::string error_;
    std::string warning_;
};

}  // namespace lexbrio
