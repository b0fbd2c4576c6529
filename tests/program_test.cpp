// The whole program, start-up to Quit, on the headless console.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/program.h"
#include "console/colours.h"
#include "support/program.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

struct Program : ProgramTest {
    ScratchDirectory directory;
};

bool screenIsBlank() {
    for (int row = 1; row <= screen().height(); ++row) {
        if (!rowAt(row).empty()) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST_F(Program, ShowsTheNoticeThenTheMenu) {
    attachHeadless(KeyScript{}, 80, 25, false);
    EXPECT_THROW(lexbrioMain(), InputEnded);
    EXPECT_EQ(rowAt(1), "Lexbrio, a vocabulary drill for the colour text screen.");
    EXPECT_EQ(rowAt(2), "Please send a note to");
    EXPECT_EQ(rowAt(3), "lexbrio@example.org if you use this program.");
    EXPECT_TRUE(colourAt(1, 1, 56, kLightCyan));
    EXPECT_TRUE(colourAt(1, 3, 44, kLightCyan));
    EXPECT_EQ(rowAt(4), "");
    EXPECT_EQ(rowAt(5), "");
    EXPECT_EQ(rowAt(6), "Hit a key to continue.....");
    EXPECT_TRUE(colourAt(1, 6, 26, kRed));
    EXPECT_EQ(screen().cursorColumn, 27);
    EXPECT_EQ(screen().cursorRow, 6);
    EXPECT_EQ(mainWindow.foreground(), kLightCyan);
}

TEST_F(Program, QuitsAtOnceWithABlankScreenAndStatusZero) {
    attachHeadless(KeyScript{}.text(" 6"), 80, 25, false);
    EXPECT_EQ(lexbrioMain(), 0);
    EXPECT_TRUE(screenIsBlank()) << dump();
    EXPECT_TRUE(pluralColumn.isActive());
    EXPECT_EQ(screen().cursorColumn, 55);
    EXPECT_EQ(screen().cursorRow, 4);
    EXPECT_TRUE(std::filesystem::is_empty(directory.path())) << "no list file written";
}

TEST_F(Program, LaysOutTheWindowsAndTheirColours) {
    attachHeadless(KeyScript{}.text(" 6"), 80, 50, false);
    EXPECT_EQ(lexbrioMain(), 0);
    EXPECT_EQ(mainWindow.region(), (Rect{1, 1, 80, 50}));
    EXPECT_EQ(englishColumn.region(), (Rect{1, 4, 27, 50}));
    EXPECT_EQ(foreignColumn.region(), (Rect{28, 4, 54, 50}));
    EXPECT_EQ(pluralColumn.region(), (Rect{55, 4, 80, 50}));
    EXPECT_EQ(englishColumn.foreground(), kGreen);
    EXPECT_EQ(foreignColumn.foreground(), kLightBlue);
    EXPECT_EQ(pluralColumn.foreground(), kMagenta);
    EXPECT_EQ(screenHeight, 50);
}

TEST_F(Program, EveryChoiceButQuitComesBackToTheMenu) {
    // Esc in any chooser or an empty first field leaves each action at once.
    attachHeadless(KeyScript{}.text(" 5").escape().text("4").enter().text("6"), 80, 25, false);
    EXPECT_EQ(lexbrioMain(), 0);
}

TEST_F(Program, ATwoByteKeyEndsTheNoticeAndItsScanCodeReachesTheMenu) {
    // A scan code equal to the code of the digit 6: Quit.
    attachHeadless(KeyScript{}.extended('6'), 80, 25, false);
    EXPECT_EQ(lexbrioMain(), 0);
}
