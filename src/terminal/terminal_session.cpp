#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "base/posix_io.h"
#include "terminal/character_locale.h"
#include "terminal/terminal_restore.h"

namespace lexbrio {
namespace {

constexpr const char* kFallbackTerm = "xterm";
// How long the end waits for an answer to the cursor colour question still due.
constexpr auto kCursorColourWait = std::chrono::milliseconds(100);

void addLine(std::string& lines, const std::string& line) {
    if (!lines.empty()) {
        lines += '\n';
    }
    lines += line;
}

// Keys at once and unechoed, Enter as CR (the PC's 13), Ctrl+C and Ctrl+\ still signals;
// Ctrl+S, Ctrl+Q, Ctrl+V and Ctrl+O keys of their own rather than flow control or quoting; and
// no line feed turned into CR LF on the way out.
termios programModes(termios modes) {
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    modes.c_lflag |= ISIG;
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// Why the terminal database could not be read, where the reason is the system's and not the
// database's: setupterm says only "not found" when it could not open a file of it, or
// allocate. `error` is errno right after it failed.
std::optional<std::string> systemShortage(int error) {
    if (error == ENOMEM) {
        return std::strerror(ENOMEM);
    }
    const int spare = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (spare < 0 && (errno == EMFILE || errno == ENFILE)) {
        return std::strerror(errno);
    }
    if (spare >= 0) {
        close(spare);
    }
    return std::nullopt;
}

}  // namespace

std::string takeOverBytes(const TerminalHandover& handover) {
    return expandCapability(handover.enterFullScreen) + expandCapability(handover.keypadOff) +
           expandCapability(handover.insertOff) + expandCapability(handover.wrapOn) +
           handover.cursorColourQuery + handover.cursorColour;
}

std::string giveBackBytes(const TerminalHandover& handover, int rows,
                          std::string_view cursorColour) {
    const bool answered = !handover.cursorColourQuery.empty() && !cursorColour.empty();
    return expandCapability(handover.cursorAddress, rows - 1, 0) +
           expandCapability(handover.exitFullScreen) + expandCapability(handover.carriageReturn) +
           expandCapability(handover.keypadOff) + expandCapability(handover.attributesOff) +
           expandCapability(handover.defaultColours) + expandCapability(handover.cursorNormal) +
           (answered ? cursorColourSetting(cursorColour) : handover.cursorColourReset);
}

TerminalSession::~TerminalSession() {
    close();
}

bool TerminalSession::loadDescription() {
    const char* term = std::getenv("TERM");
    const std::string name = term != nullptr ? term : "";
    // A description that could not be read for want of a descriptor or memory is not missing.
    const auto loads = [this](const char* type) {
        if (loadTerminalDescription(type, STDOUT_FILENO)) {
            return true;
        }
        if (const auto shortage = systemShortage(errno)) {
            error_ = "lexbrio cannot read the terminal database: " + *shortage + ".";
        }
        return false;
    };
    if (!name.empty() && loads(name.c_str())) {
        readHandover(name, handover_);
    } else if (error_.empty() && loads(kFallbackTerm)) {
        readHandover(kFallbackTerm, handover_);
        addLine(warning_, !name.empty()
                              ? "lexbrio: the terminal database has no \"" + name + "\"; used " +
                                    kFallbackTerm + "'s description instead."
                              : std::string("lexbrio: TERM is not set; used ") + kFallbackTerm +
                                    "'s description.");
    } else {
        if (error_.empty()) {
            error_ = "lexbrio cannot use this terminal: neither TERM=" + name + " nor " +
                     kFallbackTerm + " is in the terminal database.";
        }
        return false;
    }
    readCapabilities(capabilities_);
    keys_ = std::exchange(capabilities_.keys, {});
    if (capabilities_.cursorAddress.empty()) {
        error_ = "lexbrio needs a terminal that can place its cursor; TERM=" + name + " cannot.";
        unloadTerminalDescription();
        return false;
    }
    // A terminal that does not tell its size has the size its description gives.
    const auto told = terminalSize(STDOUT_FILENO);
    size_ = told ? *told : TerminalSize{numberCapability("cols"), numberCapability("lines")};
    // All that the program uses of the description is copied out now, and capabilities are
    // expanded without it: the library's copy goes before the screen and the painter are made,
    // whose memory then takes its place on the heap instead of adding to it.
    unloadTerminalDescription();
    return true;
}

bool TerminalSession::open() {
    // Before the description is read: the character type decides how the cells are written.
    const CharacterType characters = chooseCharacterType();
    if (characters == CharacterType::ascii) {
        addLine(warning_, kNoUtf8LocaleNote);
    }
    if (!loadDescription()) {
        return false;
    }
    capabilities_.utf8 = characters == CharacterType::utf8;
    userModesKnown_ = tcgetattr(STDOUT_FILENO, &userModes_) == 0;
    if (userModesKnown_) {
        saveTerminalModes(userModes_);
    }
    open_ = true;
    takeOver();
    return true;
}

void TerminalSession::takeOver() {
    // Held before anything changes, so that a signal from here on puts it all back.
    takenOver_ = false;
    prepareRestore();
    setTerminalHeld(true);
    if (userModesKnown_) {
        const termios modes = programModes(userModes_);
        tcsetattr(STDOUT_FILENO, TCSADRAIN, &modes);
    }
    pendingTakeOver_ = takeOverBytes(handover_);
    takeOverDue_ = true;
}

void TerminalSession::write(std::string_view bytes) {
    if (!takeOverDue_) {
        writeAll(STDOUT_FILENO, bytes);
        return;
    }
    pendingTakeOver_.append(bytes);
    writeAll(STDOUT_FILENO, pendingTakeOver_);
    pendingTakeOver_.clear();
    takeOverDue_ = false;
    takenOver_ = true;
    cursorColourDue_ = !handover_.cursorColourQuery.empty();
    prepareRestore();
}

void TerminalSession::noteCursorColour(KeyDecoder& decoder) {
    if (auto colour = decoder.takeCursorColour()) {
        cursorColour_ = std::move(*colour);
        cursorColourDue_ = false;
        if (open_) {
            prepareRestore();
        }
    }
}

// An answer still due is waited for a little: its colour is then given back, and it does not
// land at the shell's prompt. What else was typed meanwhile is dropped with it.
void TerminalSession::awaitCursorColour() {
    if (!cursorColourDue_) {
        return;
    }
    KeyDecoder decoder(kCursorColourWait);
    const auto until = KeyDecoder::Clock::now() + kCursorColourWait;
    while (cursorColourDue_) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - KeyDecoder::Clock::now());
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&input, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        char buffer[256];
        const ssize_t n = ready > 0 ? read(STDIN_FILENO, buffer, sizeof buffer) : 0;
        if (n <= 0) {
            break;
        }
        decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)),
                     KeyDecoder::Clock::now());
        noteCursorColour(decoder);
    }
    tcflush(STDIN_FILENO, TCIFLUSH);
    cursorColourDue_ = false;
}

void TerminalSession::giveBack() {
    if (takenOver_) {
        awaitCursorColour();
        writeAll(STDOUT_FILENO, giveBackBytes(handover_, size_.rows, cursorColour_));
    }
    pendingTakeOver_.clear();
    takeOverDue_ = false;
    takenOver_ = false;
    if (userModesKnown_) {
        tcsetattr(STDOUT_FILENO, TCSADRAIN, &userModes_);
    }
    // Only now: a signal before this point gives it all back once more.
    setTerminalHeld(false);
}

// What a signal handler sends to give the terminal back, prepared while nothing is at stake.
void TerminalSession::prepareRestore() {
    prepareTerminalRestore(
        takenOver_ ? giveBackBytes(handover_, size_.rows, cursorColour_) : std::string(),
        warning_.empty() ? std::string() : warning_ + "\n");
}

bool TerminalSession::followTerminalSize() {
    const auto now = terminalSize(STDOUT_FILENO);
    if (!now || (now->columns == size_.columns && now->rows == size_.rows)) {
        return false;
    }
    size_ = *now;
    if (open_) {
        prepareRestore();
    }
    return true;
}

void TerminalSession::close() {
    if (!open_) {
        return;
    }
    giveBack();
    prepareTerminalRestore({}, {});  // the warnings are the caller's to print now
    unloadTerminalDescription();
    open_ = false;
}

void TerminalSession::suspend(SignalPipe& signals) {
    giveBack();
    signals.restoreDefault(SIGTSTP);
    raise(SIGTSTP);
    // Here again after SIGCONT (or at once, where no shell can continue a stopped job).
    signals.reinstall(SIGTSTP);
    takeOver();
    followTerminalSize();
}

}  // namespace lexbrio
