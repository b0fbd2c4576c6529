/*
 * Measures the terminal and words what is wrong with it, without changing it. startProblem() comes
 * first, before the takeover; roomEnough() judges the size once the terminal is open.
 */
#include "terminal/terminal_checks.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace lexbrio {

std::optional<TerminalSize> terminalSize(int fd) {
    winsize size{};
    // A terminal may answer with 0 for a size it does not know; that counts as no size.
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return std::nullopt;
    }
    return TerminalSize{size.ws_col, size.ws_row};
}

bool roomEnough(TerminalSize size) {
    // Both must hold: 80x25 fits, 200x24 does not.
    return size.columns >= kMinimumColumns && size.rows >= kMinimumRows;
}

std::string largerWindowRequest(int columns, int rows) {
    return "Please make this window at least " + std::to_string(columns) + "x" +
           std::to_string(rows) + ".";
}

std::string tooSmallMessage(TerminalSize size) {
    return "lexbrio needs a terminal of at least " + std::to_string(kMinimumColumns) +
           " columns and " + std::to_string(kMinimumRows) + " rows; this one has " +
           std::to_string(size.columns) + "x" + std::to_string(size.rows) + ".";
}

std::optional<std::string> startProblem() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        return "lexbrio needs a terminal on its standard input and output.";
    }
    return std::nullopt;
}

}  // namespace lexbrio
