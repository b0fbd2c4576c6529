// Taking the terminal over through curses, and giving it back as it was.
#pragma once

#include <string>

#include "console/terminal/signal_pipe.h"
#include "console/terminal/terminal_capabilities.h"
#include "console/terminal/terminal_checks.h"

// Curses' type, declared as <curses.h> declares it, so that this header stays free of its
// macros.
typedef struct screen SCREEN;

namespace lexbrio {

class TerminalSession {
  public:
    TerminalSession() = default;
    // Restores the terminal if close() was not called.
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Starts curses on standard input and output in the modes the program reads keys in,
    // after choosing a UTF-8 character type where the locale is the plain C one. A TERM
    // missing from the terminal database falls back to xterm's description. On failure
    // returns false with `error()` set. From then until close(), a signal that ends the
    // program gives the terminal back first.
    bool open();
    // Modes, cursor, colours and screen back as before open().
    void close();

    // Ctrl+Z: gives the terminal back, stops the process, and takes the terminal again when it
    // continues (the caller repaints).
    void suspend(SignalPipe& signals);

    // Brings curses to the terminal's present size, if the kernel reports one; true when it
    // changed.
    bool followTerminalSize();

    // The size curses works with.
    TerminalSize size() const;
    // The terminal's description, read when it was opened.
    const TerminalCapabilities& capabilities() const { return capabilities_; }

    const std::string& error() const { return error_; }
    // The lines for after exit (TERM had to be replaced, no UTF-8 locale), or empty.
    const std::string& warning() const { return warning_; }

  private:
    void setModes();
    void prepareRestore();
    void giveBack();

    bool open_ = false;
    SCREEN* screen_ = nullptr;
    TerminalCapabilities capabilities_;
    std::string error_;
    std::string warning_;
};

}  // namespace lexbrio
