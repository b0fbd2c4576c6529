// The command line: what the arguments ask for, and the answers that need no terminal.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexbrio {

struct CommandLine {
    // run: the full-screen program. The list commands work on list files without a terminal:
    // export NAME.DAT, import FILE [NAME], check FILE...
    enum class Action { run, help, version, misuse, exportList, importList, checkLists };
    Action action = Action::run;
    // For misuse: "unknown option '-x'", "unexpected argument 'x'", "export takes one list file".
    std::string problem;
    // For the list commands: the operands after the command's name.
    std::vector<std::string> operands;
    bool force = false;  // import --force: replace list files that exist

    CommandLine() = default;
    CommandLine(Action chosen, std::string why = {}) : action(chosen), problem(std::move(why)) {}
};

// Reads the arguments that follow the program name the way getopt_long does: the options in
// order, the first of --help and --version deciding; "--" ends the options. The first operand
// names a list command; without one, any operand is refused.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);
// The same from main's argc and argv, argv[0] being the program name.
CommandLine parseCommandLine(int argc, const char* const argv[]);

// The short usage that --help prints, ending in a newline.
std::string usageText();
// "lexbrio VERSION", without a newline.
std::string versionText();

// Answers a command line that does not run the program: the usage or the version on `out`
// (status 0), or the problem and the usage on `err` (status 2). Status 1 when `out` cannot be
// written. For `run` there is nothing to answer: 0.
int answerCommandLine(const CommandLine& command, std::ostream& out, std::ostream& err);

}  // namespace lexbrio
