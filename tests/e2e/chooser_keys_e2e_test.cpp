// The list file chooser on real terminals: the highlight follows the arrows in the forms
// terminals send, whatever TERM says; sequences that are no key leave the chooser open; and a
// terminal without colour shows the highlight in reverse video.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "console/keys.h"
#include "support/files.h"
#include "support/headless.h"
#include "tmux_terminal.h"

namespace lexbrio::e2e {
namespace {

using namespace std::chrono_literals;
using testing::fileBytes;
using testing::listFixture;
using testing::ScratchDirectory;

constexpr int kFirstNameRow = 2;
constexpr int kNames = 3;

// Whether the name on `row` is drawn as the highlight: blue behind it where there is colour,
// reverse video where there is none.
bool highlighted(const PaneSnapshot& pane, int row, bool colour) {
    const std::string text = pane.row(row);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return false;
    }
    const TerminalCell& cell = pane.cellAt(static_cast<int>(first) + 1, row);
    return colour ? cell.bg == ansi::kBlue : cell.reverse;
}

// The one highlighted row among the names, or 0.
int highlightedRow(const PaneSnapshot& pane, bool colour) {
    int found = 0;
    for (int row = kFirstNameRow; row < kFirstNameRow + kNames; ++row) {
        if (highlighted(pane, row, colour)) {
            if (found != 0) {
                return 0;
            }
            found = row;
        }
    }
    return found;
}

bool waitForHighlightOn(TmuxTerminal& terminal, int row, bool colour) {
    return terminal.waitUntil(
        [&](const std::vector<std::string>&) {
            return highlightedRow(terminal.snapshot(), colour) == row;
        },
        3s);
}

// Three list files, the menu, then Load's chooser with its first name highlighted.
class ChooserOnATerminal {
  public:
    explicit ChooserOnATerminal(const char* term) {
        const std::string list = fileBytes(listFixture("ANIMALS.DAT"));
        for (const char* name : {"BIRDS.DAT", "FISH.DAT", "MAMMALS.DAT"}) {
            directory_.write(name, list);
        }
        TerminalCommand command = TmuxTerminal::lexbrio(directory_.path().string(), term);
        // Long enough that a sequence cut in two (below) stays one key on a loaded machine.
        command.environment.emplace_back("ESCDELAY", "1000");
        terminal_.emplace(command);
    }

    TmuxTerminal& terminal() { return *terminal_; }

    void open(bool colour) {
        ASSERT_TRUE(terminal_->waitForText("Hit a key to continue.....")) << terminal_->dump();
        terminal_->type("x");
        ASSERT_TRUE(terminal_->waitForText("Lexbrio Menu")) << terminal_->dump();
        terminal_->type("3");
        ASSERT_TRUE(terminal_->waitForText("Choose a file name")) << terminal_->dump();
        ASSERT_TRUE(waitForHighlightOn(*terminal_, kFirstNameRow, colour)) << terminal_->dump();
    }

  private:
    ScratchDirectory directory_;
    std::optional<TmuxTerminal> terminal_;
};

struct TerminalType {
    const char* name;
    const char* term;
};

void PrintTo(const TerminalType& type, std::ostream* out) {
    *out << type.term;
}

class ChooserKeys : public ::testing::TestWithParam<TerminalType> {};

TEST_P(ChooserKeys, CsiArrowsMoveTheHighlightAndSequencesThatAreNoKeyLeaveItOpen) {
    ChooserOnATerminal chooser(GetParam().term);
    TmuxTerminal& terminal = chooser.terminal();
    chooser.open(true);

    terminal.sendBytes("\x1b[B");  // Down outside keypad mode
    ASSERT_TRUE(waitForHighlightOn(terminal, kFirstNameRow + 1, true)) << terminal.dump();
    terminal.sendBytes("\x1b[1;5B");  // Ctrl+Down
    ASSERT_TRUE(waitForHighlightOn(terminal, kFirstNameRow + 2, true)) << terminal.dump();

    // No key, so no bell either (a key the chooser does not know rings).
    terminal.recordOutput();
    terminal.sendBytes("\x1b[99~");
    terminal.sendBytes("\x1b[<0;40;3M");  // an SGR mouse press and release
    terminal.sendBytes("\x1b[<0;40;3m");
    terminal.sendBytes("\x1b[M #$");  // an X10 mouse report
    terminal.sendBytes("\x1b");       // Up, cut in two 10 ms apart
    std::this_thread::sleep_for(10ms);
    terminal.sendBytes("[A");
    ASSERT_TRUE(waitForHighlightOn(terminal, kFirstNameRow + 1, true)) << terminal.dump();
    terminal.settledOutputBytes();
    EXPECT_TRUE(terminal.snapshot().contains("Choose a file name")) << terminal.dump();
    EXPECT_EQ(terminal.output().find(static_cast<char>(kBell)), std::string::npos)
        << "a sequence rang the bell";

    // A lone Esc is Esc: the chooser closes.
    terminal.escape();
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
}

// xterm's own Down is ESC O B, screen's ESC [ B: both come as CSI here.
INSTANTIATE_TEST_SUITE_P(Terminals, ChooserKeys,
                         ::testing::Values(TerminalType{"Xterm256", "xterm-256color"},
                                           TerminalType{"Screen", "screen"}),
                         [](const ::testing::TestParamInfo<TerminalType>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

// Alt+Down as rxvt and terminals with "meta sends escape" send it, Esc before the arrow's
// sequence: the highlight moves, and the chooser stays open.
TEST(ChooserAltKeys, AltDownInBothFormsMovesTheHighlight) {
    ChooserOnATerminal chooser("rxvt-unicode-256color");
    TmuxTerminal& terminal = chooser.terminal();
    chooser.open(true);

    terminal.sendBytes("\x1b\x1b[B");
    ASSERT_TRUE(waitForHighlightOn(terminal, kFirstNameRow + 1, true)) << terminal.dump();
    terminal.sendBytes("\x1b\x1bOB");
    ASSERT_TRUE(waitForHighlightOn(terminal, kFirstNameRow + 2, true)) << terminal.dump();
    EXPECT_TRUE(terminal.snapshot().contains("Choose a file name")) << terminal.dump();

    terminal.escape();
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
}

TEST(ChooserWithoutColour, ShowsTheHighlightInReverseVideo) {
    ChooserOnATerminal chooser("xterm-mono");
    TmuxTerminal& terminal = chooser.terminal();
    chooser.open(false);
    terminal.down();
    ASSERT_TRUE(waitForHighlightOn(terminal, kFirstNameRow + 1, false)) << terminal.dump();
    const PaneSnapshot pane = terminal.snapshot();
    EXPECT_FALSE(highlighted(pane, kFirstNameRow, false)) << "the old highlight is gone";
    EXPECT_FALSE(pane.cellAt(1, 1).reverse) << "the title is not reversed";
    terminal.escape();
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
}

}  // namespace
}  // namespace lexbrio::e2e
