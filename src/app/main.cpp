#include <malloc.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/import_steps.h"
#include "app/list_commands.h"
#include "app/program.h"
#include "base/posix_io.h"
#include "terminal/terminal.h"

namespace {

int deliver(const lexbrio::CommandResult& result) {
    return lexbrio::deliver(result, STDOUT_FILENO, STDERR_FILENO);
}

// Said without taking memory: there is none to take.
void sayOutOfMemory(std::string_view doing) {
    lexbrio::writeAll(STDERR_FILENO, "lexbrio: not enough memory to ");
    lexbrio::writeAll(STDERR_FILENO, doing);
    lexbrio::writeAll(STDERR_FILENO, "\n");
}

// Runs a list command. Out of memory, it says so for what it was doing (`doing`, made before)
// and ends with status 1: what it had made in memory is gone with the unwinding, and a save
// batch not committed removes its temporaries.
template <typename Command>
int listCommand(const std::string& doing, Command command) {
    try {
        return deliver(command());
    } catch (const std::bad_alloc&) {
        sayOutOfMemory(doing);
        return 1;
    }
}

int importCommand(const lexbrio::CommandLine& command) {
    // A deck's texts may be as long as the deck. glibc raises its threshold for mapping a block
    // of its own after the first such block is freed, and keeps later ones on the heap, where
    // freed memory stays resident: held fixed, every large block is given back when freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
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
    return listCommand("import " + lexbrio::shownDeckName(request),
                       [&] { return lexbrio::importList(request); });
}

int runProgram() {
    try {
        return lexbrio::runOnTerminal(lexbrio::lexbrioMain);
    } catch (const std::bad_alloc&) {
        // runOnTerminal has given the terminal back on the way out.
        sayOutOfMemory("go on");
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lexbrio: %s\n", error.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // A write past the file size limit (ulimit -f) then fails with EFBIG and the save says so,
    // instead of the signal killing the program with the typed list and the terminal raw.
    std::signal(SIGXFSZ, SIG_IGN);
    using Action = lexbrio::CommandLine::Action;
    try {
        const lexbrio::CommandLine command = lexbrio::parseCommandLine(argc, argv);
        switch (command.action) {
            case Action::run:
                break;
            case Action::exportList:
                return listCommand("export the lists",
                                   [&] { return lexbrio::exportLists(command.operands); });
            case Action::importList:
                return importCommand(command);
            case Action::checkLists:
                return listCommand("check the lists",
                                   [&] { return lexbrio::checkLists(command.operands); });
            default:
                return deliver(lexbrio::answerCommandLine(command));
        }
    } catch (const std::bad_alloc&) {
        sayOutOfMemory("read the command line");
        return 1;
    }
    return runProgram();
}
