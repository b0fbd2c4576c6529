// Running the program on the real terminal.
#pragma once

namespace lexbrio {

// Checks the terminal, takes it over, attaches it as the console, runs `program` and restores
// the terminal however the run ends. Returns the exit status: the program's own, or 1 when
// there is no usable terminal or input ends. A signal that ends the program ends it in its
// handler, by the signal itself.
int runOnTerminal(int (*program)());

}  // namespace lexbrio
