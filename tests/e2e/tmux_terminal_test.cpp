// The harness's reading of tmux's captured pane: glyphs and colours per cell.
#include <gtest/gtest.h>

#include "tmux_terminal.h"

namespace lexbrio::e2e {
namespace {

TEST(ParseCapture, ColoursCarryAcrossCellsAndLines) {
    // Codes 96 and 40 set bright cyan on black; 31 then replaces only the foreground, so c keeps
    // the black background. The line has three glyphs for a width of 4, which leaves one cell to
    // pad.
    const auto rows = parseCapture(
        "\x1b[96m\x1b[40mab\x1b[31mc\n"
        "d\x1b[1;94;44me\x1b[22;39;49mf\n",
        4);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), 4u);
    EXPECT_EQ(rows[0][0].glyph, "a");
    EXPECT_EQ(rows[0][0].fg, ansi::kCyan + ansi::kBright);
    EXPECT_EQ(rows[0][0].bg, ansi::kBlack);
    EXPECT_EQ(rows[0][2].fg, ansi::kRed);
    EXPECT_EQ(rows[0][3].glyph, " ") << "padded";
    EXPECT_EQ(rows[1][0].glyph, "d");
    EXPECT_EQ(rows[1][0].fg, ansi::kRed) << "the state goes on into the next line";
    EXPECT_EQ(rows[1][0].bg, ansi::kBlack);
    EXPECT_TRUE(rows[1][1].bold);
    EXPECT_EQ(rows[1][1].fg, ansi::kBlue + ansi::kBright);
    EXPECT_EQ(rows[1][1].bg, ansi::kBlue);
    // Codes 22, 39 and 49 each undo one attribute, weight, foreground and background, without a
    // full reset.
    EXPECT_FALSE(rows[1][2].bold);
    EXPECT_EQ(rows[1][2].fg, ansi::kDefault);
    EXPECT_EQ(rows[1][2].bg, ansi::kDefault);
}

TEST(ParseCapture, ReadsIndexedColoursResetsAndUtf8) {
    // Each 38;5 or 48;5 takes the number after it as a palette index, so 208 and 17 must not be
    // read as codes of their own. A sequence with no number, as before the é, counts as 0 and
    // resets everything.
    const auto rows = parseCapture("\x1b[38;5;208;48;5;17m\xe2\x96\x88\x1b[m\xc3\xa9\x1b[7mx\n", 3);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].glyph, "\u2588");
    EXPECT_EQ(rows[0][0].fg, 208);
    EXPECT_EQ(rows[0][0].bg, 17);
    EXPECT_EQ(rows[0][1].glyph, "\u00e9");
    EXPECT_EQ(rows[0][1].fg, ansi::kDefault);
    EXPECT_TRUE(rows[0][2].reverse);
    // Counts characters, not bytes: 1 + 3 + 2 bytes make three glyphs.
    EXPECT_EQ(glyphCount("a\u2588\u00e9"), 3);
}

TEST(AnsiFromPc, FollowsThePcColourOrder) {
    // The PC numbers blue 1 and red 4, ANSI the reverse; 8 adds brightness, so 11 is 8 + 3, bright
    // cyan.
    EXPECT_EQ(ansi::fromPc(1), ansi::kBlue);
    EXPECT_EQ(ansi::fromPc(4), ansi::kRed);
    EXPECT_EQ(ansi::fromPc(6), ansi::kYellow);  // brown
    EXPECT_EQ(ansi::fromPc(11), ansi::kCyan + ansi::kBright);
    EXPECT_EQ(ansi::fromPc(15), ansi::kWhite + ansi::kBright);
}

// Whether the command still runs or has ended (and the pane is kept open), nothing that the
// terminal started outlives it.
TEST(TmuxTerminalLifetime, EndsEverythingItStarted) {
    for (const bool commandEnds : {false, true}) {
        TerminalCommand command;
        command.argv = {"/bin/sh", "-c", commandEnds ? "true" : "sleep 60 & sleep 60"};
        int pane = 0;
        int server = 0;
        {
            // Lives only in this block, so its destructor has run before the checks below; the
            // process ids are kept outside for them.
            TmuxTerminal terminal(command);
            pane = terminal.panePid();
            server = terminal.serverPid();
            ASSERT_GT(pane, 0);
            ASSERT_GT(server, 0);
            if (commandEnds) {
                ASSERT_EQ(terminal.waitForExit(), 0);
            }
            // Without this wait the block could end before the shell and its two sleeps exist, and
            // the check for leftovers would prove nothing.
            ASSERT_TRUE(terminal.waitUntil([&](const std::vector<std::string>&) {
                return processesOfSession(pane).size() >= (commandEnds ? 1u : 3u);
            })) << "the pane's processes did not start";
        }
        EXPECT_TRUE(processesOfSession(pane).empty()) << (commandEnds ? "ended" : "running");
        EXPECT_FALSE(processRuns(server)) << "the tmux server";
    }
}

}  // namespace
}  // namespace lexbrio::e2e
