/*
 * Routes signals in two ways. A resize or Ctrl+Z becomes one byte in a pipe, which keeps readEnd()
 * readable until take() drains it; ending and crash signals restore the terminal inside the
 * handler, then exit or raise the signal again. The pipe and fatalPrevious belong to the whole
 * process, so only one SignalPipe may exist at a time. Around a suspension, restoreDefault() comes
 * before the stop and reinstall() after it.
 */
#include "console/terminal/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <stdexcept>

#include "console/terminal/terminal_restore.h"

namespace lexbrio {
namespace {

// One pipe for the process: a signal handler can reach nothing else.
int pipeEnds[2] = {-1, -1};

// What a crash signal did before, to hand it over to once the terminal is back: the default
// action in the program, a sanitizer's report under test.
constexpr int kFatalCount = static_cast<int>(std::size(SignalPipe::kFatal));
struct sigaction fatalPrevious[kFatalCount];

extern "C" void onWaitedSignal(int signalNumber) {
    // The handler may run between a failed call and the check of its errno, so write must not
    // leave its own value there.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds enough to wake the wait.
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

extern "C" void onEndingSignal(int signalNumber) {
    restoreTerminalFromSignal();
    // _exit skips destructors and atexit handlers, which must not run inside a signal handler;
    // SIGINT (2) ends as 130.
    _exit(128 + signalNumber);
}

extern "C" void onFatalSignal(int signalNumber) {
    restoreTerminalFromSignal();
    for (int i = 0; i < kFatalCount; ++i) {
        if (SignalPipe::kFatal[i] == signalNumber) {
            sigaction(signalNumber, &fatalPrevious[i], nullptr);
        }
    }
    // Blocked until the handler returns, then delivered to what was there before.
    raise(signalNumber);
}

bool isWaited(int signalNumber) {
    for (const int waited : SignalPipe::kWaited) {
        if (waited == signalNumber) {
            return true;
        }
    }
    return false;
}

bool isEnding(int signalNumber) {
    for (const int ending : SignalPipe::kEnding) {
        if (ending == signalNumber) {
            return true;
        }
    }
    return false;
}

void install(int signalNumber) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (isWaited(signalNumber)) {
        action.sa_handler = onWaitedSignal;
        // Lets reads and writes broken by a resize carry on instead of failing with EINTR; poll
        // and select still return early.
        action.sa_flags = SA_RESTART;
    } else {
        // No other ending or crash may cut the giving back short.
        for (const int other : SignalPipe::kEnding) {
            sigaddset(&action.sa_mask, other);
        }
        for (const int other : SignalPipe::kFatal) {
            sigaddset(&action.sa_mask, other);
        }
        action.sa_handler = isEnding(signalNumber) ? onEndingSignal : onFatalSignal;
    }
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

SignalPipe::SignalPipe() {
    // Non-blocking at both ends: the handler must not hang on a full pipe, and take() relies on an
    // empty one to end its loop.
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("cannot make the signal pipe");
    }
    int i = 0;
    for (const int signalNumber : kWaited) {
        signals_[i++] = signalNumber;
    }
    for (const int signalNumber : kEnding) {
        signals_[i++] = signalNumber;
    }
    for (const int signalNumber : kFatal) {
        signals_[i++] = signalNumber;
    }
    for (i = 0; i < kCount; ++i) {
        sigaction(signals_[i], nullptr, &previous_[i]);
        // Saved before install(), so that a crash straight after it finds the action to hand over
        // to.
        for (int f = 0; f < kFatalCount; ++f) {
            if (kFatal[f] == signals_[i]) {
                fatalPrevious[f] = previous_[i];
            }
        }
        // Ignored from the start, as SIGHUP is under nohup: installed_ stays false, so the
        // destructor and reinstall() leave the signal alone too.
        if (previous_[i].sa_handler == SIG_IGN) {
            continue;
        }
        install(signals_[i]);
        installed_[i] = true;
    }
}

SignalPipe::~SignalPipe() {
    for (int i = 0; i < kCount; ++i) {
        if (installed_[i]) {
            sigaction(signals_[i], &previous_[i], nullptr);
        }
    }
    // Closed after the handlers are gone, so that none writes to a closed descriptor.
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
        // Reads up to 64 signals a round, repeats included, until the empty pipe makes read fail
        // with EAGAIN.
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
    for (int i = 0; i < kCount; ++i) {
        if (signals_[i] == signalNumber && installed_[i]) {
            install(signalNumber);
        }
    }
}

}  // namespace lexbrio
