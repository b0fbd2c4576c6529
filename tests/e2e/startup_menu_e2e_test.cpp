// The built program in a real terminal: start-up notice, main menu and Quit.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "support/case_names.h"
#include "tmux_terminal.h"

namespace lexbrio::e2e {
namespace {

// `text` (UTF-8) is at (col, row), every glyph of it in foreground `fg` on a black background
// (a space shows its background only, whatever its foreground).
void expectColoured(const PaneSnapshot& pane, std::string_view text, int col, int row, int fg) {
    const int glyphs = glyphCount(text);
    ASSERT_EQ(pane.textAt(col, row, glyphs), text) << pane.dump();
    for (int i = 0; i < glyphs; ++i) {
        const TerminalCell& cell = pane.cellAt(col + i, row);
        EXPECT_EQ(cell.bg, ansi::kBlack) << "column " << col + i << " row " << row;
        if (cell.glyph == " ") {
            continue;
        }
        EXPECT_EQ(cell.fg, fg) << "column " << col + i << " row " << row << " of " << text;
    }
}

struct TerminalKind {
    const char* term;
    bool sixteenColours;
};

class StartupMenu : public ::testing::TestWithParam<TerminalKind> {};

TEST_P(StartupMenu, NoticeThenMenuThenQuitWithABlankScreen) {
    TmuxTerminal terminal(TmuxTerminal::lexbrio(".", GetParam().term));
    ASSERT_TRUE(terminal.waitForText("Hit a key to continue.....")) << terminal.dump();
    PaneSnapshot notice = terminal.snapshot();
    // Light cyan: bright cyan where the terminal has sixteen colours, bold cyan where it has
    // eight.
    const int lightCyan = GetParam().sixteenColours ? ansi::kCyan + ansi::kBright : ansi::kCyan;
    expectColoured(notice, "Lexbrio, a vocabulary drill for the colour text screen.", 1, 1,
                   lightCyan);
    expectColoured(notice, "Please send a note to", 1, 2, lightCyan);
    EXPECT_EQ(notice.cellAt(1, 1).bold, !GetParam().sixteenColours);
    EXPECT_FALSE(notice.cellAt(1, 6).bold) << "red is not a bright colour";
    EXPECT_NE(notice.row(3).find(" if you use this program."), std::string::npos) << notice.dump();
    expectColoured(notice, "Hit a key to continue.....", 1, 6, ansi::kRed);

    terminal.type("x");
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
    const PaneSnapshot menu = terminal.snapshot();
    expectColoured(menu, "Lexbrio Menu", 34, 1, ansi::kBlue);
    expectColoured(menu, "No list is loaded", 32, 2, ansi::kBlue);
    expectColoured(menu, "1. Review vocab words", 30, 8, ansi::kGreen);
    expectColoured(menu, "2. Test words", 34, 10, ansi::kGreen);
    expectColoured(menu, "3. Load a list", 33, 12, ansi::kGreen);
    expectColoured(menu, "4. Create a new list", 30, 14, ansi::kGreen);
    expectColoured(menu, "5. Remove a list", 32, 16, ansi::kGreen);
    expectColoured(menu, "6. Quit", 37, 18, ansi::kRed);
    expectColoured(menu, "Make your choice--\u2588", 10, 22, ansi::kMagenta);
    EXPECT_EQ(menu.row(3).find_first_not_of(' '), std::string::npos) << menu.dump();

    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
    // The program leaves the alternate screen: nothing of the menu stays in view.
    EXPECT_TRUE(terminal.waitForTextGone("Lexbrio Menu")) << terminal.dump();
    EXPECT_TRUE(terminal.cursorVisible());
}

// Alt+x as urxvt sends it by default (the character ø, which the PC's character set lacks)
// and as Esc then x: the menu ignores both without a sound, as it ignores every other key.
TEST(MenuKeys, AltXIsIgnoredWithoutABell) {
    TmuxTerminal terminal(TmuxTerminal::lexbrio(".", "rxvt-unicode-256color"));
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    terminal.recordOutput();
    terminal.sendBytes("\xc3\xb8");
    terminal.sendBytes("\x1bx");
    terminal.settledOutputBytes();
    EXPECT_EQ(terminal.output().find('\a'), std::string::npos) << "a bell rang";
    EXPECT_TRUE(terminal.snapshot().contains("Make your choice--")) << terminal.dump();

    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
}

// tmux-256color and screen lack background colour erase, so every blank is written; on
// xterm-256color blanks go out as clear-to-end-of-line and erase-characters.
INSTANTIATE_TEST_SUITE_P(Terminals, StartupMenu,
                         ::testing::Values(TerminalKind{"tmux-256color", true},
                                           TerminalKind{"screen", false},
                                           TerminalKind{"xterm-256color", true}),
                         [](const ::testing::TestParamInfo<TerminalKind>& testInfo) {
                             return "On" + lexbrio::testing::caseName(testInfo.param.term);
                         });

}  // namespace
}  // namespace lexbrio::e2e
