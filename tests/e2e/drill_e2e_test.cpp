// The built program in a real terminal: Test on a list file picked in the chooser, then Review.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/colours.h"
#include "console/keys.h"
#include "support/files.h"
#include "support/headless.h"
#include "support/word_lists.h"
#include "tmux_terminal.h"

namespace lexbrio::e2e {
namespace {

using lexbrio::testing::fileBytes;
using lexbrio::testing::listFixture;
using lexbrio::testing::ScratchDirectory;

// Every glyph of `text` (UTF-8) at (col, row) shows PC colour `pcColour`: a bright colour (8-15)
// as the terminal's bright form or as bold on its base colour. A blank has no colour of its own
// to show, so blanks are not judged.
void expectColoured(const PaneSnapshot& pane, std::string_view text, int col, int row,
                    int pcColour) {
    const int base = ansi::fromPc(pcColour & 7);
    const bool bright = pcColour >= 8;
    const int glyphs = glyphCount(text);
    ASSERT_EQ(pane.textAt(col, row, glyphs), text) << pane.dump();
    for (int i = 0; i < glyphs; ++i) {
        const TerminalCell& cell = pane.cellAt(col + i, row);
        if (cell.glyph == " ") {
            continue;
        }
        const bool shown = bright
                               ? cell.fg == base + ansi::kBright || (cell.fg == base && cell.bold)
                               : cell.fg == base && !cell.bold;
        EXPECT_TRUE(shown) << "column " << col + i << " row " << row << " of " << text << ": fg "
                           << cell.fg << (cell.bold ? " bold" : "") << pane.dump();
    }
}

// Waits until `text` stands at (col, row).
bool waitForAt(TmuxTerminal& terminal, std::string_view text, int col, int row) {
    return terminal.waitUntil([&](const std::vector<std::string>&) {
        return terminal.textAt(col, row, glyphCount(text)) == text;
    });
}

// The typical road: Test with no list loaded, the chooser, one word right and one wrong, the
// score; then Review of the list Test loaded.
TEST(DrillRoad, TestAFileFromTheChooserThenReviewIt) {
    ScratchDirectory directory;
    directory.write("ANIMALS.DAT", fileBytes(listFixture("ANIMALS.DAT")));
    TmuxTerminal terminal(TmuxTerminal::lexbrio(directory.path().string()));
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();

    terminal.type("2");
    ASSERT_TRUE(terminal.waitForText("Choose a file name")) << terminal.dump();
    const PaneSnapshot chooser = terminal.snapshot();
    ASSERT_EQ(chooser.textAt(35, 2, 11), "ANIMALS.DAT") << chooser.dump();
    EXPECT_EQ(chooser.cellAt(35, 2).bg, ansi::kBlue);
    terminal.enter();

    // Word 1, "dog": both forms right, the first in another letter case.
    ASSERT_TRUE(waitForAt(terminal, "1.", 28, 4)) << terminal.dump();
    terminal.type("CHIEN");
    terminal.enter();
    ASSERT_TRUE(waitForAt(terminal, "1.", 55, 4)) << terminal.dump();
    terminal.type("chiens");
    terminal.enter();
    // Word 2, "sheep": the foreign form wrong, the empty plural right.
    ASSERT_TRUE(waitForAt(terminal, "2.", 28, 5)) << terminal.dump();
    const PaneSnapshot firstWord = terminal.snapshot();
    expectColoured(firstWord, "Correct!  ", 1, 1, kGreen);
    expectColoured(firstWord, "Animals", 37, 1, kCyan);
    expectColoured(firstWord, "dog", 1, 4, kGreen);
    expectColoured(firstWord, "chien", 28, 4, kLightBlue);
    EXPECT_EQ(firstWord.textAt(33, 4, 2), "  ");  // the prompt and the answer are gone
    expectColoured(firstWord, "chiens", 55, 4, kMagenta);
    expectColoured(firstWord, "sheep", 1, 5, kGreen);

    terminal.type("mutton");
    terminal.enter();
    ASSERT_TRUE(waitForAt(terminal, "2.", 55, 5)) << terminal.dump();
    const PaneSnapshot wrong = terminal.snapshot();
    expectColoured(wrong, "Incorrect!", 1, 1, kRed);
    expectColoured(wrong, "mouton", 28, 5, kRed);
    EXPECT_EQ(wrong.textAt(34, 5, 2), "  ");
    terminal.enter();

    ASSERT_TRUE(terminal.waitForText("Hit a key to return to menu.")) << terminal.dump();
    const PaneSnapshot score = terminal.snapshot();
    expectColoured(score, "You got 1.5 out of 2, which is 75%.", 1, 1, kLightBlue);
    expectColoured(score, "Hit a key to return to menu.", 1, 2, kLightCyan);
    for (int row = 3; row <= 25; ++row) {
        EXPECT_EQ(score.row(row).find_first_not_of(' '), std::string::npos) << score.dump();
    }

    terminal.type(" ");
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
    terminal.type("1");
    ASSERT_TRUE(waitForAt(terminal, "sheep", 1, 5)) << terminal.dump();
    const PaneSnapshot review = terminal.snapshot();
    expectColoured(review, "English", 1, 3, kLightCyan);
    expectColoured(review, "dog", 1, 4, kGreen);
    expectColoured(review, "chien", 28, 4, kLightBlue);
    expectColoured(review, "chiens", 55, 4, kMagenta);
    expectColoured(review, "mouton", 28, 5, kLightBlue);
    EXPECT_EQ(review.row(6).find_first_not_of(' '), std::string::npos) << review.dump();

    terminal.type(" ");
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
}

// An accented answer typed on a UTF-8 terminal matches the list file's code page 437 bytes.
TEST(DrillRoad, AccentedAnswerTypedInUtf8MatchesTheStoredText) {
    ScratchDirectory directory;
    directory.write("SEASONS.DAT", "Seasons\r\n1summer\r\n\x82t\x82\r\n\x82t\x82s\r\n");
    TmuxTerminal terminal(TmuxTerminal::lexbrio(directory.path().string()));
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();

    terminal.type("2");
    ASSERT_TRUE(terminal.waitForText("SEASONS.DAT")) << terminal.dump();
    terminal.enter();
    ASSERT_TRUE(waitForAt(terminal, "1.", 28, 4)) << terminal.dump();
    terminal.type("\u00e9t\u00e9");
    terminal.enter();
    ASSERT_TRUE(waitForAt(terminal, "1.", 55, 4)) << terminal.dump();
    const PaneSnapshot marked = terminal.snapshot();
    expectColoured(marked, "Correct!  ", 1, 1, kGreen);
    expectColoured(marked, "\u00e9t\u00e9", 28, 4, kLightBlue);
    EXPECT_EQ(marked.textAt(31, 4, 2), "  ");
    terminal.type("\u00c9T\u00c9S");  // capital accented letters are other codes: wrong
    terminal.enter();

    ASSERT_TRUE(terminal.waitForText("Hit a key to return to menu.")) << terminal.dump();
    EXPECT_EQ(terminal.textAt(1, 1, 37), "You got 0.5 out of 1, which is 50%.  ")
        << terminal.dump();
    terminal.type(" ");
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
}

// The "Incorrect!" line writes a bell before the word and one after it: both ring, the second
// a moment after the first (xterm would merge two close ones), while the program waits for the
// next answer.
TEST(DrillRoad, AWrongAnswerRingsTheBellTwice) {
    ScratchDirectory directory;
    directory.write("ANIMALS.DAT", fileBytes(listFixture("ANIMALS.DAT")));
    TmuxTerminal terminal(TmuxTerminal::lexbrio(directory.path().string()));
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    terminal.type("2");
    ASSERT_TRUE(terminal.waitForText("Choose a file name")) << terminal.dump();
    terminal.enter();
    ASSERT_TRUE(waitForAt(terminal, "1.", 28, 4)) << terminal.dump();
    terminal.type("wrong");
    terminal.settledOutputBytes();
    terminal.recordOutput();
    terminal.enter();
    ASSERT_TRUE(terminal.waitForText("Incorrect!")) << terminal.dump();
    const auto bells = [](const std::string& output) {
        return std::count(output.begin(), output.end(), static_cast<char>(kBell));
    };
    EXPECT_TRUE(terminal.waitForOutput([&](const std::string& output) {
        return bells(output) >= 2;
    })) << "bells in the answer's marking: "
        << bells(terminal.output());
    terminal.settledOutputBytes();
    EXPECT_EQ(bells(terminal.output()), 2);
    terminal.key("C-c");
    EXPECT_EQ(terminal.waitForExit(), 130) << terminal.dump();
}

// With no locale at all, as in many containers and ssh sessions, the program's glyphs and
// accented letters still show as themselves, and an accented answer can be typed.
TEST(DrillRoad, WithoutALocaleGlyphsAndAccentsShowAndCanBeTyped) {
    ScratchDirectory directory;
    directory.write("CAFE.DAT", "Caf\x82\r\n1summer\r\n\x82t\x82\r\n\x82t\x82s\r\n");
    TerminalCommand command = TmuxTerminal::lexbrio(directory.path().string());
    command.withoutLocale = true;
    TmuxTerminal terminal(command);
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    EXPECT_EQ(terminal.textAt(10, 22, 19), "Make your choice--\u2588") << terminal.dump();

    terminal.type("2");
    ASSERT_TRUE(terminal.waitForText("CAFE.DAT")) << terminal.dump();
    terminal.enter();
    ASSERT_TRUE(waitForAt(terminal, "1.", 28, 4)) << terminal.dump();
    EXPECT_TRUE(terminal.snapshot().contains("Caf\u00e9")) << terminal.dump();
    terminal.type("\u00e9t\u00e9");
    terminal.enter();
    ASSERT_TRUE(waitForAt(terminal, "1.", 55, 4)) << terminal.dump();
    EXPECT_EQ(terminal.textAt(1, 1, 8), "Correct!") << terminal.dump();
    terminal.key("C-c");
    EXPECT_EQ(terminal.waitForExit(), 130) << terminal.dump();
    EXPECT_FALSE(terminal.snapshot().contains("UTF-8 locale")) << "a UTF-8 locale was there";
}

}  // namespace
}  // namespace lexbrio::e2e
