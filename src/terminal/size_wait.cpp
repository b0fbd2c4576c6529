#include "terminal/size_wait.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "terminal/colour_mapping.h"
#include "terminal/key_decoding.h"
#include "terminal/terminal_checks.h"
#include "terminal/terminal_output.h"

namespace lexbrio {
namespace {

// A line of `text` centred on row `row` (0-based), cut to the terminal's width.
void putCentred(TerminalOutput& output, TerminalSize size, int row, const std::string& text) {
    const int length = std::min(static_cast<int>(text.size()), size.columns);
    output.moveTo(row, std::max(0, (size.columns - length) / 2));
    output.putText(text.substr(0, static_cast<std::size_t>(length)));
}

// The request on the middle row, as the run shows it, and the terminal's size under it.
void showWait(TerminalSession& session) {
    const TerminalSize size = session.size();
    TerminalOutput output(session.capabilities(), size.columns,
                          [&session](std::string_view bytes) { session.write(bytes); });
    output.setLook(blankLook(0, output.depth()));
    output.clearScreen();
    putCentred(output, size, size.rows / 2, largerWindowRequest(kMinimumColumns, kMinimumRows));
    if (size.rows / 2 + 1 < size.rows) {
        putCentred(
            output, size, size.rows / 2 + 1,
            "This one is " + std::to_string(size.columns) + "x" + std::to_string(size.rows) + ".");
    }
    output.showCursor(false);
    output.flush();
}

// Reads what the terminal sends, keeping its answer to the cursor colour question and dropping
// the keys; false when it is gone.
bool readInput(TerminalSession& session, KeyDecoder& decoder) {
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
        decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)),
                     KeyDecoder::Clock::now());
        session.noteCursorColour(decoder);
    }
    return n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN));
}

}  // namespace

bool waitForRoom(TerminalSession& session, SignalPipe& signals) {
    // The Esc delay's default: an answer comes in one piece.
    KeyDecoder decoder(escapeDelayFrom(nullptr));
    showWait(session);
    for (;;) {
        pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {signals.readEnd(), POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bool redraw = false;
        for (const int signalNumber : signals.take()) {
            if (signalNumber == SIGWINCH) {
                redraw = session.followTerminalSize() || redraw;
            } else if (signalNumber == SIGTSTP) {
                session.suspend(signals);
                redraw = true;
            }
        }
        if ((waits[0].revents & POLLIN) != 0) {
            if (!readInput(session, decoder)) {
                return false;
            }
        } else if ((waits[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return false;
        }
        if (roomEnough(session.size())) {
            return true;
        }
        if (redraw) {
            showWait(session);
        }
    }
}

}  // namespace lexbrio
