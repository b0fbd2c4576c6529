// Running the program on the real terminal.
#pragma once

namespace lexbrio {

// Checks the terminal, takes it over, attaches it as the console, runs `program` and restores
// the terminal however the run ends. Returns the exit status: the program's own, or 1 when
// there is no usable terminal or input ends. A signal that ends the program ends it in its
// handler, by the signal itself. `first`, when given, runs as soon as the terminal is taken
// over, before any wait for it to grow: what must not wait for the user.
int runOnTerminal(int (*program)(), void (*first)() = nullptr);

}  // namespace lexbrio
