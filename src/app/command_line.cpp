#include "app/command_line.h"

#include <ostream>
#include <utility>

#ifndef LEXBRIO_VERSION
#error "LEXBRIO_VERSION (the project's version) is set by the build"
#endif

namespace lexbrio {
namespace {

CommandLine misuse(std::string problem) {
    return {CommandLine::Action::misuse, std::move(problem)};
}

CommandLine longOption(std::string_view argument) {
    if (argument == "--help") {
        return {CommandLine::Action::help, {}};
    }
    if (argument == "--version") {
        return {CommandLine::Action::version, {}};
    }
    return misuse("unknown option '" + std::string(argument) + "'");
}

CommandLine shortOption(char letter) {
    switch (letter) {
        case 'h':
            return {CommandLine::Action::help, {}};
        case 'V':
            return {CommandLine::Action::version, {}};
        default:
            return misuse(std::string("unknown option '-") + letter + "'");
    }
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
    std::string_view firstOperand;
    bool operand = false;
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
            if (!operand) {
                firstOperand = argument;
                operand = true;
            }
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument[1] == '-') {
            return longOption(argument);
        } else {
            // Every option so far ends the program at once, so the first letter of a group
            // such as -hV decides.
            return shortOption(argument[1]);
        }
    }
    if (operand) {
        return misuse("unexpected argument '" + std::string(firstOperand) + "'");
    }
    return {};
}

CommandLine parseCommandLine(int argc, const char* const argv[]) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return parseCommandLine(arguments);
}

std::string usageText() {
    return "Usage: lexbrio [OPTION]\n"
           "Lexbrio is a vocabulary drill for a colour text terminal. You type in word\n"
           "lists, each English word with its foreign word and plural, review them page by\n"
           "page and test yourself on them. It works on the .DAT list files of the current\n"
           "directory.\n"
           "Without an option it takes over the terminal, which must be at least 80x25.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "  -V, --version  print the version and exit\n"
           "\n"
           "See lexbrio(1).\n";
}

std::string versionText() {
    return "lexbrio " LEXBRIO_VERSION;
}

int answerCommandLine(const CommandLine& command, std::ostream& out, std::ostream& err) {
    switch (command.action) {
        case CommandLine::Action::help:
            out << usageText();
            break;
        case CommandLine::Action::version:
            out << versionText() << '\n';
            break;
        case CommandLine::Action::misuse:
            err << "lexbrio: " << command.problem << '\n' << usageText() << std::flush;
            return 2;
        case CommandLine::Action::run:
            break;
    }
    // A full disk or a closed pipe must not pass for a printed answer.
    if (!out.flush()) {
        err << "lexbrio: cannot write to standard output\n";
        return 1;
    }
    return 0;
}

}  // namespace lexbrio
