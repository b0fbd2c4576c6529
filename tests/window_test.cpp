#include <gtest/gtest.h>

#include "console/console.h"
#include "console/headless_backend.h"
#include "console/layout.h"

using namespace lexbrio;

TEST(Window, WritesAtCursorInItsColours) {
    attachConsole(std::make_unique<HeadlessBackend>(80, 25));
    mainWindow << setColour(11) << moveTo(3, 2) << "ab";
    EXPECT_EQ(console().screen().text(3, 2, 2), "ab");
    EXPECT_EQ(console().screen().at(3, 2).fg, 11);
}
