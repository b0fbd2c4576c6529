// Running the program on the real terminal (ncursesw).
#pragma once

namespace lexbrio {

// Checks the terminal, takes it over, attaches it as the console, runs `program` and restores
// the terminal however the run ends. Returns the exit status: the program's own, 1 when there
// is no usable terminal or input ends, 128 + N after signal N.
int runOnTerminal(int (*program)());

}  // namespace lexbrio
