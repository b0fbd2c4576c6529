// What must hold before the program takes the terminal over.
#pragma once

#include <optional>
#include <string>

namespace lexbrio {

inline constexpr int kMinimumColumns = 80;
inline constexpr int kMinimumRows = 25;

struct TerminalSize {
    int columns = 0;
    int rows = 0;
};

// The size the kernel reports for the terminal on `fd`, if it reports one.
std::optional<TerminalSize> terminalSize(int fd);

// Whether the program fits on a terminal of `size`.
bool roomEnough(TerminalSize size);

// Why the program cannot run on a terminal of `size`, for standard error.
std::string tooSmallMessage(TerminalSize size);
// What a screen too small for the program asks of the user: "Please make this window at least
// 80x25." for `columns` and `rows` of 80 and 25.
std::string largerWindowRequest(int columns, int rows);

// Why the program cannot run here (no terminal on standard input or output), as a line for
// standard error; nothing when it can. A terminal too small is waited for, once taken over.
std::optional<std::string> startProblem();

}  // namespace lexbrio
