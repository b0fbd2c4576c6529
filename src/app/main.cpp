#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>

#include "app/command_line.h"
#include "app/list_commands.h"
#include "app/program.h"
#include "base/posix_io.h"
#include "terminal/terminal.h"

namespace {

int deliver(const lexbrio::CommandResult& result) {
    return lexbrio::deliver(result, STDOUT_FILENO, STDERR_FILENO);
}

}  // namespace

int main(int argc, char* argv[]) {
    // A write past the file size limit (ulimit -f) then fails with EFBIG and the save says so,
    // instead of the signal killing the program with the typed list and the terminal raw.
    std::signal(SIGXFSZ, SIG_IGN);
    using Action = lexbrio::CommandLine::Action;
    const lexbrio::CommandLine command = lexbrio::parseCommandLine(argc, argv);
    switch (command.action) {
        case Action::run:
            break;
        case Action::exportList:
            return deliver(lexbrio::exportLists(command.operands));
        case Action::importList: {
            lexbrio::ImportRequest request;
            request.file = command.operands[0];
            request.name = command.operands.size() > 1 ? command.operands[1] : "";
            request.options = command.import;
            // The plan and the changes are printed before any list is written.
            request.beforeWriting = [](lexbrio::CommandResult& soFar) {
                lexbrio::writeAll(STDOUT_FILENO, soFar.out);
                lexbrio::writeAll(STDERR_FILENO, soFar.err);
                soFar.out.clear();
                soFar.err.clear();
            };
            return deliver(lexbrio::importList(request));
        }
        case Action::checkLists:
            return deliver(lexbrio::checkLists(command.operands));
        default:
            return deliver(lexbrio::answerCommandLine(command));
    }
    try {
        return lexbrio::runOnTerminal(lexbrio::lexbrioMain);
    } catch (const std::exception& error) {
        // runOnTerminal has given the terminal back on the way out.
        std::fprintf(stderr, "lexbrio: %s\n", error.what());
        return 1;
    }
}
