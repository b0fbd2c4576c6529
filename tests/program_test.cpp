// The whole program, start-up to Quit, on the headless console.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/version.h"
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
    const std::string contactLine = std::string(kContact) + " if you use this program.";
    EXPECT_EQ(rowAt(3), contactLine);
    EXPECT_TRUE(colourAt(1, 1, 56, kLightCyan));
    EXPECT_TRUE(colourAt(1, 3, static_cast<int>(contactLine.size()), kLightCyan));
    EXPECT_EQ(rowAt(4), "");
    EXPECT_EQ(rowAt(5), "");
    EXPECT_EQ(rowAt(6), "Hit a key to continue.....");
    EXPECT_TRUE(colourAt(1, 6, 26, kRed));
    EXPECT_EQ(screen().cursorColumn, 27);
    EXPECT_EQ(screen().cursorRow, 6);
    EXPECT_EQ(mainWindow.foreground(), kLightCyan);
}

// What the pictures of the program are made with, whatever address the build has.
TEST_F(Program, TheNoticeGivesTheContactItIsGiven) {
    attachHeadless(KeyScript{}, 80, 25, false);
    EXPECT_THROW(lexbrioMain("words@example.net"), InputEnded);
    EXPECT_EQ(rowAt(3), "words@example.net if you use this program.");
    EXPECT_EQ(rowAt(6), "Hit a key to continue.....");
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

// In a directory without list files each action ends at once or at its first key: Review and
// Test after Load ran Create (Enter on the first field) and their one key, Load after Create
// and a Review, Create on Enter, Remove at once. The menu is on the screen at each menu key.
TEST_F(Program, EveryChoiceButQuitComesBackToTheMenu) {
    const KeyScript keys = KeyScript{}
                               .text(" ")
                               .text("1")
                               .enter()
                               .text(" ")
                               .text("2")
                               .enter()
                               .text(" ")
                               .text("3")
                               .enter()
                               .enter()
                               .text(" ")
                               .text("4")
                               .enter()
                               .text("5")
                               .text("6");
    ScreenAtEachKey& watched = attachWatched(keys, false);

    EXPECT_EQ(lexbrioMain(), 0);

    ASSERT_EQ(watched.screens.size(), keys.keys.size());
    for (std::size_t i = 0; i < keys.keys.size(); ++i) {
        const char key = static_cast<char>(keys.keys[i].code);
        if (key >= '1' && key <= '6') {
            EXPECT_NE(watched.screens[i][0].find("Lexbrio Menu"), std::string::npos)
                << "no menu before key " << key << ": " << watched.screens[i][0];
        }
    }
    EXPECT_TRUE(screenIsBlank()) << dump();
    EXPECT_TRUE(std::filesystem::is_empty(directory.path())) << "nothing was typed to save";
}

// The notice takes the whole of a two-code key: a scan code that equals the code of a digit
// does not choose a menu entry before the menu has been seen.
TEST_F(Program, ATwoCodeKeyEndsTheNoticeWhole) {
    ScreenAtEachKey& watched = attachWatched(KeyScript{}.extended('6').text("6"), false);
    EXPECT_EQ(lexbrioMain(), 0);
    ASSERT_EQ(watched.screens.size(), 2u);
    EXPECT_EQ(watched.screens[1][0].find("Lexbrio Menu"), 33u);
}
