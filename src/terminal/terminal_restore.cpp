#include "terminal/terminal_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "base/posix_io.h"

namespace lexbrio {
namespace {

// Fixed storage: a handler can use nothing that allocates.
constexpr std::size_t kBytesRoom = 256;
constexpr std::size_t kLinesRoom = 1024;

struct Prepared {
    termios modes{};
    bool modesSaved = false;
    char bytes[kBytesRoom] = {};
    std::size_t bytesLength = 0;
    char lines[kLinesRoom] = {};
    std::size_t linesLength = 0;
};

Prepared prepared;
volatile sig_atomic_t held = 0;
volatile sig_atomic_t restored = 0;

// While the prepared texts change, no signal may read them half-written.
class SignalsBlocked {
  public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

  private:
    sigset_t before_{};
};

}  // namespace

void saveTerminalModes(const termios& modes) {
    // The handler reads the modes only while the terminal is held, which it is not yet: no
    // signal needs to wait.
    prepared.modes = modes;
    prepared.modesSaved = true;
}

void prepareTerminalRestore(std::string_view toTerminal, std::string_view afterwards) {
    // Such as at the start, with nothing to give back yet and no warning: nothing changes, and
    // no signal needs to wait.
    if (toTerminal.substr(0, kBytesRoom) ==
            std::string_view(prepared.bytes, prepared.bytesLength) &&
        afterwards.substr(0, kLinesRoom) ==
            std::string_view(prepared.lines, prepared.linesLength)) {
        return;
    }
    const SignalsBlocked blocked;
    prepared.bytesLength = std::min(toTerminal.size(), kBytesRoom);
    std::copy_n(toTerminal.data(), prepared.bytesLength, prepared.bytes);
    prepared.linesLength = std::min(afterwards.size(), kLinesRoom);
    std::copy_n(afterwards.data(), prepared.linesLength, prepared.lines);
}

void setTerminalHeld(bool isHeld) {
    // What was prepared is in place before a handler can see the terminal held.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    held = isHeld ? 1 : 0;
}

void restoreTerminalFromSignal() {
    if (restored != 0) {
        return;
    }
    restored = 1;
    if (held != 0) {
        writeAll(STDOUT_FILENO, std::string_view(prepared.bytes, prepared.bytesLength));
        if (prepared.modesSaved) {
            tcsetattr(STDOUT_FILENO, TCSANOW, &prepared.modes);
        }
        held = 0;
    }
    writeAll(STDERR_FILENO, std::string_view(prepared.lines, prepared.linesLength));
}

}  // namespace lexbrio
