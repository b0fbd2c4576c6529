#include "terminal/terminal.h"

#include <cstdio>
#include <memory>

#include "console/console.h"
#include "terminal/signal_pipe.h"
#include "terminal/size_wait.h"
#include "terminal/terminal_backend.h"
#include "terminal/terminal_checks.h"
#include "terminal/terminal_session.h"

namespace lexbrio {
namespace {

void printLine(const std::string& line) {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace

int runOnTerminal(int (*program)()) {
    if (const auto problem = startProblem()) {
        printLine(*problem);
        return 1;
    }
    // Before the terminal is taken over. A signal that ends the program gives the terminal back
    // in its handler and then ends it.
    SignalPipe signals;
    TerminalSession session;
    if (!session.open()) {
        printLine(session.error());
        return 1;
    }
    if (!roomEnough(session.size())) {
        // A terminal that reports no size cannot be seen to grow: its description's is final.
        if (!terminalSize(STDOUT_FILENO)) {
            session.close();
            printLine(tooSmallMessage(session.size()));
            return 1;
        }
        if (!waitForRoom(session, signals)) {
            session.close();
            return 1;
        }
    }

    int status = 0;
    try {
        // Inside the try and after the session and signals it refers to: the backend is gone
        // before they are, and before the terminal is given back.
        const ConsoleAttachment attached(std::make_unique<TerminalBackend>(session, signals));
        status = program();
    } catch (const InputEnded& ended) {
        status = ended.exitStatus;
    } catch (...) {
        session.close();
        throw;
    }
    session.close();
    if (!session.warning().empty()) {
        printLine(session.warning());
    }
    return status;
}

}  // namespace lexbrio
