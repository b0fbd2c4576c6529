#include "console/terminal/terminal_session.h"

#include <curses.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "console/terminal/character_locale.h"
#include "console/terminal/terminal_restore.h"

namespace lexbrio {
namespace {

constexpr const char* kFallbackTerm = "xterm";

void addLine(std::string& lines, const std::string& line) {
    if (!lines.empty()) {
        lines += '\n';
    }
    lines += line;
}

}  // namespace

TerminalSession::~TerminalSession() {
    close();
}

bool TerminalSession::open() {
    // Before curses starts, which takes the character type as it finds it.
    if (!preferUtf8CharacterType()) {
        addLine(warning_, kNoUtf8LocaleNote);
    }
    saveTerminalModes();
    const char* term = std::getenv("TERM");
    SCREEN* screen = nullptr;
    if (term != nullptr && *term != '\0') {
        screen = newterm(term, stdout, stdin);
    }
    if (screen == nullptr) {
        screen = newterm(kFallbackTerm, stdout, stdin);
        if (screen == nullptr) {
            error_ = std::string("lexbrio cannot use this terminal: neither TERM=") +
                     (term != nullptr ? term : "") + " nor " + kFallbackTerm +
                     " is in the terminal database.";
            return false;
        }
        addLine(warning_, term != nullptr && *term != '\0'
                              ? std::string("lexbrio: the terminal database has no \"") + term +
                                    "\"; used " + kFallbackTerm + "'s description instead."
                              : std::string("lexbrio: TERM is not set; used ") + kFallbackTerm +
                                    "'s description.");
    }
    set_term(screen);
    screen_ = screen;
    open_ = true;
    const char* cursorAddress = tigetstr("cup");
    if (cursorAddress == nullptr || cursorAddress == reinterpret_cast<char*>(-1)) {
        error_ = std::string("lexbrio needs a terminal that can place its cursor; TERM=") +
                 (term != nullptr ? term : "") + " cannot.";
        close();
        return false;
    }
    capabilities_ = readCapabilities();
    setModes();
    followTerminalSize();
    // Curses sends its start-up sequences (alternate screen, modes) with its first refresh;
    // the screen's cells go out through TerminalOutput.
    refresh();
    prepareRestore();
    setTerminalHeld(true);
    return true;
}

// What a signal handler sends to give the terminal back, as endwin() would: attributes off,
// the cursor shown at the bottom left, the normal screen and cursor keys.
void TerminalSession::prepareRestore() {
    const TerminalSize now = size();
    const std::string bytes =
        expandCapability(stringCapability("sgr0")) + expandCapability(stringCapability("cnorm")) +
        expandCapability(stringCapability("cup"), now.rows - 1, 0) +
        expandCapability(stringCapability("rmcup")) + expandCapability(stringCapability("rmkx"));
    prepareTerminalRestore(bytes, warning_.empty() ? std::string() : warning_ + "\n");
}

void TerminalSession::setModes() {
    cbreak();  // keys at once, Ctrl+C still a signal
    noecho();
    nonl();  // Enter arrives as CR, as the PC's 13
    // Ctrl+S, Ctrl+Q, Ctrl+V and Ctrl+O are keys of their own here, not flow control or
    // quoting; curses keeps the user's modes to restore at the end.
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
        modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
        tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
        def_prog_mode();
    }
}

bool TerminalSession::followTerminalSize() {
    const auto size = terminalSize(STDOUT_FILENO);
    if (!size || (size->columns == COLS && size->rows == LINES)) {
        return false;
    }
    resize_term(size->rows, size->columns);
    if (open_) {
        prepareRestore();
    }
    return true;
}

TerminalSize TerminalSession::size() const {
    return {COLS, LINES};
}

void TerminalSession::giveBack() {
    setTerminalHeld(false);
    // The cells went out past curses, which therefore may not know to show the cursor again.
    putp(tigetstr("sgr0"));
    putp(tigetstr("cnorm"));
    endwin();
}

void TerminalSession::close() {
    if (!open_) {
        return;
    }
    giveBack();
    prepareTerminalRestore({}, {});  // the warnings are the caller's to print now
    delscreen(screen_);
    screen_ = nullptr;
    open_ = false;
}

void TerminalSession::suspend(SignalPipe& signals) {
    giveBack();
    signals.restoreDefault(SIGTSTP);
    raise(SIGTSTP);
    // Here again after SIGCONT (or at once, where no shell can continue a stopped job).
    signals.reinstall(SIGTSTP);
    refresh();  // the program's modes and curses' start-up sequences again
    setTerminalHeld(true);
    followTerminalSize();
}

}  // namespace lexbrio
