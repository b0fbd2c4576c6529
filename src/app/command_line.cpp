#include "app/command_line.h"

#include <utility>

#include "app/version.h"  // made by the build
#include "base/posix_io.h"

namespace lexbrio {
namespace {

constexpr const char* kTryHelp = "Try 'lexbrio --help' for more information.\n";

CommandLine misuse(std::string problem) {
    return {CommandLine::Action::misuse, std::move(problem)};
}

CommandLine longOption(std::string_view argument) {
    if (argument == "--help") {
        return {CommandLine::Action::help};
    }
    if (argument == "--version") {
        return {CommandLine::Action::version};
    }
    return misuse("unknown option '" + std::string(argument) + "'");
}

CommandLine shortOption(char letter) {
    switch (letter) {
        case 'h':
            return {CommandLine::Action::help};
        case 'V':
            return {CommandLine::Action::version};
        default:
            return misuse(std::string("unknown option '-") + letter + "'");
    }
}

// What the operands ask for: nothing, or a list command with the right number of files.
CommandLine listCommand(std::vector<std::string> operands, bool force) {
    const struct {
        const char* name;
        CommandLine::Action action;
        std::size_t least;
        std::size_t most;
        const char* usage;
    } commands[] = {
        {"export", CommandLine::Action::exportList, 1, 1, "export takes one list file"},
        {"import", CommandLine::Action::importList, 1, 2,
         "import takes a file to read and, if wanted, the list's name"},
        {"check", CommandLine::Action::checkLists, 1, static_cast<std::size_t>(-1),
         "check takes one or more list files"},
    };
    if (operands.empty()) {
        return force ? misuse("--force goes with import only") : CommandLine{};
    }
    for (const auto& command : commands) {
        if (operands.front() != command.name) {
            continue;
        }
        operands.erase(operands.begin());
        if (operands.size() < command.least || operands.size() > command.most) {
            return misuse(command.usage);
        }
        if (force && command.action != CommandLine::Action::importList) {
            return misuse("--force goes with import only");
        }
        CommandLine chosen(command.action);
        chosen.operands = std::move(operands);
        chosen.force = force;
        return chosen;
    }
    return misuse("unexpected argument '" + operands.front() + "'");
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
    std::vector<std::string> operands;
    bool force = false;
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
            operands.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--force" || argument == "-f") {
            force = true;
        } else if (argument[1] == '-') {
            return longOption(argument);
        } else {
            // Every option so far ends the program at once, so the first letter of a group
            // such as -hV decides.
            return shortOption(argument[1]);
        }
    }
    return listCommand(std::move(operands), force);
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
           "  or:  lexbrio export NAME.DAT\n"
           "  or:  lexbrio import [--force] FILE [NAME]\n"
           "  or:  lexbrio check FILE...\n"
           "Lexbrio is a vocabulary drill for a colour text terminal. You type in word\n"
           "lists, each English word with its foreign word and plural, review them page by\n"
           "page and test yourself on them. It works on the .DAT list files of the current\n"
           "directory.\n"
           "Without a command it takes over the terminal, which must be at least 80x25.\n"
           "\n"
           "  export  write a list to standard output as text for flashcard programs\n"
           "          (UTF-8, tab-separated, with Anki's header lines)\n"
           "  import  make NAME.DAT (and NAME-2.DAT... past 50 words) from such a text or\n"
           "          from comma-separated values; NAME defaults to FILE's name\n"
           "  check   load each list file as Load would and say what it holds\n"
           "\n"
           "  -f, --force    import: replace list files that exist\n"
           "  -h, --help     print this help and exit\n"
           "  -V, --version  print the version and exit\n"
           "\n"
           "See lexbrio(1).\n";
}

std::string versionText() {
    return "lexbrio " + std::string(kVersion);
}

CommandResult answerCommandLine(const CommandLine& command) {
    switch (command.action) {
        case CommandLine::Action::help:
            return {0, usageText(), {}};
        case CommandLine::Action::version:
            return {0, versionText() + '\n', {}};
        case CommandLine::Action::misuse:
            // One line for the problem and one for where help is, as GNU programs answer: the
            // whole usage would push the mistake off a small terminal.
            return {2, {}, "lexbrio: " + command.problem + '\n' + kTryHelp};
        case CommandLine::Action::run:
        case CommandLine::Action::exportList:
        case CommandLine::Action::importList:
        case CommandLine::Action::checkLists:
            break;
    }
    return {};
}

int deliver(const CommandResult& result, int outFd, int errFd) {
    if (!writeAll(outFd, result.out)) {
        writeAll(errFd, result.err);
        writeAll(errFd, "lexbrio: cannot write to standard output\n");
        return 1;
    }
    writeAll(errFd, result.err);
    return result.status;
}

}  // namespace lexbrio
