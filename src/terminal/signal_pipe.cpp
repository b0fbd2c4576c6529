#include "terminal/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
// it back at the end. One copy, in the process: the handler reads it.
struct sigaction handedOver[NSIG];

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
    sigaction(signalNumber, &handedOver[signalNumber], nullptr);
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
    install(signalNumber, &handedOver[signalNumber]);
    if (handedOver[signalNumber].sa_handler == SIG_IGN) {
        sigaction(signalNumber, &handedOver[signalNumber], nullptr);
        return;
    }
    installed_[signalNumber] = true;
}

SignalPipe::~SignalPipe() {
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
        if (installed_[signalNumber]) {
            sigaction(signalNumber, &handedOver[signalNumber], nullptr);
        }
    }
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
