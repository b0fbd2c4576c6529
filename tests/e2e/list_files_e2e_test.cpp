// The built program in a real terminal: loading one list file and removing another through
// the chooser, with the arrow keys and Enter.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/list_files.h"
#include "support/word_lists.h"
#include "tmux_terminal.h"

namespace lexbrio::e2e {
namespace {

namespace fs = std::filesystem;
using lexbrio::testing::fileBytes;
using lexbrio::testing::listFixture;
using lexbrio::testing::namesIn;
using lexbrio::testing::ScratchDirectory;

int indexOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

int centredColumn(const std::string& text) {
    return 40 - static_cast<int>(text.size()) / 2;
}

// Waits until `name`, centred on `row`, stands on the highlight's blue background.
bool waitForHighlight(TmuxTerminal& terminal, const std::string& name, int row) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        const PaneSnapshot pane = terminal.snapshot();
        const int col = centredColumn(name);
        if (pane.textAt(col, row, static_cast<int>(name.size())) == name &&
            pane.cellAt(col, row).bg == ansi::kBlue) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The rows of the chooser's names hold exactly `names`, in order, on black but for `lit`.
void expectPage(const PaneSnapshot& pane, const std::vector<std::string>& names, int lit) {
    EXPECT_EQ(pane.textAt(centredColumn("Choose a file name"), 1, 18), "Choose a file name")
        << pane.dump();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        const int row = i + 2;
        const int col = centredColumn(names[static_cast<std::size_t>(i)]);
        EXPECT_EQ(
            pane.textAt(col, row, static_cast<int>(names[static_cast<std::size_t>(i)].size())),
            names[static_cast<std::size_t>(i)])
            << pane.dump();
        EXPECT_EQ(pane.cellAt(col, row).bg, i == lit ? ansi::kBlue : ansi::kBlack) << "row " << row;
        EXPECT_EQ(pane.cellAt(col, row).fg % 8, i == lit ? ansi::kWhite : ansi::kCyan)
            << "row " << row;
    }
}

// After Enter on a list file Load shows it with Review, which waits for a key; the menu
// ignores that key if Review has already come back.
void backToMenu(TmuxTerminal& terminal) {
    terminal.type("x");
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
}

TEST(ListFilesEndToEnd, LoadOneListAndRemoveAnother) {
    ScratchDirectory dir;
    const std::string animalsFile = fileBytes(listFixture("ANIMALS.DAT"));
    dir.write("ANIMALS.DAT", animalsFile);
    dir.write("SPARE.DAT", animalsFile);
    dir.write("spanish-animals.DAT", animalsFile);
    dir.write("KEEP.DAT", fileBytes(listFixture("TRUNCATED.DAT")));
    const std::vector<std::string> names = namesIn(dir.path());
    ASSERT_EQ(names.size(), 4u);
    const std::string animals = dir.read("ANIMALS.DAT");

    TmuxTerminal terminal(TmuxTerminal::lexbrio(dir.path().string()));
    ASSERT_TRUE(terminal.waitForText("Hit a key to continue.....")) << terminal.dump();
    terminal.type("x");
    ASSERT_TRUE(terminal.waitForText("No list is loaded")) << terminal.dump();

    // Load: down once round the page, wrapping to the first name, then on to the long-named
    // copy of the animals list.
    terminal.type("3");
    ASSERT_TRUE(terminal.waitForText("Choose a file name")) << terminal.dump();
    ASSERT_TRUE(waitForHighlight(terminal, names[0], 2)) << terminal.dump();
    expectPage(terminal.snapshot(), names, 0);
    const int load = indexOf(names, "spanish-animals.DAT");
    for (int i = 0; i < 4 + load; ++i) {
        terminal.down();
    }
    ASSERT_TRUE(waitForHighlight(terminal, names[static_cast<std::size_t>(load)], load + 2))
        << terminal.dump();
    expectPage(terminal.snapshot(), names, load);
    terminal.enter();
    backToMenu(terminal);
    ASSERT_TRUE(terminal.waitForTextGone("No list is loaded")) << terminal.dump();

    // Remove: up from the first name wraps round to the last, then on to SPARE.DAT.
    terminal.type("5");
    ASSERT_TRUE(terminal.waitForText("Choose a file name")) << terminal.dump();
    ASSERT_TRUE(waitForHighlight(terminal, names[0], 2)) << terminal.dump();
    const int remove = indexOf(names, "SPARE.DAT");
    for (int i = 0; i < 4 - remove; ++i) {
        terminal.up();
    }
    ASSERT_TRUE(waitForHighlight(terminal, names[static_cast<std::size_t>(remove)], remove + 2))
        << terminal.dump();
    terminal.enter();
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();

    EXPECT_FALSE(fs::exists(dir.path() / "SPARE.DAT"));
    EXPECT_EQ(dir.read("ANIMALS.DAT"), animals);
    EXPECT_EQ(dir.read("spanish-animals.DAT"), animals);
    EXPECT_TRUE(fs::exists(dir.path() / "KEEP.DAT"));
    // The loaded list is still the one in memory.
    EXPECT_EQ(terminal.snapshot().row(2).find("No list is loaded"), std::string::npos);

    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
}

}  // namespace
}  // namespace lexbrio::e2e
