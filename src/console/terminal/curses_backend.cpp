/*
 * Waits for keys on a curses terminal while answering signals. waitKey() loops: it handles the
 * signals that have come, asks curses for a key, and only then sleeps in poll() on standard input
 * and the signal pipe together. Input that is over leaves as InputEnded.
 */
#include "console/terminal/curses_backend.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "console/terminal/key_decoding.h"

namespace lexbrio {

CursesBackend::CursesBackend(TerminalSession& session, SignalPipe& signals)
    : session_(session),
      signals_(signals),
      painter_(session.capabilities(), session.size(), standardOutputSink()),
      width_(session.size().columns),
      height_(session.size().rows) {}

void CursesBackend::handleSignals() {
    bool repaint = false;
    for (const int signalNumber : signals_.take()) {
        // Signal 15, if it is one that ends the program, gives exit status 143.
        if (SignalPipe::ends(signalNumber)) {
            throw InputEnded(128 + signalNumber, "ended by a signal");
        }
        if (signalNumber == SIGWINCH) {
            // The call stands left of `||`, so that a repaint already due cannot skip it and miss
            // the new size.
            repaint = session_.followTerminalSize() || repaint;
        } else if (signalNumber == SIGTSTP) {
            session_.suspend(signals_);
            repaint = true;
        }
    }
    // One repaint serves all the signals taken, at the size they leave behind.
    if (repaint) {
        painter_.repaintAll(session_.size());
    }
}

// Readable yet empty: the terminal has nothing more to give.
bool CursesBackend::inputAtEnd() const {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0) {
        return false;
    }
    if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        return true;
    }
    int pending = 0;
    return ioctl(STDIN_FILENO, FIONREAD, &pending) == 0 && pending == 0;
}

Key CursesBackend::waitKey() {
    bool woken = false;
    for (;;) {
        handleSignals();
        // Curses may hold bytes it has read already, so ask it before waiting.
        wint_t value = 0;
        const int kind = session_.readKey(value);
        if (kind != ERR) {
            woken = false;
            const DecodedKey decoded = kind == KEY_CODE_YES
                                           ? decodeKeyCode(static_cast<int>(value))
                                           : decodeCharacter(static_cast<char32_t>(value));
            if (decoded.bell) {
                painter_.bell();
            }
            if (decoded.key) {
                return *decoded.key;
            }
            continue;
        }
        // `woken` means that poll() reported input. If curses then has no key and no byte is
        // pending, that was the end of input, and polling again would return at once, over and
        // over.
        if (woken && inputAtEnd()) {
            throw InputEnded(1, "the terminal is gone");
        }
        pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_.readEnd(), POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw InputEnded(1, "cannot wait for input");
        }
        // With a signal waiting too, the loop goes round once more, so that an ending signal's own
        // exit status comes before the 1 given here.
        if ((waits[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
            (waits[1].revents & POLLIN) == 0) {
            throw InputEnded(1, "the terminal is gone");
        }
        woken = (waits[0].revents & POLLIN) != 0;
    }
}

}  // namespace lexbrio
