// Waiting, before the program starts, for a terminal too small for it to grow.
#pragma once

#include "terminal/signal_pipe.h"
#include "terminal/terminal_session.h"

namespace lexbrio {

// While the terminal of `session` (open, and smaller than the program needs) stays too small:
// shows what the program needs and what the terminal has, centred, as the run asks for a
// larger window, and waits for it to grow. Keys typed meanwhile are dropped; Ctrl+Z suspends;
// a signal that ends the program ends it here too, in its handler. True once the terminal is
// large enough, false when it went away.
bool waitForRoom(TerminalSession& session, SignalPipe& signals);

}  // namespace lexbrio
