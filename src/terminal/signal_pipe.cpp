#include "terminal/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "terminal/terminal_restore.h"

namespace lexbrio {
namespace {

// One pipe for the process: a signal handler can reach nothing else.
int pipeEnds[2] = {-1, -1};

// What each signal caught did before: an ending signal is handed over to it once the terminal
// is back (its default action in the program, a sanitizer's report under test), and each gets
// it back at the end. After exec every signal the program catches had its default action, with
// no flags and no signals blocked (an ignored one stays as it was), so only a handler of
// someone else's (a test framework's, a sanitizer's) needs keeping whole, and a few places do.
// One copy, in the process, written while every signal waits: the handler reads it.
struct EarlierAction {
    int signalNumber;
    struct sigaction action;
};
constexpr std::size_t kMostKept = 16;
EarlierAction kept[kMostKept];
std::size_t keptCount = 0;

// The default action as exec leaves it: no flags, no signal blocked.
struct sigaction defaultAction() {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    return plain;
}

// Linux's SA_RESTORER, which the C library sets on every action itself (its own header does
// not name it): an action handed back has it, whatever it was given.
constexpr int kRestorerFlag = 0x04000000;

// Whether `action` is the default one, and so needs no keeping. Of the mask only the kernel's
// part is read, a bit for each signal from 1 up in its first 64 bits: the C library copies more
// of it than the kernel fills in. (Asked signal by signal with sigismember, the 55 handlers'
// masks took more instructions than the rest of the start.)
bool plainDefault(const struct sigaction& action) {
    static_assert(NSIG - 1 <= 64 && sizeof(sigset_t) >= sizeof(std::uint64_t));
    if (action.sa_handler != SIG_DFL || (action.sa_flags & ~kRestorerFlag) != 0) {
        return false;
    }
    std::uint64_t blocked = 0;
    std::memcpy(&blocked, &action.sa_mask, sizeof blocked);
    return blocked == 0;
}

// Gives `signalNumber` back what it did before the program's handler: the default action
// unless another was kept.
void handBack(int signalNumber) {
    for (std::size_t i = 0; i < keptCount; ++i) {
        if (kept[i].signalNumber == signalNumber) {
            sigaction(signalNumber, &kept[i].action, nullptr);
            return;
        }
    }
    const struct sigaction plain = defaultAction();
    sigaction(signalNumber, &plain, nullptr);
}

bool isWaited(int signalNumber) {
    return std::find(std::begin(SignalPipe::kWaited), std::end(SignalPipe::kWaited),
                     signalNumber) != std::end(SignalPipe::kWaited);
}

extern "C" void onWaitedSignal(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds enough to wake the wait.
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

extern "C" void onEndingSignal(int signalNumber) {
    restoreTerminalFromSignal();
    handBack(signalNumber);
    // Blocked until the handler returns, then delivered to what was there before: the process
    // ends by the signal itself (a crash's fault, too, comes back as this signal).
    raise(signalNumber);
}

// Installs the program's handler; `previous` gets what was there.
void install(int signalNumber, struct sigaction* previous = nullptr) {
    struct sigaction action {};
    if (isWaited(signalNumber)) {
        sigemptyset(&action.sa_mask);
        action.sa_handler = onWaitedSignal;
        action.sa_flags = SA_RESTART;
    } else {
        // No other signal may cut the giving back short.
        sigfillset(&action.sa_mask);
        action.sa_handler = onEndingSignal;
    }
    sigaction(signalNumber, &action, previous);
}

}  // namespace

SignalPipe::SignalNumbers SignalPipe::endingSignals() {
    SignalNumbers signals;
    for (const int signalNumber : kNamedEnding) {
        signals.numbers[signals.count++] = signalNumber;
    }
    // Each number is below NSIG and named once, so the array holds them all.
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        signals.numbers[signals.count++] = signalNumber;
    }
    return signals;
}

SignalPipe::SignalPipe() {
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error(std::string("cannot make the signal pipe: ") +
                                 std::strerror(errno));
    }
    // One system call a signal: each handler goes in as the earlier one comes out, and an
    // ignored signal gets its SIG_IGN back at once. Meanwhile every signal waits, so that none
    // meets a handler it should not.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    for (const int signalNumber : kWaited) {
        installFor(signalNumber);
    }
    for (const int signalNumber : endingSignals()) {
        installFor(signalNumber);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void SignalPipe::installFor(int signalNumber) {
    struct sigaction earlier {};
    install(signalNumber, &earlier);
    if (earlier.sa_handler == SIG_IGN) {
        sigaction(signalNumber, &earlier, nullptr);
        return;
    }
    if (!plainDefault(earlier)) {
        if (keptCount == kMostKept) {
            // No room to keep it: the signal goes on to that handler as it did, without the
            // terminal given back first.
            sigaction(signalNumber, &earlier, nullptr);
            return;
        }
        kept[keptCount++] = {signalNumber, earlier};
    }
    installed_[signalNumber] = true;
}

SignalPipe::~SignalPipe() {
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
        if (installed_[signalNumber]) {
            handBack(signalNumber);
        }
    }
    // Forgotten here, not at the start of the next: a start that keeps nothing writes nothing.
    keptCount = 0;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

int SignalPipe::readEnd() const {
    return pipeEnds[0];
}

std::vector<int> SignalPipe::take() {
    std::vector<int> signals;
    unsigned char buffer[64];
    for (;;) {
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0) {
            signals.insert(signals.end(), buffer, buffer + n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return signals;
        }
    }
}

void SignalPipe::restoreDefault(int signalNumber) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

void SignalPipe::reinstall(int signalNumber) {
    if (signalNumber > 0 && signalNumber < NSIG && installed_[signalNumber]) {
        install(signalNumber);
    }
}

}  // namespace lexbrio
