// The whole program, start-up to Quit, on the headless console.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/version.h"
#include "base/commit_record.h"
#include "console/colours.h"
#include "support/assertions.h"
#include "support/files.h"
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

// The list as the program starts it, all zero, is the list titled "None" for the activities
// too: Esc in Review's chooser leaves it, and Review heads it so.
TEST_F(Program, ReviewHeadsTheListAsTheProgramStartsItNone) {
    directory.write("ANIMALS.DAT", fileBytes(listFixture("ANIMALS.DAT")));
    wordList = kUnwrittenList;
    const KeyScript keys = KeyScript{}.text(" ").text("1").escape().text(" ").text("6");
    ScreenAtEachKey& watched = attachWatched(keys, false);

    EXPECT_EQ(lexbrioMain(), 0);

    ASSERT_EQ(watched.screens.size(), keys.keys.size());
    const std::vector<std::string>& review = watched.screens[3];
    ASSERT_FALSE(review.empty());
    EXPECT_EQ(review[0].substr(37), "None") << review[0];
    EXPECT_TRUE(sameWordList(wordList, WordList{}));
}

// The notice takes the whole of a two-code key: a scan code that equals the code of a digit
// does not choose a menu entry before the menu has been seen.
TEST_F(Program, ATwoCodeKeyEndsTheNoticeWhole) {
    ScreenAtEachKey& watched = attachWatched(KeyScript{}.extended('6').text("6"), false);
    EXPECT_EQ(lexbrioMain(), 0);
    ASSERT_EQ(watched.screens.size(), 2u);
    EXPECT_EQ(watched.screens[1][0].find("Lexbrio Menu"), 33u);
}

namespace {

// A commit record that a process now gone left in the current directory, before its first
// rename: LIST.DAT and LIST-2.DAT hold the old lists, and their temporaries the new ones.
pid_t leaveKilledSave() {
    const pid_t gone = endedProcessId();
    CommitRecord record;
    record.writer = gone;
    for (const std::string name : {"LIST.DAT", "LIST-2.DAT"}) {
        const std::string temporary = ".lexbrio-save-" + std::to_string(gone) + "-" + name + ".tmp";
        std::ofstream(name, std::ios::binary) << "old " << name;
        std::ofstream(temporary, std::ios::binary) << "new " << name;
        const std::string bytes = "new " + name;
        record.steps.push_back({temporary, name, bytes.size(), contentHash(bytes)});
    }
    EXPECT_EQ(writeCommitRecord(".", record), 0);
    return gone;
}

}  // namespace

// A save that a killed run left unfinished is finished before the notice, silently.
TEST_F(Program, FinishesASaveAKilledRunLeftBeforeTheNotice) {
    leaveKilledSave();
    attachHeadless(KeyScript{}, 80, 25, false);
    EXPECT_THROW(lexbrioMain(), InputEnded);
    EXPECT_EQ(rowAt(6), "Hit a key to continue.....");
    EXPECT_EQ(fileBytes("LIST.DAT"), "new LIST.DAT");
    EXPECT_EQ(fileBytes("LIST-2.DAT"), "new LIST-2.DAT");
    std::vector<std::string> names = namesIn(".");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LIST-2.DAT", "LIST.DAT"})) << "nothing else";
}

// One that cannot be finished is shown first, in red as a list that could not be loaded, and
// left as it is; a key brings the notice, in its own colours.
TEST_F(Program, ShowsASaveThatCannotBeFinishedBeforeTheNotice) {
    const pid_t gone = leaveKilledSave();
    const std::string temporary = ".lexbrio-save-" + std::to_string(gone) + "-LIST-2.DAT.tmp";
    std::filesystem::remove(temporary);
    ScreenAtEachKey& watched = attachWatched(KeyScript{}.text("x"), false);
    EXPECT_THROW(lexbrioMain(), InputEnded);
    ASSERT_EQ(watched.screens.size(), 2u);
    const std::string shown = watched.screens[0][0] + " " + watched.screens[0][1];
    EXPECT_TRUE(shown.starts_with("A save that process " + std::to_string(gone) +
                                  " left unfinished in the current directory cannot be "
                                  "finished: the new LIST-2.DAT, in"))
        << shown;
    EXPECT_EQ(watched.screens[1][5], "Hit a key to continue.....");
    EXPECT_EQ(rowAt(1), "Lexbrio, a vocabulary drill for the colour text screen.");
    EXPECT_TRUE(colourAt(1, 1, 56, kLightCyan));
    EXPECT_EQ(fileBytes("LIST.DAT"), "old LIST.DAT");
    EXPECT_TRUE(std::filesystem::exists(".lexbrio-commit"));
}
