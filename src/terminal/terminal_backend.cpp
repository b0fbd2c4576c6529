/*
 * Turns what the terminal and the signal pipe deliver into keys, and keeps the painted screen
 * right meanwhile. waitKey() is the loop that drives the rest: each round it acts on signals,
 * rings a due bell and hands out a decoded key, and only with none left blocks in poll(). Bytes go
 * from readInput() through the decoder into decoded_. A resize or Ctrl+Z has the painter draw
 * again the screen that show() last gave.
 */
#include "terminal/terminal_backend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace lexbrio {
namespace {

// A paste comes in pieces of this size at most.
constexpr std::size_t kReadSize = 4096;

// Rounds up, so that poll() does not return just before `when`: 0.3 ms left gives 1, not 0, which
// would spin. A time already past gives 0, as poll() takes a negative timeout as for ever.
int millisecondsUntil(KeyDecoder::Clock::time_point when) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - KeyDecoder::Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

TerminalBackend::TerminalBackend(TerminalSession& session, SignalPipe& signals)
    : session_(session),
      signals_(signals),
      painter_(session.capabilities(), session.size(),
               [&session](std::string_view bytes) { session.write(bytes); }),
      decoder_(
          escapeDelayFrom(std::getenv("ESCDELAY")), session.takeKeys(),
          session.capabilities().utf8 ? CharacterSet::utf8Encoding() : CharacterSet::ofLocale()),
      width_(session.size().columns),
      height_(session.size().rows) {}

void TerminalBackend::handleSignals() {
    bool repaint = false;
    for (const int signalNumber : signals_.take()) {
        if (signalNumber == SIGWINCH) {
            // The call stands before ||, so that a resize is followed even when a repaint is
            // already due.
            repaint = session_.followTerminalSize() || repaint;
        } else if (signalNumber == SIGTSTP) {
            session_.suspend(signals_);
            repaint = true;
        }
    }
    if (repaint && shown_ != nullptr) {
        painter_.repaintAll(*shown_, session_.size());
    }
}

bool TerminalBackend::readInput() {
    char buffer[kReadSize];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0) {
        // Interrupted, or nothing to read yet: the terminal is still there, and waitKey() polls
        // again.
        return errno == EINTR || errno == EAGAIN;
    }
    if (n == 0) {
        return false;
    }
    for (const Key& key : decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)),
                                        KeyDecoder::Clock::now())) {
        decoded_.push_back(key);
    }
    session_.noteCursorColour(decoder_);
    return true;
}

int TerminalBackend::pollTimeout() const {
    const auto keyDeadline = decoder_.deadline();
    const auto bellDue = painter_.nextBellDue();
    if (!keyDeadline && !bellDue) {
        return -1;
    }
    if (keyDeadline && bellDue) {
        return millisecondsUntil(std::min(*keyDeadline, *bellDue));
    }
    return millisecondsUntil(keyDeadline ? *keyDeadline : *bellDue);
}

Key TerminalBackend::waitKey() {
    for (;;) {
        handleSignals();
        painter_.ringDueBell();
        // One key a call: of a pasted "abc", the next two calls return b and c without polling.
        if (!decoded_.empty()) {
            const Key key = decoded_.front();
            decoded_.pop_front();
            return key;
        }
        pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_.readEnd(), POLLIN, 0}};
        const int ready = poll(waits, 2, pollTimeout());
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw InputEnded(1, "cannot wait for input");
        }
        if (ready == 0) {
            // A lone Esc or an unfinished sequence waits for its rest only so long; the
            // timeout may also have been a bell's.
            const auto deadline = decoder_.deadline();
            if (deadline && *deadline <= KeyDecoder::Clock::now()) {
                for (const Key& key : decoder_.expire()) {
                    decoded_.push_back(key);
                }
            }
            continue;
        }
        // Input is read before a hangup counts, so that bytes sent ahead of it are not lost. A
        // hangup beside a waiting signal is left for the next round, after handleSignals().
        if ((waits[0].revents & POLLIN) != 0) {
            if (!readInput()) {
                throw InputEnded(1, "the terminal is gone");
            }
        } else if ((waits[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
                   (waits[1].revents & POLLIN) == 0) {
            throw InputEnded(1, "the terminal is gone");
        }
    }
}

}  // namespace lexbrio
