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

std::string tooSmallMessage(TerminalSize size);

// Why the program cannot run here (no terminal on standard input or output, or one too
// small), as a line for standard error; nothing when it can.
std::optional<std::string> startProblem();

}  // namespace lexbrio
