/*
 * Tests the path from typed arguments to printed text and exit status. Tables of argument lists go
 * through parseCommandLine, and each row's expected action, problem text and options are compared
 * with the CommandLine that comes back. Other tests hand a CommandLine to answerCommandLine and
 * compare the status and the two output texts as strings. The deliver tests then write such a
 * result to real descriptors, pipes or /dev/full, and check what arrived. The tests share no
 * state, so they can run in any order.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/version.h"

using lexbrio::answerCommandLine;
using lexbrio::CommandLine;
using lexbrio::parseCommandLine;
using lexbrio::usageText;
using Action = lexbrio::CommandLine::Action;

namespace {

// The arguments as typed, for a failure's trace.
std::string typedLine(const std::vector<std::string_view>& arguments) {
    // Nothing is quoted here, so an empty argument shows only as a second space. The text is for
    // reading in a trace, not for parsing again.
    std::string typed = "lexbrio";
    for (const std::string_view argument : arguments) {
        typed += ' ';
        typed += argument;
    }
    return typed;
}

// One row of the parameterized table. The label becomes the end of the test's name, so it must be
// unique in the table and hold only letters, digits and underscores, as GoogleTest requires. The
// argument views point at string literals and so stay valid however often GoogleTest copies the
// row.
struct ParseCase {
    const char* label;
    std::vector<std::string_view> arguments;
    Action action;
    std::string problem;
};

// The arguments as typed, for the test's name in listings and failures.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << "lexbrio";
    // The quotes make an empty argument visible as ''. GoogleTest finds PrintTo by
    // argument-dependent lookup, so it has to stay in the namespace of ParseCase.
    for (const std::string_view argument : c.arguments) {
        *out << " '" << argument << "'";
    }
}

// The instantiated suite is called Arguments/ParseCommandLine, so it does not clash with the plain
// TEST cases below that use ParseCommandLine as their suite name. A filter of ParseCommandLine.*
// runs only those plain ones.
class ParseCommandLine : public testing::TestWithParam<ParseCase> {};

// The problem is compared in rows that succeed too, where it must be empty.
TEST_P(ParseCommandLine, GivesTheActionAndTheProblem) {
    const ParseCase& c = GetParam();
    const CommandLine command = parseCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.problem, c.problem);
}

// The lambda at the end names each test by its label instead of its index, so adding a row renames
// no other test. Grouped short options are read letter by letter: -Vh is already decided at V, and
// -xh is reported as '-x', the letter and not the whole group.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseCommandLine,
    testing::Values(
        ParseCase{"Nothing", {}, Action::run, ""},
        ParseCase{"OnlyTheEndOfOptions", {"--"}, Action::run, ""},
        ParseCase{"Help", {"--help"}, Action::help, ""},
        ParseCase{"ShortHelp", {"-h"}, Action::help, ""},
        ParseCase{"Version", {"--version"}, Action::version, ""},
        ParseCase{"ShortVersion", {"-V"}, Action::version, ""},
        ParseCase{"UnknownShort", {"-x"}, Action::misuse, "unknown option '-x'"},
        ParseCase{"LowerCaseV", {"-v"}, Action::misuse, "unknown option '-v'"},
        ParseCase{"UnknownLong", {"--list"}, Action::misuse, "unknown option '--list'"},
        ParseCase{
            "LongWithValue", {"--help=all"}, Action::misuse, "option '--help' takes no value"},
        ParseCase{"NoAbbreviation", {"--vers"}, Action::misuse, "unknown option '--vers'"},
        ParseCase{"Operand", {"words.DAT"}, Action::misuse, "unexpected argument 'words.DAT'"},
        ParseCase{"Dash", {"-"}, Action::misuse, "unexpected argument '-'"},
        ParseCase{"EmptyArgument", {""}, Action::misuse, "unexpected argument ''"},
        ParseCase{"FirstOfTwoOperands", {"a", "b"}, Action::misuse, "unexpected argument 'a'"},
        ParseCase{
            "OptionAfterTheEnd", {"--", "--help"}, Action::misuse, "unexpected argument '--help'"},
        // As getopt_long: the options are read before the operands are judged, in order.
        ParseCase{"HelpAfterAnOperand", {"words.DAT", "--help"}, Action::help, ""},
        ParseCase{"FirstOptionDecides", {"--version", "--help"}, Action::version, ""},
        ParseCase{"HelpBeforeUnknown", {"-h", "-x"}, Action::help, ""},
        ParseCase{
            "UnknownBeforeHelp", {"--bogus", "--help"}, Action::misuse, "unknown option '--bogus'"},
        ParseCase{"GroupFirstLetterDecides", {"-Vh"}, Action::version, ""},
        ParseCase{"GroupUnknownFirst", {"-xh"}, Action::misuse, "unknown option '-x'"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// The list commands: the command's name first among the operands, the right number of files,
// --force with import only, options before or after the operands.
TEST(ParseCommandLine, ListCommandsTakeTheirFiles) {
    // Rows that end in misuse or help expect no operands and no force, even where the arguments
    // carry them: check --force A.DAT gives an empty operand list and false. A lone - counts as an
    // operand, and because it has no file name to go by, import then needs the list's name as
    // well. After --, a file such as -odd.DAT is taken as an operand despite its dash.
    const struct {
        std::vector<std::string_view> arguments;
        Action action;
        std::vector<std::string> operands;
        bool force;
        std::string problem;
    } cases[] = {
        {{"export", "A.DAT"}, Action::exportList, {"A.DAT"}, false, ""},
        {{"export", "A.DAT", "A-2.DAT"}, Action::exportList, {"A.DAT", "A-2.DAT"}, false, ""},
        {{"import", "w.tsv", "W", "-f"}, Action::importList, {"w.tsv", "W"}, true, ""},
        {{"import", "-", "W"}, Action::importList, {"-", "W"}, false, ""},
        {{"import", "-"},
         Action::misuse,
         {},
         false,
         "import from standard input (-) takes the list's NAME too"},
        {{"import", "w.tsv"}, Action::importList, {"w.tsv"}, false, ""},
        {{"import", "w.tsv", "WORDS"}, Action::importList, {"w.tsv", "WORDS"}, false, ""},
        {{"import", "--force", "w.tsv"}, Action::importList, {"w.tsv"}, true, ""},
        {{"-f", "import", "w.tsv", "W"}, Action::importList, {"w.tsv", "W"}, true, ""},
        {{"check", "A.DAT", "B.DAT", "C.DAT"},
         Action::checkLists,
         {"A.DAT", "B.DAT", "C.DAT"},
         false,
         ""},
        {{"check", "--", "-odd.DAT"}, Action::checkLists, {"-odd.DAT"}, false, ""},
        {{"export"}, Action::misuse, {}, false, "export takes one or more list files"},
        {{"import"},
         Action::misuse,
         {},
         false,
         "import takes a file to read and, if wanted, the list's name"},
        {{"import", "a", "b", "c"},
         Action::misuse,
         {},
         false,
         "import takes a file to read and, if wanted, the list's name"},
        {{"check"}, Action::misuse, {}, false, "check takes one or more list files"},
        {{"check", "--force", "A.DAT"}, Action::misuse, {}, false, "--force goes with import only"},
        {{"--force"}, Action::misuse, {}, false, "--force goes with import only"},
        {{"Export", "A.DAT"}, Action::misuse, {}, false, "unexpected argument 'Export'"},
        {{"export", "A.DAT", "--help"}, Action::help, {}, false, ""},
    };
    for (const auto& c : cases) {
        // The trace lasts for one turn of the loop, so a failure names just the row it came from.
        // The checks are EXPECT, and a failing row does not hide the later ones.
        SCOPED_TRACE(typedLine(c.arguments));
        const CommandLine command = parseCommandLine(c.arguments);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.problem, c.problem);
        EXPECT_EQ(command.operands, c.operands);
        EXPECT_EQ(command.import.force, c.force);
    }
}

// A column choice as "E|F|P": each column's number or name, "-" for none.
std::string choiceText(const std::optional<lexbrio::ColumnsChoice>& choice) {
    // No choice gives the empty text, which cannot be confused with a choice, since that always
    // holds two bars.
    if (!choice) {
        return "";
    }
    // Columns are counted from 1, so a number of 0 means the column was given by name. From 2,1
    // comes "2|1|-", and from word_en,word_de,- comes "word_en|word_de|-": a plural left out and
    // one given as - read the same.
    const auto ref = [](const lexbrio::ColumnRef& column) {
        return column.number > 0 ? std::to_string(column.number) : column.name;
    };
    return ref(choice->english) + "|" + ref(choice->foreign) + "|" +
           (choice->plural ? ref(*choice->plural) : "-");
}

// import's options, in either form of a long option's value and on either side of the
// operands; the last of two that say the opposite wins, as with getopt_long.
TEST(ParseCommandLine, ImportOptionsTakeTheirValues) {
    using lexbrio::HeaderRow;
    // Plain fields, not an ImportOptions: g++ 12 warns falsely of its optionals in a table.
    const struct {
        // The rows use designated initializers, which must follow the order of these fields. A
        // field that a row leaves out keeps the default here and is still compared, so the first
        // row, with a file alone, checks the defaults of import.
        std::vector<std::string_view> arguments;
        std::vector<std::string> operands;
        std::string columns{};  // as choiceText gives it
        char separator = 0;     // none given
        // Stays automatic until --header or --no-header is given. The row with --no-header and
        // then --header expects present, because the later one wins.
        HeaderRow header = HeaderRow::automatic;
        bool force = false;
        bool dryRun = false;
        bool verbose = false;
        std::string into{};
        std::string words{};  // "FROM-TO", or empty
    } cases[] = {
        {.arguments = {"import", "w.csv"}, .operands = {"w.csv"}},
        {.arguments = {"import", "--columns", "2,1", "w.csv", "--separator=semicolon", "W"},
         .operands = {"w.csv", "W"},
         .columns = "2|1|-",
         .separator = ';'},
        {.arguments = {"--columns=word_en,word_de,-", "import", "--no-header", "w.csv"},
         .operands = {"w.csv"},
         .columns = "word_en|word_de|-",
         .header = HeaderRow::absent},
        {.arguments = {"import", "w.csv", "--no-header", "--header", "-nf", "--verbose"},
         .operands = {"w.csv"},
         .header = HeaderRow::present,
         .force = true,
         .dryRun = true,
         .verbose = true},
        {.arguments = {"import", "--into", "lists", "--words=201-250", "w.csv", "--dry-run",
                       "--columns=1,2,3"},
         .operands = {"w.csv"},
         .columns = "1|2|3",
         .dryRun = true,
         .into = "lists",
         .words = "201-250"},
        // A value is the next argument whatever it looks like, as getopt_long takes it.
        {.arguments = {"import", "--into", "-n", "w.csv"}, .operands = {"w.csv"}, .into = "-n"},
        {.arguments = {"import", "--separator", "tab", "--", "-w.csv"},
         .operands = {"-w.csv"},
         .separator = '\t'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(typedLine(c.arguments));
        const CommandLine command = parseCommandLine(c.arguments);
        // The fields below mean something only for an accepted import, so a refused row ends the
        // test here and shows the parser's problem as the reason.
        ASSERT_EQ(command.action, Action::importList) << command.problem;
        EXPECT_EQ(command.operands, c.operands);
        const lexbrio::ImportOptions& got = command.import;
        EXPECT_EQ(choiceText(got.deck.columns), c.columns);
        // An absent separator reads as 0, the table's mark for none, so a row that gives no
        // --separator also checks that none was set.
        EXPECT_EQ(got.deck.separator.value_or(0), c.separator);
        EXPECT_EQ(got.deck.headerRow, c.header);
        EXPECT_EQ(got.force, c.force);
        EXPECT_EQ(got.dryRun, c.dryRun);
        EXPECT_EQ(got.verbose, c.verbose);
        EXPECT_EQ(got.into, c.into);
        // The range is put back into its typed form, so one comparison covers both ends and also
        // the absence of a range, which gives the empty text.
        EXPECT_EQ(got.words
                      ? std::to_string(got.words->first) + "-" + std::to_string(got.words->last)
                      : "",
                  c.words);
    }
}

// A value that is missing or refused, and an import option with another command, are usage
// errors, told in one line; the first problem in order decides, and --help before it wins.
TEST(ParseCommandLine, ImportOptionProblemsAreUsageErrors) {
    // The order of the arguments matters in these rows. With --words 9-1 before --help the bad
    // range is reported, and with --help first the help is given. An option that belongs to import
    // is judged later, once the options are read: check A.DAT -n --version still gives the
    // version. A short option is reported by its long name, -n as --dry-run.
    const struct {
        std::vector<std::string_view> arguments;
        Action action;
        std::string problem;
    } cases[] = {
        {{"import", "w.csv", "--columns"}, Action::misuse, "option '--columns' needs a value"},
        {{"import", "w.csv", "--force=yes"}, Action::misuse, "option '--force' takes no value"},
        {{"import", "w.csv", "--columns", "1"},
         Action::misuse,
         "--columns 1: give two or three columns, English, foreign and plural: E,F[,P]"},
        {{"import", "w.csv", "--columns=0,1"},
         Action::misuse,
         "--columns 0,1: columns are counted from 1: \"0\""},
        {{"import", "w.csv", "--separator", "tilde"},
         Action::misuse,
         "--separator takes one character, or tab, comma, semicolon, pipe, colon or space, not "
         "'tilde'"},
        {{"import", "w.csv", "--into="}, Action::misuse, "--into takes a directory"},
        {{"import", "w.csv", "--words", "250-201"},
         Action::misuse,
         "--words takes FROM-TO, word numbers from 1 such as 201-250, not '250-201'"},
        {{"import", "w.csv", "--words", "0-50"},
         Action::misuse,
         "--words takes FROM-TO, word numbers from 1 such as 201-250, not '0-50'"},
        {{"import", "w.csv", "--words", "201"},
         Action::misuse,
         "--words takes FROM-TO, word numbers from 1 such as 201-250, not '201'"},
        {{"import", "w.csv", "--words", "1-2x"},
         Action::misuse,
         "--words takes FROM-TO, word numbers from 1 such as 201-250, not '1-2x'"},
        {{"import", "w.csv", "-nx"}, Action::misuse, "unknown option '-x'"},
        {{"import", "w.csv", "--dry"}, Action::misuse, "unknown option '--dry'"},
        {{"export", "A.DAT", "-n"}, Action::misuse, "--dry-run goes with import only"},
        {{"check", "A.DAT", "--pc-letters"}, Action::misuse, "--pc-letters goes with import only"},
        {{"check", "A.DAT", "--into", "d"}, Action::misuse, "--into goes with import only"},
        {{"--words", "1-2"}, Action::misuse, "--words goes with import only"},
        {{"import", "w.csv", "--words", "9-1", "--help"},
         Action::misuse,
         "--words takes FROM-TO, word numbers from 1 such as 201-250, not '9-1'"},
        {{"import", "w.csv", "--help", "--words", "9-1"}, Action::help, ""},
        {{"check", "A.DAT", "-n", "--version"}, Action::version, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(typedLine(c.arguments));
        const CommandLine command = parseCommandLine(c.arguments);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.problem, c.problem);
    }
}

TEST(ParseCommandLine, SkipsTheProgramNameInArgv) {
    // The count includes the program name but not the closing null pointer, so two entries here
    // leave one argument to parse.
    const char* const helpArgv[] = {"lexbrio", "--help", nullptr};
    EXPECT_EQ(parseCommandLine(2, helpArgv).action, Action::help);
    // A program name that looks like an option is still only the name.
    const char* const nameOnly[] = {"--version", nullptr};
    // With the name skipped nothing is left, which means run, the same as an empty argument list.
    EXPECT_EQ(parseCommandLine(1, nameOnly).action, Action::run);
}

using Answer = lexbrio::CommandResult;

// The callers' braces build the CommandLine from an action and, for misuse, the problem, in that
// order.
Answer answer(const CommandLine& command) {
    return answerCommandLine(command);
}

// Compared with usageText itself, so a change of wording does not touch this test; the text's
// content is checked by the UsageText test at the end.
TEST(AnswerCommandLine, HelpPrintsTheUsageToStandardOutput) {
    const Answer a = answer({Action::help});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, usageText());
    EXPECT_EQ(a.err, "");
}

// The expected text is built from kVersion, so a new version number needs no change here.
TEST(AnswerCommandLine, VersionPrintsNameAndProjectVersion) {
    const Answer a = answer({Action::version});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, "lexbrio " + std::string(lexbrio::kVersion) + "\n");
    EXPECT_EQ(a.err, "");
}

TEST(AnswerCommandLine, MisusePrintsTheProblemAndWhereHelpIsToStandardErrorWithStatusTwo) {
    // The problem carries neither the program's name nor a newline. The answer adds the "lexbrio:
    // " in front and the line that points to --help.
    const Answer a = answer({Action::misuse, "unknown option '-x'"});
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.err, "lexbrio: unknown option '-x'\nTry 'lexbrio --help' for more information.\n");
}

// An argument quoted in the problem reaches the terminal with its control bytes as "?".
TEST(AnswerCommandLine, AQuotedArgumentCannotCommandTheTerminal) {
    // Escape followed by ]0; would set a terminal's title, up to the BEL byte that ends it. Each
    // of the two control bytes becomes one "?", and the printable characters between them stay.
    // The operand x goes unmentioned because the unknown option is reported first.
    const Answer a = answer(parseCommandLine({"--\x1b]0;title\x07", "x"}));
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.err,
              "lexbrio: unknown option '--?]0;title?'\nTry 'lexbrio --help' for more "
              "information.\n");
}

// What a pipe holds once its writing end is closed.
std::string drained(int fds[2]) {
    ::close(fds[1]);
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    // The read gives 0 only when the pipe is empty and no writing end is open, which is why that
    // end is closed first; otherwise this loop would wait forever. A failed read gives -1 and ends
    // the loop too. Both ends are closed afterwards, so a pipe can be drained only once.
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    return text;
}

// Two separate pipes show a text that went to the wrong output. Nothing reads them until deliver
// has returned, so the texts must stay small enough for a pipe's buffer, or the write would block.
TEST(Deliver, WritesBothTextsAndGivesTheStatus) {
    int out[2];
    int err[2];
    ASSERT_EQ(::pipe(out), 0);
    ASSERT_EQ(::pipe(err), 0);
    EXPECT_EQ(lexbrio::deliver({2, "to out\n", "to err\n"}, out[1], err[1]), 2);
    EXPECT_EQ(drained(out), "to out\n");
    EXPECT_EQ(drained(err), "to err\n");
}

// A full disk or a closed pipe must not pass for a printed answer.
TEST(Deliver, AnOutputThatCannotBeWrittenGivesStatusOne) {
    // On Linux this device opens normally and then refuses each write as if the disk were full, so
    // the failure comes from the write and not from the open.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    // The status of 0 handed in must come back as 1. The message on the error pipe is deliver's
    // own, since the result's error text is empty. The version in the sample text is arbitrary and
    // need not follow kVersion.
    EXPECT_EQ(lexbrio::deliver({0, "lexbrio 1.1.0\n", ""}, full, err[1]), 1);
    ::close(full);
    EXPECT_EQ(drained(err), "lexbrio: cannot write to standard output\n");
}

TEST(CommandLine, PcLettersAsksImportForListsTheClassicProgramReads) {
    // Without the option the flag must be off, so the check below cannot pass merely because it is
    // on by default.
    EXPECT_FALSE(parseCommandLine({"import", "w.csv"}).import.deck.pcLetters);
    const CommandLine command = parseCommandLine({"import", "--pc-letters", "w.csv"});
    ASSERT_EQ(command.action, Action::importList) << command.problem;
    EXPECT_TRUE(command.import.deck.pcLetters);
    // The option takes no value, so the file after it must remain an operand.
    EXPECT_EQ(command.operands, std::vector<std::string>{"w.csv"});
}

TEST(UsageText, NamesTheFilesEveryOptionTheStatusesAndTheManualInLinesThatFitTheTerminal) {
    const std::string usage = usageText();
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // text begins.
    EXPECT_EQ(usage.rfind("Usage: lexbrio [OPTION]\n", 0), 0u) << usage;
    for (const char* part :
         {".DAT list files of the current", "-h, --help", "-V, --version", "\nSee lexbrio(1).\n",
          "import [OPTION]... FILE [NAME]", "--columns E,F[,P]", "--header", "--no-header",
          "--separator SEP", "-n, --dry-run", "--verbose", "--pc-letters", "-f, --force",
          "--into DIR", "--words FROM-TO", "Exit status: 0", "1 when", "2 for a usage error"}) {
        // Each part is looked for on its own, so the order of the options in the usage is free.
        // The part is printed on failure to tell which one is gone.
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    }
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
        // A limit of 79 keeps the last column of an 80-column terminal free. The size counts
        // bytes, so a character outside ASCII would count more than once.
        EXPECT_LE(line.size(), 79u) << line;
    }
}

}  // namespace
