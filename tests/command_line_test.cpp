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

struct ParseCase {
    const char* label;
    std::vector<std::string_view> arguments;
    Action action;
    std::string problem;
};

// The arguments as typed, for the test's name in listings and failures.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << "lexbrio";
    for (const std::string_view argument : c.arguments) {
        *out << " '" << argument << "'";
    }
}

class ParseCommandLine : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLine, GivesTheActionAndTheProblem) {
    const ParseCase& c = GetParam();
    const CommandLine command = parseCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.problem, c.problem);
}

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
        ParseCase{"LongWithValue", {"--help=all"}, Action::misuse, "unknown option '--help=all'"},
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
// --force with import only.
TEST(ParseCommandLine, ListCommandsTakeTheirFiles) {
    const struct {
        std::vector<std::string_view> arguments;
        Action action;
        std::vector<std::string> operands;
        bool force;
        std::string problem;
    } cases[] = {
        {{"export", "A.DAT"}, Action::exportList, {"A.DAT"}, false, ""},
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
        {{"export"}, Action::misuse, {}, false, "export takes one list file"},
        {{"export", "A.DAT", "B.DAT"}, Action::misuse, {}, false, "export takes one list file"},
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
        std::string typed = "lexbrio";
        for (const std::string_view argument : c.arguments) {
            typed += ' ';
            typed += argument;
        }
        SCOPED_TRACE(typed);
        const CommandLine command = parseCommandLine(c.arguments);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.problem, c.problem);
        EXPECT_EQ(command.operands, c.operands);
        EXPECT_EQ(command.force, c.force);
    }
}

TEST(ParseCommandLine, SkipsTheProgramNameInArgv) {
    const char* const helpArgv[] = {"lexbrio", "--help", nullptr};
    EXPECT_EQ(parseCommandLine(2, helpArgv).action, Action::help);
    // A program name that looks like an option is still only the name.
    const char* const nameOnly[] = {"--version", nullptr};
    EXPECT_EQ(parseCommandLine(1, nameOnly).action, Action::run);
}

using Answer = lexbrio::CommandResult;

Answer answer(const CommandLine& command) {
    return answerCommandLine(command);
}

TEST(AnswerCommandLine, HelpPrintsTheUsageToStandardOutput) {
    const Answer a = answer({Action::help});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, usageText());
    EXPECT_EQ(a.err, "");
}

TEST(AnswerCommandLine, VersionPrintsNameAndProjectVersion) {
    const Answer a = answer({Action::version});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, "lexbrio " + std::string(lexbrio::kVersion) + "\n");
    EXPECT_EQ(a.err, "");
}

TEST(AnswerCommandLine, MisusePrintsTheProblemAndWhereHelpIsToStandardErrorWithStatusTwo) {
    const Answer a = answer({Action::misuse, "unknown option '-x'"});
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.err, "lexbrio: unknown option '-x'\nTry 'lexbrio --help' for more information.\n");
}

// What a pipe holds once its writing end is closed.
std::string drained(int fds[2]) {
    ::close(fds[1]);
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    return text;
}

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
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    EXPECT_EQ(lexbrio::deliver({0, "lexbrio 1.1.0\n", ""}, full, err[1]), 1);
    ::close(full);
    EXPECT_EQ(drained(err), "lexbrio: cannot write to standard output\n");
}

TEST(UsageText, NamesTheFilesTheOptionsAndTheManualInLinesThatFitTheTerminal) {
    const std::string usage = usageText();
    EXPECT_EQ(usage.rfind("Usage: lexbrio [OPTION]\n", 0), 0u) << usage;
    for (const char* part :
         {".DAT list files of the current", "-h, --help", "-V, --version", "\nSee lexbrio(1).\n"}) {
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    }
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 79u) << line;
    }
}

}  // namespace
