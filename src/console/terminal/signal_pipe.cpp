#include "console/terminal/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace lexbrio {
namespace {

// One pipe for the process: a signal handler can reach nothing else.
int pipeEnds[2] = {-1, -1};

extern "C" void onSignal(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds enough to wake the wait.
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

constexpr int kWatchedCount = sizeof SignalPipe::kWatched / sizeof SignalPipe::kWatched[0];

int indexOf(int signalNumber) {
    for (int i = 0; i < kWatchedCount; ++i) {
        if (SignalPipe::kWatched[i] == signalNumber) {
            return i;
        }
    }
    return -1;
}

void install(int signalNumber) {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

SignalPipe::SignalPipe() {
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("cannot make the signal pipe");
    }
    for (int i = 0; i < kWatchedCount; ++i) {
        sigaction(kWatched[i], nullptr, &previous_[i]);
        if (previous_[i].sa_handler == SIG_IGN) {
            continue;
        }
        install(kWatched[i]);
        installed_[i] = true;
    }
}

SignalPipe::~SignalPipe() {
    for (int i = 0; i < kWatchedCount; ++i) {
        if (installed_[i]) {
            sigaction(kWatched[i], &previous_[i], nullptr);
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
    const int i = indexOf(signalNumber);
    if (i >= 0 && installed_[i]) {
        install(signalNumber);
    }
}

}  // namespace lexbrio
