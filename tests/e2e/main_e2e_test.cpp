// What the built program's main does around the screen: the options it answers without a
// terminal, and an error that ends the run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/version.h"
#include "support/files.h"
#include "support/headless.h"
#include "tmux_terminal.h"

extern char** environ;

// Whether this build, and so the program, has the sanitizers (they come together).
#if defined(__SANITIZE_ADDRESS__)
#define LEXBRIO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEXBRIO_SANITIZED 1
#endif
#endif

namespace lexbrio::e2e {
namespace {

struct Outcome {
    int status = -1;  // as the shell's $?
    std::string out;
    std::string err;
};

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs the built program with `arguments`, standard input from `inPath` (/dev/null when
// empty: no terminal anywhere), standard output to `outPath` (a file of a scratch directory
// when empty), in directory `workDir` (that scratch directory when empty).
Outcome runProgram(const std::vector<std::string>& arguments, const std::string& outPath = {},
                   const std::string& workDir = {}, const std::string& inPath = {}) {
    const std::filesystem::path caller = std::filesystem::current_path();
    const lexbrio::testing::ScratchDirectory dir;
    const std::string outFile = outPath.empty() ? (dir.path() / "out").string() : outPath;
    const std::string errFile = (dir.path() / "err").string();
    std::vector<std::string> words = {LEXBRIO_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string input = inPath.empty() ? std::string("/dev/null") : inPath;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    if (!workDir.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, (caller / workDir).c_str());
    }
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Outcome run;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return run;
    }
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);
    run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
    if (outPath.empty()) {
        run.out = contents(outFile);
    }
    run.err = contents(errFile);
    return run;
}

bool startsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

struct AnswerCase {
    const char* label;
    std::vector<std::string> arguments;
    int status;
    std::string outStart;  // the start of standard output, or "" for none at all
    std::string errStart;  // the problem's line on standard error, or "" for none at all
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << "lexbrio";
    for (const std::string& argument : c.arguments) {
        *out << ' ' << argument;
    }
}

class AnsweredWithoutATerminal : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnsweredWithoutATerminal, PrintsItsAnswerAndExits) {
    const AnswerCase& c = GetParam();
    const Outcome run = runProgram(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.outStart.empty()) {
        EXPECT_EQ(run.out, "");
    } else {
        EXPECT_TRUE(startsWith(run.out, c.outStart)) << run.out;
    }
    if (c.errStart.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        // The problem, then one line that points to the help, not the whole usage.
        EXPECT_EQ(run.err, c.errStart + "Try 'lexbrio --help' for more information.\n");
    }
    // Never the terminal check: these need no terminal.
    EXPECT_EQ(run.err.find("needs a terminal"), std::string::npos) << run.err;
}

const std::string kUsageStart = "Usage: lexbrio [OPTION]\n";
const std::string kVersionLine = "lexbrio " + std::string(kVersion) + "\n";

INSTANTIATE_TEST_SUITE_P(
    Options, AnsweredWithoutATerminal,
    ::testing::Values(
        AnswerCase{"Help", {"--help"}, 0, kUsageStart, ""},
        AnswerCase{"ShortHelp", {"-h"}, 0, kUsageStart, ""},
        AnswerCase{"Version", {"--version"}, 0, kVersionLine, ""},
        AnswerCase{"ShortVersion", {"-V"}, 0, kVersionLine, ""},
        AnswerCase{"UnknownOption", {"-x"}, 2, "", "lexbrio: unknown option '-x'\n"},
        AnswerCase{"UnknownLongOption", {"--quiet"}, 2, "", "lexbrio: unknown option '--quiet'\n"},
        AnswerCase{
            "AFileName", {"WORDS.DAT"}, 2, "", "lexbrio: unexpected argument 'WORDS.DAT'\n"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(AnsweredWithoutATerminal, VersionIsTheWholeOutput) {
    EXPECT_EQ(runProgram({"--version"}).out, kVersionLine);
}

TEST(AnsweredWithoutATerminal, AFullDiskIsAnErrorNotAnAnswer) {
    const Outcome run = runProgram({"--help"}, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lexbrio: cannot write to standard output\n");
}

// The list commands need no terminal either: export, then import of what it wrote, then check
// of the list made, through the built program.
TEST(ListCommandsWithoutATerminal, ExportImportAndCheck) {
    const lexbrio::testing::ScratchDirectory dir;
    const std::string animals = LEXBRIO_FIXTURES "/list_files/ANIMALS.DAT";
    const Outcome exported = runProgram({"export", animals});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_TRUE(startsWith(exported.out, "#separator:tab\n#html:false\n")) << exported.out;
    std::ofstream(dir.path() / "animals.tsv") << exported.out;

    const std::string again = (dir.path() / "AGAIN").string();
    const Outcome imported = runProgram({"import", (dir.path() / "animals.tsv").string(), again});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(contents(again + ".DAT"), contents(animals));

    const Outcome checked = runProgram({"check", again + ".DAT", again + "-NONE.DAT"});
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.out, again + ".DAT: 2 words, title \"Animals\"\n" + again +
                               "-NONE.DAT: No such file or directory\n");
    EXPECT_EQ(checked.err, "");
}

// import as it is typed: options after the operands, a dry run, standard input, a FIFO by
// name, a usage error, a file whose name holds an escape sequence (refused as the lists' name,
// taken with NAME given).
TEST(ListCommandsWithoutATerminal, ImportAsTyped) {
    const lexbrio::testing::ScratchDirectory dir;
    const std::string work = dir.path().string();
    std::ofstream(dir.path() / "w.csv") << "English,Foreign\ndog,chien\ncat,chat\n";

    const Outcome dry = runProgram({"import", "w.csv", "W", "--dry-run"}, {}, work);
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_TRUE(startsWith(dry.out, "Import of w.csv (UTF-8):\n  separator:  comma")) << dry.out;
    EXPECT_NE(dry.out.find("\n  dog                        chien\n"), std::string::npos) << dry.out;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "W.DAT"));

    const Outcome piped = runProgram({"import", "--columns=2,1", "-", "W"}, {}, work,
                                     (dir.path() / "w.csv").string());
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(contents(dir.path() / "W.DAT"), "W\r\n2chien\r\ndog\r\n\r\nchat\r\ncat\r\n\r\n");
    const Outcome again =
        runProgram({"import", "-", "W"}, {}, work, (dir.path() / "w.csv").string());
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "lexbrio: W.DAT exists; use --force to replace it\n");

    const lexbrio::testing::UnwaitedFifo fifo(dir.path() / "p");
    const Outcome fromFifo = runProgram({"import", "p", "P"}, {}, work);
    EXPECT_EQ(fromFifo.status, 1);
    EXPECT_EQ(fromFifo.err, "lexbrio: p: it is not an ordinary file\n");
    EXPECT_FALSE(fifo.waitedOn()) << "the import waited on the FIFO";

    const Outcome misused = runProgram({"import", "w.csv", "--words", "5"}, {}, work);
    EXPECT_EQ(misused.status, 2);
    EXPECT_EQ(misused.err,
              "lexbrio: --words takes FROM-TO, word numbers from 1 such as 201-250, not '5'\n"
              "Try 'lexbrio --help' for more information.\n");

    const std::string odd = "\x1b]0;x\x07";
    std::ofstream(dir.path() / (odd + ".tsv")) << "dog\tchien\n";
    const Outcome oddly = runProgram({"import", odd + ".tsv"}, {}, work);
    EXPECT_EQ(oddly.status, 1);
    EXPECT_EQ(oddly.err,
              "lexbrio: the name \"?]0;x?\", from ?]0;x?.tsv, holds a control character, which "
              "a list's name cannot hold; give NAME\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / (odd + ".DAT")));
    const Outcome named = runProgram({"import", odd + ".tsv", "ODD"}, {}, work);
    EXPECT_EQ(named.status, 0) << named.err;
    const Outcome checked = runProgram({"check", "ODD.DAT"}, {}, work);
    EXPECT_EQ(checked.out, "ODD.DAT: 1 word, title \"ODD\"\n");
    EXPECT_EQ((oddly.out + oddly.err + named.out + named.err).find_first_of("\x1b\x07"),
              std::string::npos);
}

// An import of 200 lists into an empty directory syncs each list and its commit record once,
// and the directory twice (the record and the temporaries' names before the first list goes in
// place, the lists after the last), and lists the directory once to count its list files and
// once to clear stale temporaries: not once per list.
TEST(ListCommandsWithoutATerminal, AnImportSyncsEachListOnceAndTheDirectoryTwice) {
    const lexbrio::testing::ScratchDirectory dir;
    {
        std::ofstream deck(dir.path() / "deck.tsv");
        for (int n = 1; n <= 10000; ++n) {
            deck << "e" << n << "\tf" << n << "\n";
        }
    }
    std::filesystem::create_directory(dir.path() / "lists");
    const std::string counts = (dir.path() / "counts").string();
    ::setenv("LD_PRELOAD", LEXBRIO_COUNTING_SYNCS, 1);
    ::setenv("LEXBRIO_CALL_COUNTS", counts.c_str(), 1);
    const Outcome run = runProgram({"import", "--into", "lists", "deck.tsv"}, {}, dir.path());
    ::unsetenv("LD_PRELOAD");
    ::unsetenv("LEXBRIO_CALL_COUNTS");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "lists" / "deck-200.DAT"));
    EXPECT_EQ(contents(counts), "files 201\ndirectories 2\nlistings 2\n");
}

// Out of file descriptors, the program cannot make the pipe its signals wake it through, or
// then open the terminal's description: each error ends it with its message, which names the
// real reason, and status 1, not an abort nor a description said to be missing.
struct DescriptorCase {
    const char* name;
    // Room for standard input, output and error and one more, which loading the libraries
    // needs one at a time; a pipe needs two; reading the description one more.
    int limit;
    const char* message;
};

class OutOfDescriptors : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(OutOfDescriptors, EndTheRunWithTheirReasonAndStatusOne) {
#ifdef LEXBRIO_SANITIZED
    // UndefinedBehaviorSanitizer checks the caught exception's type through a pipe of its own,
    // which it cannot make either, and reports a bad type instead.
    GTEST_SKIP() << "a sanitizer needs file descriptors too";
#endif
    const DescriptorCase& c = GetParam();
    TerminalCommand command = TmuxTerminal::lexbrio();
    command.argv = {"/bin/sh", "-c", "ulimit -n \"$1\" && exec \"$0\"", LEXBRIO_BINARY,
                    std::to_string(c.limit)};
    TmuxTerminal terminal(command);
    EXPECT_EQ(terminal.waitForExit(), 1) << terminal.dump();
    const PaneSnapshot pane = terminal.snapshot();
    EXPECT_TRUE(pane.contains(c.message)) << pane.dump();
    EXPECT_FALSE(pane.contains("terminal database has no")) << pane.dump();
    EXPECT_FALSE(pane.contains("is in the terminal database")) << pane.dump();
    EXPECT_FALSE(pane.contains("terminate called")) << pane.dump();
    EXPECT_FALSE(terminal.alternateScreen());
    EXPECT_EQ(terminal.ttyModesAfterExit(), terminal.ttyModesBeforeStart());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, OutOfDescriptors,
    ::testing::Values(DescriptorCase{"ForTheSignalPipe", 4,
                                     "lexbrio: cannot make the signal pipe: Too many open files"},
                      DescriptorCase{
                          "ForTheDescription", 5,
                          "lexbrio cannot read the terminal database: Too many open files."}),
    [](const ::testing::TestParamInfo<DescriptorCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

}  // namespace
}  // namespace lexbrio::e2e
