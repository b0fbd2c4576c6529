// The driver waits for screen content and counts bytes; a terminal that shows the wrong cells or
// leaves a query unanswered makes a scenario wait for nothing, or measure the wrong screen.

#include "pty_session.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace lexbrio::bench {
namespace {

VirtualTerminal& fed(VirtualTerminal& terminal, const std::string& bytes) {
    terminal.feed(bytes.data(), bytes.size());
    return terminal;
}

TEST(VirtualTerminal, ShowsTheCellsAnXtermWould) {
    struct Case {
        const char* what;
        std::string bytes;
        int column;
        int row;
        std::string text;
    };
    const Case cases[] = {
        {"text starts at the top left", "Make your choice--", 1, 1, "Make your choice--"},
        {"a cursor address is row;column from 1", "\x1b[5;10Hx", 10, 5, "x"},
        {"erased cells read as spaces", "abcd\x1b[1;2H\x1b[K", 1, 1, "a   "},
        {"text wraps after column 80", std::string(80, 'a') + "b", 1, 2, "b"},
        {"a line feed on the last row scrolls", "\x1b[25;1Hlast\r\n", 1, 24, "last"},
        {"leaving the alternate screen brings the first back",
         "shell\x1b[?1049h\x1b[Hprogram\x1b[?1049l", 1, 1, "shell"},
    };
    for (const Case& c : cases) {
        VirtualTerminal terminal;
        fed(terminal, c.bytes);
        EXPECT_TRUE(terminal.showsAt(c.column, c.row, c.text)) << c.what << "\n" << terminal.dump();
    }
}

TEST(VirtualTerminal, RowsAreUtf8WithBlanksAsSpaces) {
    VirtualTerminal terminal;
    fed(terminal, "\x1b[2;3H\xe2\x96\x88 \xc3\xa9");  // A full block and an e acute.
    EXPECT_EQ(terminal.row(2), "  \xe2\x96\x88 \xc3\xa9" + std::string(75, ' '));
    EXPECT_TRUE(terminal.shows("\xe2\x96\x88 \xc3\xa9"));
    EXPECT_EQ(terminal.row(1), std::string(80, ' '));
}

TEST(VirtualTerminal, ALookAfterMoreBytesSeesThem) {
    VirtualTerminal terminal;
    ASSERT_TRUE(fed(terminal, "first").shows("first"));
    fed(terminal, "\x1b[Hsecond");
    EXPECT_TRUE(terminal.shows("second"));
    EXPECT_FALSE(terminal.shows("first"));
}

TEST(VirtualTerminal, AnswersQueriesOnce) {
    const std::pair<std::string, std::string> cases[] = {
        {"\x1b[5;10H\x1b[6n", "\x1b[5;10R"},  // Cursor position.
        {"\x1b[5n", "\x1b[0n"},               // Status: fine.
        {"\x1b[c", "\x1b[?1;2c"},             // Device attributes: a VT100 with options.
        {"\x1b[?1049hplain text\x1b[1;25r", ""},
    };
    for (const auto& [query, answer] : cases) {
        VirtualTerminal terminal;
        fed(terminal, query);
        EXPECT_EQ(printable(terminal.takeReplies()), printable(answer)) << printable(query);
        EXPECT_EQ(terminal.takeReplies(), "") << printable(query);
    }
}

TEST(VirtualTerminal, TheDownArrowFollowsTheCursorKeyMode) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "\x1b[B"},
        {"\x1b[?1h", "\x1bOB"},  // Application cursor keys, as curses asks for.
        {"\x1b[?1h\x1b[?1l", "\x1b[B"},
    };
    for (const auto& [modes, key] : cases) {
        VirtualTerminal terminal;
        fed(terminal, modes);
        EXPECT_EQ(printable(terminal.arrowDown()), printable(key)) << printable(modes);
        EXPECT_EQ(terminal.takeReplies(), "") << "the key is no reply to the program";
    }
}

// A program that asks where the cursor is gets the answer through the pseudo-terminal.
TEST(PtySession, AnswersTheProgramsQueries) {
    PtySession session({"/bin/sh", "-c",
                        "stty raw -echo; printf '\\033[3;7H\\033[6n';"
                        " reply=$(dd bs=1 count=6 2>/dev/null | tr -d '\\033');"
                        " printf '\\033[1;1Hgot %s.' \"$reply\"; exec sleep 10"},
                       "");
    const Burst burst = session.collect([&] { return session.terminal().shows("got [3;7R."); },
                                        session.startTime());
    EXPECT_TRUE(burst.complete) << session.terminal().dump();
}

// The bytes of a step are all that came in answer to its keys: here the terminal's echo of the
// typed line and cat's copy of it, each ending in CR LF.
TEST(PtySession, AStepCountsEveryByteOfTheAnswer) {
    PtySession session({"/bin/cat"}, "");
    const Burst burst = session.step("hello\r", [&] {
        return session.terminal().showsAt(1, 1, "hello") &&
               session.terminal().showsAt(1, 2, "hello");
    });
    EXPECT_TRUE(burst.complete) << session.terminal().dump();
    EXPECT_EQ(printable(burst.data), "hello\\r\\nhello\\r\\n");
    EXPECT_EQ(burst.bytes, burst.data.size());
    session.send("\x04");  // End of file: cat ends.
    const std::optional<int> status = session.waitExit(kScreenTimeout);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

}  // namespace
}  // namespace lexbrio::bench
