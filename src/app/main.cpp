#include <cstdio>
#include <exception>
#include <iostream>

#include "app/command_line.h"
#include "app/program.h"
#include "console/terminal/terminal.h"

int main(int argc, char* argv[]) {
    const lexbrio::CommandLine command = lexbrio::parseCommandLine(argc, argv);
    if (command.action != lexbrio::CommandLine::Action::run) {
        return lexbrio::answerCommandLine(command, std::cout, std::cerr);
    }
    try {
        return lexbrio::runOnTerminal(lexbrio::lexbrioMain);
    } catch (const std::exception& error) {
        // runOnTerminal has given the terminal back on the way out.
        std::fprintf(stderr, "lexbrio: %s\n", error.what());
        return 1;
    }
}
