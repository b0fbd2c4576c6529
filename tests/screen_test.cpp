// The in-memory screen itself: what a cell holds, and fills of whole and part rows.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/colours.h"

namespace lexbrio {
namespace {

// The fields share one word: each holds its largest value without touching the others.
TEST(ScreenCell, HoldsEachFieldsLargestValueBesideTheOthers) {
    Cell cell;
    cell.ch = 0x10FFFF;
    EXPECT_EQ(cell, (Cell{0x10FFFF, kLightGrey, kBlack, CellPart::whole}));
    cell.fg = kWhite;
    cell.bg = kLightGrey;
    EXPECT_EQ(cell, (Cell{0x10FFFF, kWhite, kLightGrey, CellPart::whole}));
    cell.part = CellPart::continuation;
    EXPECT_EQ(cell.ch, 0x10FFFFU);
    EXPECT_EQ(cell.fg, static_cast<std::uint32_t>(kWhite));
    EXPECT_EQ(cell.bg, static_cast<std::uint32_t>(kLightGrey));
    EXPECT_EQ(cell.part, CellPart::continuation);
}

TEST(ScreenCell, KeepsACharacterBeyondTheBasicPlane) {
    Screen screen(4, 1);
    screen.put(1, 1, U'\U0001F600', Cell{' ', kRed, kBlue}, true);  // a grinning face
    EXPECT_EQ(screen.utf8Text(1, 1, 4), "\xF0\x9F\x98\x80  ");
    EXPECT_EQ(screen.at(1, 1), (Cell{0x1F600, kRed, kBlue, CellPart::wideStart}));
}

// Six cells by four, each row "a", a wide character in columns 2 and 3, then "def"; a fill
// of dots over `area`, and the rows as they read after it.
struct FillCase {
    const char* name;
    Rect area;
    std::vector<std::string> rows;
};

TEST(ScreenFill, FillsItsAreaAndBlanksTheHalfOfAWideCharacterItCuts) {
    const std::string row =
        "a\xE6\x97\xA5"
        "def";  // a日def
    const FillCase cases[] = {
        {"whole rows", {1, 2, 6, 3}, {row, "......", "......", row}},
        {"the whole screen", {1, 1, 6, 4}, {"......", "......", "......", "......"}},
        {"the last row", {1, 4, 6, 4}, {row, row, row, "......"}},
        {"from a second half to the row's end", {3, 1, 6, 1}, {"a ....", row, row, row}},
        {"from the row's start to a first half", {1, 2, 2, 3}, {row, ".. def", ".. def", row}},
        {"inside a row", {4, 3, 5, 3}, {row, row, "a\xE6\x97\xA5..f", row}},
    };
    for (const FillCase& c : cases) {
        Screen screen(6, 4);
        for (int r = 1; r <= 4; ++r) {
            screen.put(1, r, U'a', Cell{});
            screen.put(2, r, U'\u65E5', Cell{}, true);
            screen.put(4, r, U'd', Cell{});
            screen.put(5, r, U'e', Cell{});
            screen.put(6, r, U'f', Cell{});
        }
        screen.fill(c.area, Cell{'.', kRed, kBlue});
        for (int r = 1; r <= 4; ++r) {
            EXPECT_EQ(screen.utf8Text(1, r, 6), c.rows[static_cast<std::size_t>(r - 1)])
                << c.name << ", row " << r;
        }
        EXPECT_EQ(screen.at(c.area.right, c.area.bottom), (Cell{'.', kRed, kBlue})) << c.name;
    }
}

// A fill of part rows looks at each row's own edges: a wide character across the right edge
// in the first row, none in the second, one across the left edge in the last.
TEST(ScreenFill, MendsEachRowAtItsOwnEdges) {
    Screen screen(6, 3);
    screen.fill(screen.whole(), Cell{'x', kGreen, kBlack});
    screen.put(4, 1, U'\u65E5', Cell{' ', kGreen, kBlack}, true);
    screen.put(1, 3, U'\u65E5', Cell{' ', kGreen, kBlack}, true);
    screen.fill({2, 1, 4, 3}, Cell{'.', kRed, kBlue});
    EXPECT_EQ(screen.utf8Text(1, 1, 6), "x... x");
    EXPECT_EQ(screen.utf8Text(1, 2, 6), "x...xx");
    EXPECT_EQ(screen.utf8Text(1, 3, 6), " ...xx");
    EXPECT_EQ(screen.at(5, 1), (Cell{' ', kGreen, kBlack})) << "the half left is a blank";
    EXPECT_EQ(screen.at(1, 3), (Cell{' ', kGreen, kBlack}));
}

}  // namespace
}  // namespace lexbrio
