/*
 * Checks that text ending in a window's last cell is written without scrolling the contents or
 * moving the cursor on, while text ending earlier advances or wraps it normally. Each case sets up
 * its own screen and window, so none depends on another.
 */
#include <gtest/gtest.h>

#include "support/headless.h"

using namespace lexbrio;
using namespace lexbrio::testing;

// A window of 3 x 2 cells at (5, 5); its bottom-right cell is (7, 6).
TEST(WindowWithoutScrolling, OnlyTheBottomRightCellKeepsTheCursor) {
    const struct {
        const char* name;
        int col;
        int row;
        const char* text;
        int cursorCol;  // window-relative, afterwards
        int cursorRow;
        const char* row1;
        const char* row2;
    } cases[] = {
        {"fills the last row", 1, 2, "xyz", 3, 2, "abc", "xyz"},
        {"fills the whole window", 1, 1, "uvwxyz", 3, 2, "uvw", "xyz"},
        {"fills the first row: wraps as usual", 1, 1, "xyz", 1, 2, "xyz", "de "},
        {"short of the last cell", 1, 2, "xy", 3, 2, "abc", "xy "},
        {"one character in the last cell", 3, 2, "z", 3, 2, "abc", "dez"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        attachHeadless({}, 80, 25, false);
        Window window;
        window.reset(screen().whole());
        window.setRegion(5, 5, 7, 6);
        // Leaves rows "abc" and "de "; a scroll would push "abc" out of the first row.
        window << "abcde";
        window << moveTo(c.col, c.row);

        window.writeWithoutScrolling(c.text);

        // Screen coordinates here, window-relative ones for the cursor: screen (5, 5) is window
        // (1, 1).
        EXPECT_EQ(textAt(5, 5, 3), c.row1);
        EXPECT_EQ(textAt(5, 6, 3), c.row2);
        EXPECT_EQ(window.cursorColumn(), c.cursorCol);
        EXPECT_EQ(window.cursorRow(), c.cursorRow);
    }
}
