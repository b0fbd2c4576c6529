// The built program in a real terminal, where a user's stray key or a refused removal must not
// cost a list or a page: Remove tells its failure, Create keeps the list on an empty first
// field, and Review's pauses take the whole of an arrow or PgDn.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/files.h"
#include "support/headless.h"
#include "support/word_lists.h"
#include "tmux_terminal.h"
#include "wordlist/list_file.h"

namespace lexbrio::e2e {
namespace {

namespace fs = std::filesystem;
using lexbrio::testing::fileBytes;
using lexbrio::testing::listFixture;
using lexbrio::testing::numberedList;
using lexbrio::testing::numberedWord;
using lexbrio::testing::ScratchDirectory;
using namespace std::chrono_literals;

// Passes the listing with a regular file, then swaps it for a directory before Enter, so the
// removal fails because of what the name now is. Unlike a permission refusal, this also fails for
// root.
TEST(StrayKeysEndToEnd, ARefusedRemovalIsToldUntilAKey) {
    ScratchDirectory dir;
    dir.write("ONE.DAT", fileBytes(listFixture("ANIMALS.DAT")));
    TmuxTerminal terminal(TmuxTerminal::lexbrio(dir.path().string()));
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();

    terminal.type("5");
    ASSERT_TRUE(terminal.waitForText("ONE.DAT")) << terminal.dump();
    // A directory comes to stand under the name after the listing.
    fs::remove(dir.path() / "ONE.DAT");
    fs::create_directory(dir.path() / "ONE.DAT");
    terminal.enter();

    // The reason is the system's text for EISDIR, which Linux gives when unlink() meets a
    // directory.
    const std::string message = "Could not remove ONE.DAT: Is a directory";
    ASSERT_TRUE(terminal.waitForText(message)) << terminal.dump();
    const PaneSnapshot pane = terminal.snapshot();
    EXPECT_EQ(pane.textAt(1, 1, static_cast<int>(message.size())), message);
    EXPECT_EQ(pane.cellAt(1, 1).fg, ansi::kRed);
    // No key is sent during this wait, so a message that cleared itself would be missing from the
    // fresh snapshot taken next; `pane` is too old to show that.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(terminal.snapshot().contains(message)) << "the message went without a key";

    terminal.down();
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
    // The directory is empty, so a call such as std::filesystem::remove would have deleted it;
    // that it still stands shows the refusal was real.
    EXPECT_TRUE(fs::is_directory(dir.path() / "ONE.DAT"));
    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
}

// Loads a list, opens Create and leaves it at once, then checks the list twice: by the menu's
// status line and by its words in Review.
TEST(StrayKeysEndToEnd, EnterOnCreatesFirstFieldKeepsTheLoadedList) {
    ScratchDirectory dir;
    dir.write("ANIMALS.DAT", fileBytes(listFixture("ANIMALS.DAT")));
    TmuxTerminal terminal(TmuxTerminal::lexbrio(dir.path().string()));
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();

    terminal.type("3");
    ASSERT_TRUE(terminal.waitForText("Choose a file name")) << terminal.dump();
    // The scratch directory holds only this one list, so Enter needs no moving about first.
    terminal.enter();
    ASSERT_TRUE(terminal.waitForText("chiens")) << terminal.dump();
    terminal.type("x");
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();

    terminal.type("4");
    ASSERT_TRUE(terminal.waitForText("1.")) << terminal.dump();
    terminal.enter();
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
    EXPECT_FALSE(terminal.snapshot().contains("No list is loaded")) << terminal.dump();

    terminal.type("1");
    ASSERT_TRUE(terminal.waitForText("mouton")) << "Review lost the list:\n" << terminal.dump();
    EXPECT_TRUE(terminal.snapshot().contains("Animals"));
    terminal.type("x");
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
}

// Fifty words at 22 to a page give pages that start at words 1, 23 and 45, the last one holding
// six.
TEST(StrayKeysEndToEnd, ReviewShowsEveryPageWhateverKeyEndsThePause) {
    ScratchDirectory dir;
    dir.write("FIFTY.DAT", listFileBytes(numberedList(50)));
    TmuxTerminal terminal(TmuxTerminal::lexbrio(dir.path().string()));
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();

    terminal.type("3");
    ASSERT_TRUE(terminal.waitForText("Choose a file name")) << terminal.dump();
    terminal.enter();
    ASSERT_TRUE(terminal.waitForText("Paused. Hit a key")) << terminal.dump();
    // row() counts from 1, while the rows passed to waitUntil() count from 0, so row(4) here and
    // rows[3] below are the same line. The added space makes the whole word match, not just its
    // beginning.
    EXPECT_TRUE(terminal.snapshot().row(4).starts_with(numberedWord(1).english + " "));

    terminal.down();
    // Waits for the first word to change, because the pause prompt stands on both pages and could
    // not tell them apart.
    ASSERT_TRUE(terminal.waitUntil([](const std::vector<std::string>& rows) {
        return rows[3].starts_with(numberedWord(23).english + " ");
    })) << terminal.dump();
    // Page 2 stays for a key of its own.
    std::this_thread::sleep_for(300ms);
    // Down arrives as an escape sequence of three bytes. Were each taken as a key, the leftover
    // two would have ended this pause as well and page 2 would be gone by now.
    const PaneSnapshot page2 = terminal.snapshot();
    EXPECT_TRUE(page2.row(4).starts_with(numberedWord(23).english + " ")) << page2.dump();
    EXPECT_TRUE(page2.contains("Paused. Hit a key")) << page2.dump();

    // NPage is tmux's name for PgDn, whose sequence is longer than an arrow's; it too must turn
    // just one page.
    terminal.key("NPage");
    ASSERT_TRUE(terminal.waitUntil([](const std::vector<std::string>& rows) {
        return rows[3].starts_with(numberedWord(45).english + " ");
    })) << terminal.dump();
    terminal.type("x");
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
}

}  // namespace
}  // namespace lexbrio::e2e
