// The cursor-move planner: the fewest bytes from one cell to another, and those bytes are what
// it costs.
#include "terminal/cursor_moves.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "capability_sets.h"

namespace lexbrio {
namespace {

using testing::visible;

// The xterm set without cursorRight, which leaves a move to the right with two ways: the full
// address, or writing the gap's text again.
TerminalCapabilities withoutCursorRight() {
    TerminalCapabilities caps = testing::xtermLike();
    caps.cursorRight.clear();
    return caps;
}

// vt100's moves carry padding marks, which are no bytes on the line.
TerminalCapabilities paddedMoves() {
    // Were the marks counted, "\x1b[4C$<2>" would cost eight bytes instead of four and lose to
    // rewriting "abcd", so the padded cases would expect other bytes.
    TerminalCapabilities caps = testing::xtermLike();
    caps.cursorAddress = std::string("\x1b[%i%p1%d;%p2%dH$<5>");
    caps.cursorRight = std::string("\x1b[%p1%dC$<2>");
    return caps;
}

struct MoveCase {
    const char* name;
    // A function, not a value, so the set is built when the test runs and not while the table is
    // initialised.
    TerminalCapabilities (*terminal)();
    CursorPlace from;
    CursorPlace to;
    // The text offered for the cells between the two places, or "" when there is none to offer. It
    // counts only if its length is exactly the gap.
    const char* rewrite;
    std::string expected;
};

// CTest shows the case by its name, not as the bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

// A place left at its defaults means that the cursor's position is not known, so relative moves
// are ruled out.
constexpr CursorPlace kUnknown{};

// Places count from 0 and the terminal from 1, so {4, 9} is sent as "\x1b[5;10H". "\x1b[3C" takes
// four bytes, so three letters are cheaper to rewrite; at four letters it is a tie, which the move
// wins. Without cursorRight the rival is "\x1b[1;5H", six bytes, and the same four letters win.
const MoveCase kMoveCases[] = {
    {"UnknownPlaceGoesByAddress", testing::xtermLike, kUnknown, {4, 9}, "", "\x1b[5;10H"},
    {"SamePlaceSendsNothing", testing::xtermLike, {3, 7}, {3, 7}, "", ""},
    {"StartOfTheRowIsACarriageReturn", testing::xtermLike, {3, 40}, {3, 0}, "", "\r"},
    {"RightAlongTheRowIsCursorRight", testing::xtermLike, {3, 10}, {3, 30}, "", "\x1b[20C"},
    {"LeftAlongTheRowGoesByAddress", testing::xtermLike, {3, 40}, {3, 20}, "", "\x1b[4;21H"},
    {"AnotherRowGoesByAddress", testing::xtermLike, {3, 10}, {4, 10}, "", "\x1b[5;11H"},
    {"ShortGapIsWrittenAgain", testing::xtermLike, {3, 10}, {3, 13}, "abc", "abc"},
    {"GapAsLongAsTheMoveIsMovedOver", testing::xtermLike, {3, 10}, {3, 14}, "abcd", "\x1b[4C"},
    {"RewriteNotCoveringTheGapIsNotUsed", testing::xtermLike, {3, 10}, {3, 12}, "abc", "\x1b[2C"},
    {"RewriteIsNoWayLeft", testing::xtermLike, {3, 10}, {3, 8}, "ab", "\x1b[4;9H"},
    {"WithoutCursorRightTheAddressIsUsed", withoutCursorRight, {3, 10}, {3, 30}, "", "\x1b[4;31H"},
    {"WithoutCursorRightALongerGapIsWrittenAgain",
     withoutCursorRight,
     {0, 0},
     {0, 4},
     "abcd",
     "abcd"},
    {"PaddingMarksCostNothingSinceTheyAreNotSent",
     paddedMoves,
     {3, 10},
     {3, 14},
     "abcd",
     "\x1b[4C"},
    {"PaddedAddressIsSentWithoutItsMark", paddedMoves, kUnknown, {0, 0}, "", "\x1b[1;1H"},
};

class CursorMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CursorMoves, TakeTheFewestBytes) {
    const MoveCase& c = GetParam();
    const std::string bytes = planCursorMove(c.terminal(), c.from, c.to, c.rewrite);
    EXPECT_EQ(visible(bytes), visible(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Planner, CursorMoves, ::testing::ValuesIn(kMoveCases),
                         [](const ::testing::TestParamInfo<MoveCase>& testInfo) {
                             // GoogleTest builds the test's name from this, so case names must be
                             // unique and hold just letters, digits and underscores.
                             return std::string(testInfo.param.name);
                         });

}  // namespace
}  // namespace lexbrio
