// The command line: what the arguments ask for, and the answers that need no terminal.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace lexbrio {

struct CommandLine {
    enum class Action { run, help, version, misuse };
    Action action = Action::run;
    // For misuse: "unknown option '-x'" or "unexpected argument 'x'".
    std::string problem;
};

// Reads the arguments that follow the program name the way getopt_long does: the options in
// order, the first that decides winning; "--" ends the options; then any other argument
// (operand) is refused, as the program takes none yet.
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
