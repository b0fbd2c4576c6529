// How the built program treats a real terminal: too small, signals, the terminal going away,
// resizes, Ctrl+Z, an unknown TERM, and what it sends.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#include "support/case_names.h"
#include "support/headless.h"
#include "tmux_terminal.h"

namespace lexbrio::e2e {
namespace {

using namespace std::chrono_literals;
using testing::ScratchDirectory;

const std::string kTooSmall = "Please make this window at least 80x25.";

std::string joined(const PaneSnapshot& pane) {
    std::string all;
    for (const std::string& row : pane.rows()) {
        all += row;
    }
    return all;
}

// The terminal is as the program found it: same tty modes, normal screen, visible cursor.
void expectRestored(const TmuxTerminal& terminal) {
    EXPECT_FALSE(terminal.ttyModesBeforeStart().empty());
    EXPECT_EQ(terminal.ttyModesAfterExit(), terminal.ttyModesBeforeStart());
    EXPECT_FALSE(terminal.alternateScreen());
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_FALSE(terminal.snapshot().contains("Sanitizer")) << terminal.dump();
}

// Same glyph on the same background, and for a visible glyph the same foreground (a blank's
// foreground cannot be seen, and terminals record it differently after a clear). tmux does
// not report cells cleared at the end of a row (they come back with the default background):
// with `clearedRowEnds` such a blank matches any blank.
bool looksTheSame(const TerminalCell& a, const TerminalCell& b, bool clearedRowEnds) {
    if (a.glyph != b.glyph) {
        return false;
    }
    if (a.glyph == " ") {
        return a.bg == b.bg ||
               (clearedRowEnds && (a.bg == ansi::kDefault || b.bg == ansi::kDefault));
    }
    return a.bg == b.bg && a.fg == b.fg && a.bold == b.bold;
}

struct SizeCase {
    int width;
    int height;
};

class TooSmallTerminal : public ::testing::TestWithParam<SizeCase> {};

// What the program needs and what the terminal has, on the middle rows (no notice yet, a key
// typed meanwhile dropped), until the window grows to 80x25: then the notice, which waits for
// a key of its own.
TEST_P(TooSmallTerminal, IsWaitedForUntilItGrowsThenTheNoticeFollows) {
    const SizeCase size = GetParam();
    TmuxTerminal terminal(TmuxTerminal::lexbrio(), size.width, size.height);
    const std::string has =
        "This one is " + std::to_string(size.width) + "x" + std::to_string(size.height) + ".";
    ASSERT_TRUE(terminal.waitForText(has)) << terminal.dump();
    const PaneSnapshot pane = terminal.snapshot();
    const int length = static_cast<int>(kTooSmall.size());
    EXPECT_EQ(pane.textAt((size.width - length) / 2 + 1, size.height / 2 + 1, length), kTooSmall)
        << pane.dump();
    EXPECT_EQ(pane.textAt((size.width - static_cast<int>(has.size())) / 2 + 1, size.height / 2 + 2,
                          static_cast<int>(has.size())),
              has)
        << pane.dump();
    EXPECT_FALSE(pane.contains("Hit a key")) << pane.dump();
    EXPECT_FALSE(terminal.cursorVisible());
    EXPECT_TRUE(terminal.running());
    terminal.type("x");

    terminal.resize(80, 25);
    ASSERT_TRUE(terminal.waitForText("Hit a key to continue.....")) << terminal.dump();
    EXPECT_FALSE(terminal.waitForText("Make your choice--", 300ms)) << terminal.dump();
    EXPECT_FALSE(terminal.snapshot().contains(kTooSmall)) << terminal.dump();
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
    // The modes as before, but for the size the window has now, on their first line.
    const auto modes = [](const std::string& stty) { return stty.substr(stty.find('\n')); };
    EXPECT_EQ(modes(terminal.ttyModesAfterExit()), modes(terminal.ttyModesBeforeStart()));
    EXPECT_FALSE(terminal.alternateScreen());
    EXPECT_TRUE(terminal.cursorVisible());
}

INSTANTIATE_TEST_SUITE_P(Sizes, TooSmallTerminal,
                         ::testing::Values(SizeCase{60, 20}, SizeCase{79, 25}, SizeCase{80, 24}),
                         [](const ::testing::TestParamInfo<SizeCase>& testInfo) {
                             return "Of" + std::to_string(testInfo.param.width) + "x" +
                                    std::to_string(testInfo.param.height);
                         });

// Ctrl+C ends the wait as it ends the program anywhere, the terminal given back.
TEST(TooSmallTerminalWait, EndsWithCtrlC) {
    TmuxTerminal terminal(TmuxTerminal::lexbrio(), 80, 24);
    ASSERT_TRUE(terminal.waitForText(kTooSmall)) << terminal.dump();
    terminal.key("C-c");
    EXPECT_EQ(terminal.waitForExit(), 130) << terminal.dump();
    EXPECT_FALSE(terminal.snapshot().contains(kTooSmall)) << terminal.dump();
    expectRestored(terminal);
}

struct EndCase {
    const char* name;
    const char* key;   // typed (a tmux key name), or nullptr to send `signalNumber` with kill()
    int signalNumber;  // the signal it sends
    int status;        // as the shell reports a process the signal ended
    // What the shell says of a process the signal ended, which it says of no other ending;
    // nothing for Ctrl+C, which the user knows of.
    const char* report;
};

const EndCase kEndings[] = {
    {"CtrlC", "C-c", SIGINT, 130, ""},
    {"CtrlBackslash", "C-\\", SIGQUIT, 131, "Quit"},
    {"SIGTERM", nullptr, SIGTERM, 143, "Terminated"},
    {"SIGHUP", nullptr, SIGHUP, 129, "Hangup"},
};

void end(TmuxTerminal& terminal, const EndCase& ending) {
    if (ending.key != nullptr) {
        terminal.key(ending.key);
    } else {
        terminal.signal(ending.signalNumber);
    }
}

constexpr const char* kLineBefore = "Before the program.";

// The program, started after a line of the shell's, which must be all the pane shows again
// once it has ended.
TerminalCommand lexbrioAfterALine(const std::string& directory = ".") {
    TerminalCommand command = TmuxTerminal::lexbrio(directory);
    command.argv = {"/bin/sh", "-c", "echo \"$1\"; exec \"$0\"", LEXBRIO_BINARY, kLineBefore};
    return command;
}

// The line before the program, then only what the shell says of how the program ended (its
// `report`, on the next row, or nothing).
void expectTheScreenAsBefore(const TmuxTerminal& terminal, const std::string& report = {}) {
    const PaneSnapshot pane = terminal.snapshot();
    EXPECT_EQ(pane.row(1).substr(0, std::string(kLineBefore).size()), kLineBefore) << pane.dump();
    for (int row = 2; row <= terminal.height(); ++row) {
        if (row == 2 && !report.empty()) {
            EXPECT_NE(pane.row(row).find(report), std::string::npos)
                << "the shell did not see the signal end the program\n"
                << pane.dump();
            continue;
        }
        EXPECT_EQ(pane.row(row).find_first_not_of(' '), std::string::npos) << pane.dump();
    }
}

class EndedBySignal : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndedBySignal, RestoresTheTerminalAndEndsByTheSignal) {
    TmuxTerminal terminal(lexbrioAfterALine());
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    end(terminal, GetParam());
    EXPECT_EQ(terminal.waitForExit(), GetParam().status) << terminal.dump();
    EXPECT_TRUE(terminal.waitForTextGone("6. Quit")) << terminal.dump();
    expectRestored(terminal);
    expectTheScreenAsBefore(terminal, GetParam().report);
}

// Blocked in a system call (Remove's deletion, which a preloaded test library holds in
// pause()), the program still ends at once.
TEST_P(EndedBySignal, EndsAtOnceWhileBlockedInASystemCall) {
    ScratchDirectory directory;
    directory.write("HANG.DAT", "Hang\r\n1a\r\nb\r\nc\r\n");
    const auto mark = directory.path() / "blocked";
    TerminalCommand command = lexbrioAfterALine(directory.path().string());
    command.environment.emplace_back("LD_PRELOAD", LEXBRIO_BLOCKING_UNLINK);
    command.environment.emplace_back("LEXBRIO_BLOCKED_MARK", mark.string());
    TmuxTerminal terminal(command);
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    terminal.type("5");
    ASSERT_TRUE(terminal.waitForText("HANG.DAT")) << terminal.dump();
    terminal.enter();
    ASSERT_TRUE(terminal.waitUntil([&](const std::vector<std::string>&) {
        return std::filesystem::exists(mark);
    })) << "the program never blocked";

    end(terminal, GetParam());
    EXPECT_EQ(terminal.waitForExit(2s), GetParam().status) << terminal.dump();
    expectRestored(terminal);
    expectTheScreenAsBefore(terminal, GetParam().report);
    EXPECT_TRUE(std::filesystem::exists(directory.path() / "HANG.DAT"));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<EndCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

struct TerminalType {
    const char* term;
    bool alternateScreen;  // smcup and rmcup: the program's screen goes when it ends
};

void PrintTo(const TerminalType& type, std::ostream* out) {
    *out << type.term;
}

// ansi takes nothing over with bytes of its own (no alternate screen, keypad or margins mode),
// yet its colours and cursor are given back all the same.
const TerminalType kTerminalTypes[] = {
    {"xterm-256color", true}, {"tmux-256color", true}, {"screen", true}, {"xterm-mono", true},
    {"linux", false},         {"vt100", false},        {"ansi", false},
};

class OnEveryTerminalType : public ::testing::TestWithParam<TerminalType> {
  protected:
    TerminalCommand lexbrioOnIt() const {
        TerminalCommand command = lexbrioAfterALine();
        command.term = GetParam().term;
        return command;
    }
};

TEST_P(OnEveryTerminalType, QuitGivesTheTerminalBackAsItWas) {
    TmuxTerminal terminal(lexbrioOnIt());
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
    expectRestored(terminal);
    if (GetParam().alternateScreen) {
        expectTheScreenAsBefore(terminal);
    } else {
        EXPECT_EQ(terminal.cursor(), std::make_pair(1, terminal.height())) << "bottom left";
    }
}

// Without an alternate screen the screen stays as the program left it, the cursor at the
// bottom left: there the shell says what ended the program, and the menu scrolls up a row.
TEST_P(OnEveryTerminalType, ASignalGivesTheTerminalBackAsItWas) {
    TmuxTerminal terminal(lexbrioOnIt());
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    terminal.signal(SIGTERM);
    EXPECT_EQ(terminal.waitForExit(), 143) << terminal.dump();
    expectRestored(terminal);
    if (GetParam().alternateScreen) {
        expectTheScreenAsBefore(terminal, "Terminated");
    } else {
        const PaneSnapshot pane = terminal.snapshot();
        EXPECT_EQ(pane.textAt(37, 17, 7), "6. Quit") << pane.dump();
        EXPECT_NE(pane.row(terminal.height() - 1).find("Terminated"), std::string::npos)
            << pane.dump();
        EXPECT_EQ(terminal.cursor(), std::make_pair(1, terminal.height()));
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, OnEveryTerminalType, ::testing::ValuesIn(kTerminalTypes),
                         [](const ::testing::TestParamInfo<TerminalType>& testInfo) {
                             return lexbrio::testing::caseName(testInfo.param.term);
                         });

struct CursorColourCase {
    const char* name;
    const char* term;
    const char* set;    // what makes the cursor light grey
    const char* reset;  // what gives the cursor its own colour back
    bool bySignal;      // ended by SIGTERM rather than Quit
};

void PrintTo(const CursorColourCase& c, std::ostream* out) {
    *out << c.name;
}

class CursorColour : public ::testing::TestWithParam<CursorColourCase> {};

// Set once, at the start; reset at the end, however the program ends.
TEST_P(CursorColour, IsLightWhileTheProgramRunsAndTheTerminalsOwnAfter) {
    const CursorColourCase& c = GetParam();
    ScratchDirectory directory;
    const auto go = directory.path() / "go";
    TerminalCommand command = TmuxTerminal::lexbrio(directory.path().string(), c.term);
    // The program starts only once its output is recorded.
    command.argv = {"/bin/sh", "-c", "while [ ! -e \"$1\" ]; do sleep 0.02; done; exec \"$0\"",
                    LEXBRIO_BINARY, go.string()};
    TmuxTerminal terminal(command);
    terminal.recordOutput();
    std::ofstream{go};
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    if (c.bySignal) {
        terminal.signal(SIGTERM);
    } else {
        terminal.type("6");
    }
    ASSERT_TRUE(terminal.waitForExit().has_value()) << terminal.dump();
    terminal.settledOutputBytes();
    const std::string output = terminal.output();
    const std::string set = c.set;
    const std::string reset = c.reset;
    const std::size_t first = output.find(set);
    EXPECT_LT(first, output.find("Hit a key")) << "not set at the start";
    EXPECT_EQ(output.find(set, first + 1), std::string::npos) << "set more than once";
    // After the program's last screen (the shell may say after it what ended the program).
    const std::size_t resetAt = output.rfind(reset);
    EXPECT_NE(resetAt, std::string::npos) << "not reset";
    EXPECT_GT(resetAt, output.rfind("Make your choice")) << "not reset at the end";
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, CursorColour,
    ::testing::Values(
        // tmux's description has Cs and Cr; rxvt's lacks them, and its own sequences do.
        CursorColourCase{"Tmux256ColorQuit", "tmux-256color", "\x1b]12;#aaaaaa\a", "\x1b]112\a",
                         false},
        CursorColourCase{"RxvtUnicodeSigterm", "rxvt-unicode-256color", "\x1b]12;#aaaaaa\a",
                         "\x1b]112\a", true}),
    [](const ::testing::TestParamInfo<CursorColourCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

// The pane closes under a program that ignores SIGHUP (as under nohup): the end of input alone
// ends it, with status 1, instead of a loop reading nothing.
TEST(TerminalGone, EndsTheProgramWithStatusOne) {
    TerminalCommand command = TmuxTerminal::lexbrio();
    command.argv = {"/bin/sh", "-c", "trap '' HUP; exec \"$0\"", LEXBRIO_BINARY};
    TmuxTerminal terminal(command);
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    terminal.tmux({"kill-pane", "-t", "lexbrio"});
    EXPECT_EQ(terminal.waitForExit(), 1);
}

// Measured from when the menu's output has settled: from then on the program sleeps in its
// wait for a key and is not once scheduled to run.
TEST(Waiting, UsesNoCpu) {
    TmuxTerminal terminal(TmuxTerminal::lexbrio());
    terminal.recordOutput();
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    terminal.settledOutputBytes();
    const long ticks = terminal.cpuTicks();
    const long wakeups = terminal.wakeups();
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(terminal.wakeups() - wakeups, 0);
    EXPECT_EQ(terminal.cpuTicks() - ticks, 0);
}

class Resize : public ::testing::TestWithParam<const char*> {};

// A full repaint clears the terminal: with the background colour where the terminal can
// (xterm-256color), else (tmux-256color) every cell is written.
TEST_P(Resize, AsksForALargerWindowAndComesBackWhole) {
    TmuxTerminal terminal(TmuxTerminal::lexbrio(".", GetParam()));
    const bool clearsWithBackground = std::string(GetParam()) == "xterm-256color";
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    const PaneSnapshot menu = terminal.snapshot();

    terminal.resize(60, 20);
    ASSERT_TRUE(terminal.waitForText(kTooSmall)) << terminal.dump();
    const PaneSnapshot small = terminal.snapshot();
    // Centred: row 20 / 2 + 1, column (60 - 39) / 2 + 1.
    EXPECT_EQ(small.textAt(11, 11, static_cast<int>(kTooSmall.size())), kTooSmall) << small.dump();
    EXPECT_EQ(joined(small).find("Quit"), std::string::npos) << small.dump();
    EXPECT_FALSE(terminal.cursorVisible());

    terminal.resize(80, 25);
    ASSERT_TRUE(terminal.waitForText("6. Quit")) << terminal.dump();
    const PaneSnapshot back = terminal.snapshot();
    ASSERT_EQ(back.cells().size(), menu.cells().size());
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            const TerminalCell& was = menu.cellAt(col, row);
            const TerminalCell& is = back.cellAt(col, row);
            ASSERT_TRUE(looksTheSame(was, is, clearsWithBackground))
                << "cell " << col << "," << row << " differs:\n"
                << back.dump();
        }
    }

    // Larger than the screen: the screen at the top left, the rest blank.
    terminal.resize(100, 30);
    ASSERT_TRUE(terminal.waitUntil([&](const std::vector<std::string>& rows) {
        return rows.size() == 30 && rows[17].find("6. Quit") != std::string::npos;
    })) << terminal.dump();
    const PaneSnapshot large = terminal.snapshot();
    EXPECT_EQ(large.textAt(37, 18, 7), "6. Quit");
    EXPECT_EQ(large.cellAt(37, 18).fg, ansi::kRed);
    EXPECT_EQ(large.textAt(81, 18, 20), std::string(20, ' '));

    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, Resize, ::testing::Values("tmux-256color", "xterm-256color"),
                         [](const ::testing::TestParamInfo<const char*>& testInfo) {
                             return "On" + lexbrio::testing::caseName(testInfo.param);
                         });

// Ctrl+Z under a shell with job control: the program stops with the terminal given back, and
// when the shell continues it, the screen comes back whole and keys work again.
TEST(Suspend, GivesTheTerminalBackAndRepaintsOnReturn) {
    TerminalCommand command = TmuxTerminal::lexbrio();
    command.argv = {"/bin/sh", "-c", "set -m; \"$0\"; echo suspended; read line; fg",
                    LEXBRIO_BINARY};
    TmuxTerminal terminal(command);
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    const PaneSnapshot menu = terminal.snapshot();

    terminal.key("C-z");
    ASSERT_TRUE(terminal.waitForText("suspended")) << terminal.dump();
    EXPECT_FALSE(terminal.alternateScreen());
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_EQ(joined(terminal.snapshot()).find("6. Quit"), std::string::npos) << terminal.dump();

    terminal.enter();
    ASSERT_TRUE(terminal.waitForText("6. Quit")) << terminal.dump();
    const PaneSnapshot back = terminal.snapshot();
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(back.row(row), menu.row(row)) << back.dump();
    }
    EXPECT_EQ(back.cellAt(37, 18).fg, ansi::kRed);
    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
    expectRestored(terminal);
}

TEST(UnknownTerm, FallsBackToXtermAndSaysSoAfterExit) {
    TerminalCommand command = TmuxTerminal::lexbrio(".", "lexbrio-no-such-terminal");
    // The terminal library keeps what it allocated for the failed look-up.
    command.environment.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
    TmuxTerminal terminal(command);
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    EXPECT_EQ(terminal.cellAt(37, 18).fg, ansi::kRed);
    EXPECT_FALSE(terminal.snapshot().contains("lexbrio:")) << "the warning waits for the exit";
    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
    EXPECT_NE(joined(terminal.snapshot())
                  .find("lexbrio: the terminal database has no \"lexbrio-no-such-terminal\"; "
                        "used xterm's description instead."),
              std::string::npos)
        << terminal.dump();
    expectRestored(terminal);
}

TEST(TermWithoutCursorAddressing, IsRefusedWithStatusOne) {
    TmuxTerminal terminal(TmuxTerminal::lexbrio(".", "dumb"));
    EXPECT_EQ(terminal.waitForExit(), 1) << terminal.dump();
    EXPECT_TRUE(terminal.waitForText(
        "lexbrio needs a terminal that can place its cursor; TERM=dumb cannot."))
        << terminal.dump();
    expectRestored(terminal);
}

// Only what changed goes to the terminal.
TEST(Output, SendsOnlyTheChanges) {
    TmuxTerminal terminal(TmuxTerminal::lexbrio());
    ASSERT_TRUE(terminal.waitForText("Hit a key to continue.....")) << terminal.dump();
    terminal.recordOutput();
    terminal.type("x");
    ASSERT_TRUE(terminal.waitForText("6. Quit")) << terminal.dump();
    const std::size_t menuBytes = terminal.settledOutputBytes();
    EXPECT_GT(menuBytes, 100u);
    EXPECT_LE(menuBytes, 700u) << terminal.output();

    // A key the menu ignores changes no cell: nothing is sent.
    terminal.type("x");
    terminal.type("9");
    EXPECT_EQ(terminal.settledOutputBytes(), menuBytes) << terminal.output().substr(menuBytes);
}

}  // namespace
}  // namespace lexbrio::e2e
