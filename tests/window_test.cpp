#include <gtest/gtest.h>

#include "support/headless.h"

using namespace lexbrio;
using namespace lexbrio::testing;

TEST(Window, WritesAtCursorInItsColours) {
    attachHeadless();
    mainWindow << setColour(11) << moveTo(3, 2) << "ab";
    EXPECT_EQ(textAt(3, 2, 2), "ab");
    EXPECT_TRUE(colourAt(3, 2, 2, 11));
}
