// The built program in a real terminal: a save that runs into the file size limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/headless.h"
#include "tmux_terminal.h"

namespace lexbrio::e2e {
namespace {

using lexbrio::testing::namesIn;
using lexbrio::testing::ScratchDirectory;

// Text number `n` of a column, 20 characters: short of filling its field, so Enter ends it.
std::string text(char column, int n) {
    std::string text = column + std::to_string(n);
    text.resize(20, column);
    return text;
}

// Under `ulimit -f 1` a write past the limit would send SIGXFSZ, which kills a program that
// does not ignore it; the program ignores it, so the write fails and the save says why.
TEST(SaveEndToEnd, PastTheFileSizeLimitIsAFailedSaveAndTheListStaysInMemory) {
    ScratchDirectory dir;
    const std::string old = "Old list\r\n1cat\r\nchat\r\nchats\r\n";
    dir.write("BIG.DAT", old);
    TerminalCommand command = TmuxTerminal::lexbrio(dir.path().string());
    command.argv = {"sh", "-c", "ulimit -f 1 && exec \"$0\"", LEXBRIO_BINARY};
    TmuxTerminal terminal(command);
    ASSERT_TRUE(terminal.waitForText("Hit a key to continue.....")) << terminal.dump();
    terminal.type("x");
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();

    // 20 words of 66 characters: a list file of well over 1 KiB.
    terminal.type("4");
    ASSERT_TRUE(terminal.waitForText("English")) << terminal.dump();
    for (int n = 1; n <= 20; ++n) {
        for (const char column : {'e', 'f', 'p'}) {
            terminal.type(text(column, n));
            terminal.enter();
        }
    }
    terminal.enter();
    ASSERT_TRUE(terminal.waitForText("You have entered 20 words.")) << terminal.dump();
    terminal.type("Big");
    terminal.enter();
    ASSERT_TRUE(terminal.waitForText("Filename to save (no extension):")) << terminal.dump();
    terminal.type("BIG");
    terminal.enter();

    ASSERT_TRUE(terminal.waitForText("Could not save BIG.DAT: File too large")) << terminal.dump();
    terminal.enter();
    ASSERT_TRUE(terminal.waitForText("The list was not saved; it stays in memory."))
        << terminal.dump();
    terminal.type("x");
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
    EXPECT_FALSE(terminal.snapshot().contains("No list is loaded")) << terminal.dump();
    // Review shows the typed list.
    terminal.type("1");
    ASSERT_TRUE(terminal.waitForText(text('p', 20))) << terminal.dump();
    terminal.type("x");
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();

    EXPECT_EQ(dir.read("BIG.DAT"), old);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"BIG.DAT"});
}

}  // namespace
}  // namespace lexbrio::e2e
