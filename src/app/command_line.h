// The command line: what the arguments ask for, and the answers that need no terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decks/deck_import.h"
#include "decks/deck_layout.h"

namespace lexbrio {

// What import is asked to do besides reading FILE into NAME.
struct ImportOptions {
    DeckOptions deck;                     // --columns, --header or --no-header, --separator
    bool force = false;                   // -f, --force: replace list files that exist
    bool dryRun = false;                  // -n, --dry-run: tell what it would do, write nothing
    bool verbose = false;                 // --verbose: a line for every change to a text
    std::string into;                     // --into DIR: the lists' directory; empty: NAME's own
    std::optional<WordRange> words;       // --words FROM-TO: only these words of the deck
    std::optional<std::string> noteType;  // --notetype NAME: a package's one note type
};

struct CommandLine {
    // run: the full-screen program. The list commands work on list files without a terminal:
    // export NAME.DAT..., import FILE [NAME], check FILE...
    enum class Action { run, help, version, misuse, exportList, importList, checkLists };
    Action action = Action::run;
    // For misuse: "unknown option '-x'", "unexpected argument 'x'", "check takes one or more
    // list files".
    std::string problem;
    // For the list commands: the operands after the command's name.
    std::vector<std::string> operands;
    ImportOptions import;

    CommandLine() = default;
    CommandLine(Action chosen, std::string why = {}) : action(chosen), problem(std::move(why)) {}
};

// Reads the arguments that follow the program name the way getopt_long does: options and
// operands in any order, a long option's value after "=" or as the next argument, short
// options grouped; the options in order, the first of --help and --version deciding; "--"
// ends the options. The first operand names a list command; without one, any operand is
// refused.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);
// The same from main's argc and argv, argv[0] being the program name.
CommandLine parseCommandLine(int argc, const char* const argv[]);

// The short usage that --help prints, ending in a newline.
std::string usageText();
// "lexbrio VERSION", without a newline.
std::string versionText();

// What a command line gets for an answer: the text for standard output and for standard
// error, and the exit status. Built as strings and written with write(2): the iostreams would
// cost the program half a megabyte of memory for these few lines.
struct CommandResult {
    int status = 0;
    std::string out;
    std::string err;
};

// Answers a command line that does not run the program: the usage or the version for standard
// output (status 0), or the problem and a line pointing to --help for standard error (status
// 2). For `run` and the list commands there is nothing to answer here: status 0 and no text.
CommandResult answerCommandLine(const CommandLine& command);

// Writes `result` to descriptors `outFd` and `errFd` and gives its status; when `outFd` does
// not take all of it (a full disk, a closed pipe), says so on `errFd` and gives 1.
int deliver(const CommandResult& result, int outFd, int errFd);

}  // namespace lexbrio
