// The main menu and printCentered on the headless screen.
#include <gtest/gtest.h>

#include <cstring>

#include "app/main_menu.h"
#include "app/program.h"
#include "console/colours.h"
#include "support/program.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

// The drawing test expects "No list is loaded" without setting a title, so it relies on the
// fixture to put the shared wordList back after tests that write titles such as "Nonesuch".
struct Menu : ProgramTest {};

}  // namespace

TEST_F(Menu, DrawsEveryEntryOnItsRowFromItsColumnInItsColour) {
    // showMenu draws and then waits for a choice, so a script needs a valid digit for it to
    // return; the screen stays as drawn for the checks.
    attachHeadless(KeyScript{}.text("1"));
    EXPECT_EQ(showMenu(), 0);
    struct Entry {
        int row, column;
        const char* text;
        int colour;
    };
    // Columns count from 1, and the entries but the prompt are centred: "6. Quit" has 7
    // characters, so it starts at 40 - 3 = 37.
    const Entry entries[] = {
        {1, 34, "Lexbrio Menu", kBlue},
        {2, 32, "No list is loaded", kBlue},
        {8, 30, "1. Review vocab words", kGreen},
        {10, 34, "2. Test words", kGreen},
        {12, 33, "3. Load a list", kGreen},
        {14, 30, "4. Create a new list", kGreen},
        {16, 32, "5. Remove a list", kGreen},
        {18, 37, "6. Quit", kRed},
        {22, 10, "Make your choice--\xDB", kMagenta},
    };
    for (const Entry& e : entries) {
        const int length = static_cast<int>(std::strlen(e.text));
        EXPECT_EQ(rowAt(e.row), std::string(e.column - 1, ' ') + e.text) << dump();
        EXPECT_TRUE(colourAt(e.column, e.row, length, e.colour)) << e.text;
    }
    // With the nine entry rows these make up the 25 rows of the screen, so stray text on an
    // unlisted row fails.
    for (const int blank : {3, 4, 5, 6, 7, 9, 11, 13, 15, 17, 19, 20, 21, 23, 24, 25}) {
        EXPECT_EQ(rowAt(blank), "") << "row " << blank;
    }
    // The prompt's 19 characters fill columns 10 to 28, so the cursor rests just after the block.
    EXPECT_EQ(screen().cursorColumn, 29);
    EXPECT_EQ(screen().cursorRow, 22);
    EXPECT_EQ(mainWindow.foreground(), kLightCyan);
}

TEST_F(Menu, ShowsNoListIsLoadedOnlyForTheTitleNone) {
    struct Case {
        const char* title;
        bool shown;
    };
    // The whole title is compared, ignoring case: a trailing blank or a longer word makes it
    // another title, and so does an empty one.
    for (const Case c :
         {Case{"None", true}, Case{"NONE", true}, Case{"none", true}, Case{"nOnE", true},
          Case{"", false}, Case{"Animals", false}, Case{"None ", false}, Case{"Nonesuch", false}}) {
        std::strcpy(wordList.title, c.title);
        attachHeadless(KeyScript{}.text("6"));
        EXPECT_EQ(showMenu(), 5);
        EXPECT_EQ(rowAt(2), c.shown ? std::string(31, ' ') + "No list is loaded" : "")
            << '"' << c.title << '"';
    }
}

// The program's list as it starts, all zero, holds no title: it is "None" all the same.
TEST_F(Menu, ShowsNoListIsLoadedForTheListAsTheProgramStartsIt) {
    wordList = kUnwrittenList;
    attachHeadless(KeyScript{}.text("6"));
    EXPECT_EQ(showMenu(), 5);
    EXPECT_EQ(rowAt(2), std::string(31, ' ') + "No list is loaded") << dump();
}

TEST_F(Menu, ReturnsTheDigitMinusOneAndIgnoresEveryOtherKey) {
    for (int digit = 1; digit <= 6; ++digit) {
        attachHeadless(
            KeyScript{}.text("0789aQ ").enter().escape().backspace().outsideCodePage().key(
                static_cast<std::uint8_t>('0' + digit)));
        EXPECT_EQ(showMenu(), digit - 1);
        // An empty script shows that the digit was the key that ended the menu; had an earlier key
        // been accepted, the later ones would remain.
        EXPECT_EQ(headless().script.keys.size(), 0u);
        EXPECT_EQ(screen().bellCount, 0) << "ignored keys make no sound";
    }
}

TEST_F(Menu, IgnoredKeysChangeNothingOnTheScreen) {
    // Running out of keys stops the menu while it still waits, which leaves its screen to be
    // captured as the baseline.
    attachHeadless(KeyScript{}.text("9"));
    EXPECT_THROW(showMenu(), InputEnded);
    const std::string before = dump();
    attachHeadless(KeyScript{}.text("9x").up().enter());
    EXPECT_THROW(showMenu(), InputEnded);
    EXPECT_EQ(dump(), before);
}

TEST_F(Menu, JudgesTheScanCodeOfATwoByteKeyAsACharacter) {
    // A scan code that equals the code of the digit 2 chooses entry 2; Up is no menu key.
    attachHeadless(KeyScript{}.up().extended('2'));
    EXPECT_EQ(showMenu(), 1);
}

TEST(PrintCentered, StartsAtHalfTheWidthLessHalfTheLength) {
    struct Case {
        int length;
        int column;  // 0: the cursor is not moved
    };
    // Halves round down: 3 gives 40 - 1 = 39 and 79 gives 40 - 39 = 1, while 80 gives column 0,
    // which is off the screen.
    for (const Case c : {Case{3, 39}, Case{4, 38}, Case{79, 1}, Case{80, 0}, Case{0, 40}}) {
        attachHeadless();
        // The cursor is parked away from row 4, so that text printed without a move shows up here
        // instead.
        mainWindow << moveTo(5, 7);
        printCentered(std::string(static_cast<std::size_t>(c.length), 'x'), 4);
        if (c.column == 0) {
            EXPECT_EQ(textAt(5, 7, 80 - 4), std::string(76, 'x')) << "starts where it stood";
        } else {
            std::string row = std::string(static_cast<std::size_t>(c.column - 1), ' ') +
                              std::string(static_cast<std::size_t>(c.length), 'x');
            // Padding to 80 makes the comparison cover the cells right of the text too.
            row.resize(80, ' ');
            EXPECT_EQ(textAt(1, 4, 80), row) << c.length;
            EXPECT_EQ(screen().cursorColumn, c.column + c.length) << c.length;
            EXPECT_EQ(screen().cursorRow, 4);
        }
    }
}
