/*
 * Turns the program's arguments into one CommandLine and answers those that need only text: help,
 * version and usage errors. Parsing walks the arguments once, storing option values and gathering
 * operands, and judges the operands last, when it is known whether an import-only option was
 * given. A problem is not printed while parsing; it travels as a misuse command, which
 * answerCommandLine turns into a message and an exit status. deliver then writes such a result to
 * the given file descriptors.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "app/version.h"  // made by the build
#include "base/fixed_text.h"
#include "base/posix_io.h"
#include "base/shown_text.h"

namespace lexbrio {
namespace {

constexpr const char* kTryHelp = "Try 'lexbrio --help' for more information.\n";

// Builds a fresh command line holding just the problem, so options and operands read before the
// mistake are dropped.
CommandLine misuse(std::string problem) {
    return {CommandLine::Action::misuse, std::move(problem)};
}

enum class OptionId {
    help,
    version,
    force,
    dryRun,
    verbose,
    pcLetters,
    columns,
    header,
    noHeader,
    separator,
    recordSeparator,
    stripMarks,
    pluralsAsTheyStand,
    into,
    words,
    noteType,
};

// An option the command line knows: its names, what it is, and whether it takes a value and
// goes with import alone.
struct KnownOption {
    FixedText<24> longName;
    char shortName;  // 0: none
    OptionId id;
    // With a value, both --into=DIR and --into DIR are accepted; without one, --force=x is
    // refused.
    bool takesValue;
    bool importOnly;
};

// Both lookups search this table; the two flags are takesValue and importOnly, in that order. No
// option with a value has a short name, and the short-option loop relies on that: it passes an
// empty value for each letter.
constexpr KnownOption kOptions[] = {
    {"help", 'h', OptionId::help, false, false},
    {"version", 'V', OptionId::version, false, false},
    {"force", 'f', OptionId::force, false, true},
    {"dry-run", 'n', OptionId::dryRun, false, true},
    {"verbose", 0, OptionId::verbose, false, true},
    {"pc-letters", 0, OptionId::pcLetters, false, true},
    {"columns", 0, OptionId::columns, true, true},
    {"header", 0, OptionId::header, false, true},
    {"no-header", 0, OptionId::noHeader, false, true},
    {"separator", 0, OptionId::separator, true, true},
    {"record-separator", 0, OptionId::recordSeparator, true, true},
    {"strip-marks", 0, OptionId::stripMarks, false, true},
    {"plurals-as-they-stand", 0, OptionId::pluralsAsTheyStand, false, true},
    {"into", 0, OptionId::into, true, true},
    {"words", 0, OptionId::words, true, true},
    {"notetype", 0, OptionId::noteType, true, true},
};

// The pointer returned leads into the static table, so parseCommandLine can keep it after the
// search to remember the first import-only option.
const KnownOption* longOption(std::string_view name) {
    // Never abbreviated: a shortened name that is unique today would change meaning with the
    // next option added.
    for (const KnownOption& option : kOptions) {
        if (option.longName == name) {
            return &option;
        }
    }
    return nullptr;
}

const KnownOption* shortOption(char letter) {
    for (const KnownOption& option : kOptions) {
        // The test for 0 keeps a zero byte in an argument from matching the options that have no
        // short name.
        if (option.shortName != 0 && option.shortName == letter) {
            return &option;
        }
    }
    return nullptr;
}

// A word number from 1, as --words takes it.
std::optional<std::size_t> wordNumber(std::string_view digits) {
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars skips no blanks and takes no sign here. The end check refuses trailing text, so
    // 12a fails after 12 is read, and a number too large for size_t comes back as an error instead
    // of wrapping.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        number == 0) {
        return std::nullopt;
    }
    return number;
}

// "FROM-TO", FROM at most TO.
std::optional<WordRange> wordRange(std::string_view text) {
    // The first dash splits the text: 201-250 gives 201 and 250. In 1-2-3 the second part is 2-3,
    // which wordNumber refuses, and -5 fails on its empty first part.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto first = wordNumber(text.substr(0, dash));
    const auto last = wordNumber(text.substr(dash + 1));
    // Equal ends pass: 7-7 is the single word 7.
    if (!first || !last || *first > *last) {
        return std::nullopt;
    }
    return WordRange{*first, *last};
}

// Takes `option` with `value` into `command`; the problem, when the value is refused.
std::optional<std::string> takeOption(const KnownOption& option, std::string_view value,
                                      CommandLine& command) {
    // Values are stored as they come, so when an option is repeated the later value replaces the
    // earlier.
    ImportOptions& import = command.import;
    switch (option.id) {
        // parseCommandLine answers these two before it gets here; the cases keep the switch
        // covering each OptionId.
        case OptionId::help:
        case OptionId::version:
            break;
        case OptionId::force:
            import.force = true;
            break;
        case OptionId::dryRun:
            import.dryRun = true;
            break;
        case OptionId::verbose:
            import.verbose = true;
            break;
        case OptionId::pcLetters:
            import.deck.pcLetters = true;
            break;
        case OptionId::columns: {
            std::string error;
            import.deck.columns = parseColumnsChoice(value, error);
            if (!import.deck.columns) {
                return "--columns " + std::string(value) + ": " + error;
            }
            break;
        }
        // --header and --no-header write the same field, so the last one given decides.
        case OptionId::header:
            import.deck.headerRow = HeaderRow::present;
            break;
        case OptionId::noHeader:
            import.deck.headerRow = HeaderRow::absent;
            break;
        case OptionId::separator:
        case OptionId::recordSeparator: {
            // Both options share one check and differ in the field they fill, picked here by
            // reference; the message uses the option's own name to tell them apart.
            const bool rows = option.id == OptionId::recordSeparator;
            std::optional<char>& separator =
                rows ? import.deck.recordSeparator : import.deck.separator;
            separator = separatorNamed(value);
            if (!separator) {
                return "--" + std::string(option.longName) +
                       " takes one character, or tab, comma, semicolon, pipe, colon or space, "
                       "not '" +
                       std::string(value) + "'";
            }
            break;
        }
        case OptionId::stripMarks:
            import.deck.stripMarks = true;
            break;
        case OptionId::pluralsAsTheyStand:
            import.deck.pluralsAsTheyStand = true;
            break;
        case OptionId::into:
            // Reached with --into= or with an empty argument, such as a quoted shell variable that
            // is unset.
            if (value.empty()) {
                return std::string("--into takes a directory");
            }
            import.into = value;
            break;
        case OptionId::words:
            import.words = wordRange(value);
            if (!import.words) {
                return "--words takes FROM-TO, word numbers from 1 such as 201-250, not '" +
                       std::string(value) + "'";
            }
            break;
        case OptionId::noteType:
            if (value.empty()) {
                return std::string("--notetype takes the name of a package's note type");
            }
            import.noteType = std::string(value);
            break;
    }
    return std::nullopt;
}

// What the operands ask for: nothing, or a list command with the right number of files.
// `importOption` is the first option given that goes with import alone.
CommandLine listCommand(CommandLine command, const KnownOption* importOption) {
    // least and most count the operands after the command word itself is removed. The cast of -1
    // gives the largest size_t, so export and check have no upper limit.
    static constexpr struct {
        FixedText<8> name;
        CommandLine::Action action;
        std::size_t least;
        std::size_t most;
        FixedText<64> usage;
    } commands[] = {
        {"export", CommandLine::Action::exportList, 1, static_cast<std::size_t>(-1),
         "export takes one or more list files"},
        {"import", CommandLine::Action::importList, 1, 2,
         "import takes a file to read and, if wanted, the list's name"},
        {"check", CommandLine::Action::checkLists, 1, static_cast<std::size_t>(-1),
         "check takes one or more list files"},
    };
    const auto onlyImport = [&] {
        return misuse("--" + std::string(importOption->longName) + " goes with import only");
    };
    std::vector<std::string>& operands = command.operands;
    if (operands.empty()) {
        // Without operands an import option is misuse, while no arguments at all, or just --, give
        // the default command line.
        return importOption != nullptr ? onlyImport() : CommandLine{};
    }
    for (const auto& known : commands) {
        if (operands.front() != known.name.view()) {
            continue;
        }
        // From here operands holds just what follows the command, so import deck.txt Spanish
        // counts 2.
        operands.erase(operands.begin());
        // Must come before operands[0] is read below, which needs an operand left. It also decides
        // which problem is reported: export --force without a file is told about the missing file,
        // not the option.
        if (operands.size() < known.least || operands.size() > known.most) {
            return misuse(std::string(known.usage));
        }
        if (importOption != nullptr && known.action != CommandLine::Action::importList) {
            return onlyImport();
        }
        // Standard input has no file name to take the list's name from; import - Spanish passes
        // with its 2 operands.
        if (known.action == CommandLine::Action::importList && operands[0] == "-" &&
            operands.size() == 1) {
            return misuse("import from standard input (-) takes the list's NAME too");
        }
        command.action = known.action;
        return command;
    }
    // Command words are compared whole, so exp is unexpected rather than short for export.
    return misuse("unexpected argument '" + operands.front() + "'");
}

}  // namespace

// Reads left to right and stops at the first argument that settles the answer, so --help --bogus
// prints the help while --bogus --help is a usage error. Options and operands may be mixed: import
// deck.txt -n means the same as import -n deck.txt.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLine command;
    const KnownOption* importOption = nullptr;
    // Takes one option, as its user named it; a command line that is answered at once, or the
    // problem, when it ends the reading.
    const auto take = [&](const KnownOption& option,
                          std::string_view value) -> std::optional<CommandLine> {
        // Returned as a new command line that skips listCommand, so a missing file or a stray
        // import option cannot get in the way of the help.
        if (option.id == OptionId::help) {
            return CommandLine{CommandLine::Action::help};
        }
        if (option.id == OptionId::version) {
            return CommandLine{CommandLine::Action::version};
        }
        if (option.importOnly && importOption == nullptr) {
            importOption = &option;
        }
        if (const auto problem = takeOption(option, value, command)) {
            return misuse(*problem);
        }
        return std::nullopt;
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A lone - counts as an operand, since import reads it as standard input, and so does an
        // empty argument. After -- the rest are operands, which lets a file name begin with a
        // dash.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            command.operands.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument[1] == '-') {
            const std::size_t equals = argument.find('=');
            // In --into=DIR equals is 6, and the count of 4 gives into. Without an equals sign it
            // is npos, and substr cuts the huge count at the end of the text.
            const std::string_view name = argument.substr(2, equals - 2);
            const KnownOption* option = longOption(name);
            if (option == nullptr) {
                return misuse("unknown option '" + std::string(argument) + "'");
            }
            std::string_view value;
            if (equals != std::string_view::npos) {
                if (!option->takesValue) {
                    return misuse("option '--" + std::string(name) + "' takes no value");
                }
                // The split is at the first equals sign, so --separator== has the value =.
                value = argument.substr(equals + 1);
            } else if (option->takesValue) {
                if (i + 1 == arguments.size()) {
                    return misuse("option '--" + std::string(name) + "' needs a value");
                }
                // The next argument is the value whatever it looks like, so --into -f names a
                // directory -f; moving i on keeps it from being read again as an option.
                value = arguments[++i];
            }
            if (auto ended = take(*option, value)) {
                return std::move(*ended);
            }
            continue;
        }
        // A group of short options, such as -nf; none of them takes a value.
        for (const char letter : argument.substr(1)) {
            // Letters are taken one by one: -nf sets dryRun and then force, and -nx fails on x.
            const KnownOption* option = shortOption(letter);
            if (option == nullptr) {
                return misuse(std::string("unknown option '-") + letter + "'");
            }
            if (auto ended = take(*option, {})) {
                return std::move(*ended);
            }
        }
    }
    return listCommand(std::move(command), importOption);
}

CommandLine parseCommandLine(int argc, const char* const argv[]) {
    std::vector<std::string_view> arguments;
    // Starts at 1 to pass over the program's name. The views point into argv, which must last
    // through the parsing; operands are copied into strings.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return parseCommandLine(arguments);
}

// Written by hand rather than built from kOptions, so an option added or changed there needs its
// line here too. The text ends in a newline, which versionText leaves to its caller.
std::string usageText() {
    return "Usage: lexbrio [OPTION]\n"
           "  or:  lexbrio export NAME.DAT...\n"
           "  or:  lexbrio import [OPTION]... FILE [NAME]\n"
           "  or:  lexbrio check FILE...\n"
           "Lexbrio is a vocabulary drill for a colour text terminal. You type in word\n"
           "lists, each English word with its foreign word and plural, review them page by\n"
           "page and test yourself on them. It works on the .DAT list files of the current\n"
           "directory.\n"
           "Without a command it takes over the terminal, which must be at least 80x25.\n"
           "\n"
           "  export  write lists to standard output as one deck for flashcard programs\n"
           "          (UTF-8, tab-separated, with Anki's header lines)\n"
           "  import  make NAME.DAT (and NAME-2.DAT... past 50 words) from a deck of a\n"
           "          flashcard program, a spreadsheet or a notes program, an Anki\n"
           "          package or a KDE vocabulary document; NAME defaults to FILE's\n"
           "          name; FILE - is standard input\n"
           "  check   load each list file as Load would and say what it holds\n"
           "\n"
           "Import options:\n"
           "      --columns E,F[,P]  the English, foreign and plural columns, by number\n"
           "                         from 1 or by name; P - or left out: no plural\n"
           "      --header           the first row names the columns\n"
           "      --no-header        the first row holds a word\n"
           "      --separator SEP    one character, or tab, comma, semicolon, pipe, colon\n"
           "                         or space\n"
           "      --record-separator SEP  rows end at SEP rather than at line ends\n"
           "      --strip-marks      leave gender and number marks, (f), out of the texts\n"
           "      --plurals-as-they-stand  keep plural endings such as -n as written\n"
           "  -n, --dry-run          print the plan and the first words; write nothing\n"
           "      --verbose          a line for every change to a text\n"
           "      --pc-letters       only the PC's letters, the nearest form for the\n"
           "                         others: lists the classic program reads\n"
           "  -f, --force            replace list files that exist\n"
           "      --into DIR         make the lists in DIR, made if missing\n"
           "      --words FROM-TO    only these words (201-250 make NAME-5.DAT)\n"
           "      --notetype NAME    only the notes of this note type of a package\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "  -V, --version  print the version and exit\n"
           "\n"
           "Exit status: 0 when all went well (import: lists were written, words left\n"
           "out or not, or a dry run found nothing in the way), 1 when a command failed\n"
           "(import: no list was written, or the message names what was left for the\n"
           "next run to finish), 2 for a usage error.\n"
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
            // whole usage would push the mistake off a small terminal. The problem may quote an
            // argument, which may hold any byte.
            return {2, {}, "lexbrio: " + shownText(command.problem) + '\n' + kTryHelp};
        // These commands are not carried out here and get a default result. Naming them, with no
        // default label, lets a compiler warn when a new action is left out of the switch.
        case CommandLine::Action::run:
        case CommandLine::Action::exportList:
        case CommandLine::Action::importList:
        case CommandLine::Action::checkLists:
            break;
    }
    return {};
}

// Standard output goes first. When that fails, the result's own messages are still written,
// followed by one about the failure, and the status is 1 whatever the result held, so a script
// does not take a cut-off deck for a whole one.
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
