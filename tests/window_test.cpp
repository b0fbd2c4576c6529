// The window semantics the whole program relies on, on the headless screen.
#include <gtest/gtest.h>

#include "console/colours.h"
#include "support/headless.h"
#include "wordlist/list_file.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

// A small window in the middle of the screen: columns 11-15, rows 5-7.
struct SmallWindow : ::testing::Test {
    void SetUp() override {
        attachHeadless({}, 80, 25, false);
        window.setRegion(11, 5, 15, 7);
        window << setColour(kRed) << setBackground(kBlue);
    }
    Window& window = columnWindows[0];
};

}  // namespace

TEST_F(SmallWindow, WritesAtItsCursorInItsColours) {
    window << moveTo(2, 3) << "ab";
    EXPECT_EQ(textAt(12, 7, 2), "ab");
    EXPECT_EQ(screen().at(12, 7), (Cell{'a', kRed, kBlue}));
    EXPECT_EQ(window.cursorColumn(), 4);
    EXPECT_EQ(window.cursorRow(), 3);
}

TEST_F(SmallWindow, MovesOutsideTheRegionAreIgnored) {
    struct Case {
        int col, row;
    };
    for (const Case c : {Case{0, 0}, Case{6, 1}, Case{1, 4}, Case{-1, 2}, Case{0, 2}}) {
        window << moveTo(3, 2) << moveTo(c.col, c.row);
        EXPECT_EQ(window.cursorColumn(), 3) << c.col << "," << c.row;
        EXPECT_EQ(window.cursorRow(), 2) << c.col << "," << c.row;
    }
    window << moveTo(5, 3);
    EXPECT_EQ(screen().cursorColumn, 15);
    EXPECT_EQ(screen().cursorRow, 7);
}

TEST_F(SmallWindow, WrapsAfterTheLastColumnAtOnce) {
    window << "abcde";
    EXPECT_EQ(textAt(11, 5, 5), "abcde");
    EXPECT_EQ(window.cursorColumn(), 1);
    EXPECT_EQ(window.cursorRow(), 2);
    window << "f";
    EXPECT_EQ(textAt(11, 6, 1), "f");
    EXPECT_EQ(textAt(16, 5, 1), " ") << "nothing outside the region";
}

// Messages longer than a row break between words, in a window ten columns wide.
TEST(WrappedText, BreaksBetweenWordsWhereAWordWouldPassTheEdge) {
    const struct {
        const char* what;
        int startColumn;
        const char* text;
        const char* rows[3];
    } cases[] = {
        {"words that fit", 1, "ab cd", {"ab cd", "", ""}},
        {"a word that would pass the edge", 1, "abcd efghij", {"abcd", "efghij", ""}},
        {"a word ending on the last column", 1, "abcd efghi", {"abcd efghi", "", ""}},
        {"no space begins the next row", 1, "abcd efghi jk", {"abcd efghi", "jk", ""}},
        {"a word longer than a row is broken", 1, "ab cdefghijklm", {"ab cdefghi", "jklm", ""}},
        {"a first word that does not fit the rest of the row", 8, "abcd e", {"", "abcd e", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        attachHeadless({}, 80, 25, false);
        Window& window = columnWindows[0];
        window.setRegion(11, 5, 20, 7);
        window << moveTo(c.startColumn, 1) << wrapped(c.text);
        for (int row = 0; row < 3; ++row) {
            std::string text = textAt(11, 5 + row, 10);
            text.erase(text.find_last_not_of(' ') + 1);
            EXPECT_EQ(text, c.rows[row]) << "row " << row + 1;
        }
    }
}

TEST_F(SmallWindow, ScrollsItsRegionPastTheBottomRow) {
    screen().at(10, 7).ch = 'L';
    screen().at(16, 7).ch = 'R';
    window << "11111"
           << "22222"
           << "333";
    EXPECT_EQ(textAt(11, 7, 5), "333  ");
    window << "33";  // the last cell of the bottom row: scrolls at once
    EXPECT_EQ(textAt(11, 5, 5), "22222");
    EXPECT_EQ(textAt(11, 6, 5), "33333");
    EXPECT_EQ(textAt(11, 7, 5), "     ");
    EXPECT_EQ(screen().at(11, 7).bg, kBlue) << "the new row is blank in the window's colours";
    EXPECT_EQ(textAt(10, 7, 1), "L") << "cells beside the region do not move";
    EXPECT_EQ(textAt(16, 7, 1), "R");
    EXPECT_EQ(window.cursorRow(), 3);
    EXPECT_EQ(window.cursorColumn(), 1);
}

TEST_F(SmallWindow, NewLineGoesToColumnOneOfTheNextRowAndScrollsAtTheBottom) {
    window << "ab" << newLine;
    EXPECT_EQ(window.cursorColumn(), 1);
    EXPECT_EQ(window.cursorRow(), 2);
    window << "cd" << newLine << "ef" << newLine;
    EXPECT_EQ(textAt(11, 5, 2), "cd");
    EXPECT_EQ(textAt(11, 6, 2), "ef");
    EXPECT_EQ(window.cursorRow(), 3);
}

TEST_F(SmallWindow, ControlCharacters) {
    struct Case {
        const char* text;
        const char* shown;  // row 1 of the window afterwards
        int column;         // cursor column afterwards
        long bells;
    };
    const Case cases[] = {
        {"ab\bc", "ac   ", 3, 0},   // 8 moves left, erasing nothing
        {"\bx", "x    ", 2, 0},     // 8 at column 1 stays there
        {"abc\rX", "Xbc  ", 2, 0},  // 13 goes to column 1
        {"a\ab", "ab   ", 3, 1},    // 7 rings and writes nothing
        {"ab\b", "ab   ", 2, 0},
    };
    for (const Case& c : cases) {
        window << clearWindow;
        const long before = screen().bellCount;
        window << c.text;
        EXPECT_EQ(textAt(11, 5, 5), c.shown) << c.text;
        EXPECT_EQ(window.cursorColumn(), c.column) << c.text;
        EXPECT_EQ(screen().bellCount - before, c.bells) << c.text;
    }
}

TEST_F(SmallWindow, ClearAndClearToEndOfLineUseTheWindowColours) {
    screen().fill(screen().whole(), Cell{'#', kWhite, kBlack});
    window << setBackground(kRed) << clearWindow;
    EXPECT_EQ(screen().at(11, 5), (Cell{' ', kRed, kRed}));
    EXPECT_EQ(screen().at(15, 7), (Cell{' ', kRed, kRed}));
    EXPECT_EQ(textAt(10, 5, 1), "#");
    EXPECT_EQ(window.cursorColumn(), 1);
    EXPECT_EQ(window.cursorRow(), 1);

    window << "abcde"
           << "fghij" << setBackground(kGreen) << moveTo(3, 2) << clearToEol;
    EXPECT_EQ(textAt(11, 6, 5), "fg   ");
    EXPECT_EQ(screen().at(13, 6).bg, kGreen);
    EXPECT_EQ(textAt(16, 6, 1), "#") << "clears only to the region's edge";
    EXPECT_EQ(window.cursorColumn(), 3) << "the cursor stays";
}

TEST(ActiveWindow, SavesTheWindowBeforeAndRestoresThisOne) {
    attachHeadless({}, 80, 25, false);
    Window& a = columnWindows[0];
    Window& b = columnWindows[1];
    a.setRegion(1, 1, 10, 5);
    b.setRegion(21, 1, 30, 5);
    a << setColour(kRed) << moveTo(4, 3);
    b << setColour(kGreen) << moveTo(2, 2) << "b";
    EXPECT_TRUE(b.isActive());
    EXPECT_EQ(a.cursorColumn(), 4) << "a's cursor was saved when b became active";
    EXPECT_EQ(a.cursorRow(), 3);

    a << "x";  // restores a's region, cursor and colour
    EXPECT_EQ(screen().at(4, 3), (Cell{'x', kRed, 0}));
    EXPECT_EQ(b.cursorColumn(), 3);
    b << "y";
    EXPECT_EQ(screen().at(23, 2), (Cell{'y', kGreen, 0}));
}

TEST(ActiveWindow, ACursorLeftOutsideTheRegionIsHomed) {
    // The line input leaves the screen cursor wherever it ends, even outside the window.
    attachHeadless(KeyScript{}.line("hi"), 80, 25, false);
    Window& column = columnWindows[1];
    column.setRegion(28, 4, 54, 25);
    column << moveTo(3, 2);
    readLine();  // the cursor ends at column 1 of the next screen row: outside the column
    mainWindow << moveTo(0, 0);
    column << "z";
    EXPECT_EQ(textAt(28, 4, 1), "z");
}

TEST(ActiveWindow, ActivationSetsTheNormalCursorShape) {
    attachHeadless({}, 80, 25, false);
    mainWindow << cursorShape(CursorShape::none);
    EXPECT_EQ(screen().cursorShape, CursorShape::none);
    mainWindow << "a";
    EXPECT_EQ(screen().cursorShape, CursorShape::none) << "the active window restores nothing";
    englishColumn << moveTo(0, 0);
    EXPECT_EQ(screen().cursorShape, CursorShape::normal);
}

TEST(ActiveWindow, ARegionThatDoesNotFitIsIgnored) {
    attachHeadless({}, 80, 25, false);
    Window& window = columnWindows[2];
    window.setRegion(5, 5, 10, 10);
    for (const Rect r :
         {Rect{0, 1, 10, 10}, Rect{1, 1, 81, 25}, Rect{1, 1, 80, 26}, Rect{10, 1, 5, 10}}) {
        window.setRegion(r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(window.region(), (Rect{5, 5, 10, 10}));
    }
}

TEST(Output, NumbersAndFloats) {
    attachHeadless({}, 80, 25, false);
    mainWindow << 42 << " " << -7 << " " << 2.5f << " " << 83.333336f << " " << 100.0f;
    EXPECT_EQ(rowAt(1), "42 -7 2.5 83.333336 100");
}

TEST(LineInput, EchoesKeepingTheCellColoursAndEndsOnTheNextRow) {
    attachHeadless(KeyScript{}.text("ab").backspace().text("c").enter(), 80, 25, false);
    screen().fill({1, 3, 80, 3}, Cell{' ', kMagenta, kBlue});
    screen().cursorColumn = 5;
    screen().cursorRow = 3;
    EXPECT_EQ(readLine(), "ac");
    EXPECT_EQ(textAt(5, 3, 3), "ac ");
    EXPECT_EQ(screen().at(5, 3), (Cell{'a', kMagenta, kBlue}));
    EXPECT_EQ(screen().cursorColumn, 1);
    EXPECT_EQ(screen().cursorRow, 4);
}

// A line stores what a field stores, with the list file's refusals that Test and the title
// apply: every typed byte but the editing keys.
TEST(LineInput, StoresEveryTypedByteButEnterCtrlJAndTheEditingKeys) {
    const struct {
        const char* what;
        KeyScript keys;
        std::string line;
        std::string shown;  // from the line's start column
        long bells;
        int nextKey;  // -1: none left
    } cases[] = {
        {"other editing keys and Backspace on an empty line are ignored; Tab and Esc are stored",
         KeyScript{}.backspace().left().text("x").key(kTab).escape().up().enter(), "x	",
         "x	 ", 0, -1},
        {"Ctrl+G is stored and shows its glyph", KeyScript{}.text("a").key(kBell).line("b"), "ab",
         "ab ", 0, -1},
        {"a glyph of 8 is a character, not Backspace",
         KeyScript{}.text("ab").glyph(kBackspace).line("c"), "abc", "abc ", 0, -1},
        {"what no list file can hold rings and is left out",
         KeyScript{}
             .text("a")
             .glyph(kLineFeed)
             .glyph(kCarriageReturn)
             .glyph(26)
             .key(26)
             .outsideCodePage()
             .line("b"),
         "ab", "ab ", 5, -1},
        {"Ctrl+J ends the line", KeyScript{}.text("ab").key(kLineFeed).text("c"), "ab", "ab ", 0,
         'c'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        attachHeadless(c.keys, 80, 25, false);
        screen().cursorColumn = 5;
        screen().cursorRow = 3;
        EXPECT_EQ(readLine(listFileCanHold), c.line);
        EXPECT_EQ(textAt(5, 3, static_cast<int>(c.shown.size())), c.shown);
        EXPECT_EQ(screen().bellCount, c.bells);
        EXPECT_EQ(screen().cursorRow, 4) << "Enter or Ctrl+J ended the line";
        if (c.nextKey >= 0) {
            EXPECT_EQ(readKey(), c.nextKey);
        } else {
            EXPECT_TRUE(headless().script.keys.empty());
        }
    }
}

TEST(LineInput, WrapsAtTheScreenEdgeAndScrollsTheWholeScreenOnEnterAtTheBottom) {
    attachHeadless(KeyScript{}.text("abcd").backspace().backspace().text("XY").enter(), 80, 25,
                   false);
    screen().at(1, 1).ch = 'T';
    screen().at(4, 25).ch = 'B';
    screen().cursorColumn = 79;
    screen().cursorRow = 24;
    EXPECT_EQ(readLine(), "abXY");
    // Enter on the bottom row scrolled everything up one row.
    EXPECT_EQ(textAt(79, 23, 2), "ab");
    EXPECT_EQ(textAt(1, 24, 4), "XY B") << "Backspace took back the wrapped characters";
    EXPECT_EQ(rowAt(25), "");
    EXPECT_NE(textAt(1, 1, 1), "T");
    EXPECT_EQ(screen().cursorRow, 25);
    EXPECT_EQ(screen().cursorColumn, 1);
}

// What the echo did beyond its first row, which callers with a layout to keep go by.
TEST(LineInput, TellsTheRowsItsEchoRanOnToAndTheScreenScrolls) {
    const struct {
        const char* what;
        int startColumn;
        int startRow;
        std::string typed;
        EchoSpill expected;
    } cases[] = {
        {"within its row", 10, 5, "short", {0, 0}},
        {"up to the column before the last", 76, 5, "abcd", {0, 0}},
        {"filling its row, the cursor on the next", 76, 5, "abcde", {1, 0}},
        {"on to two more rows", 41, 5, std::string(40 + 80 + 1, 'x'), {2, 0}},
        {"Enter on the bottom row", 1, 25, "abc", {0, 1}},
        {"past the bottom-right cell, then Enter", 78, 25, "abcd", {1, 2}},
    };
    for (const auto& c : cases) {
        attachHeadless(KeyScript{}.line(c.typed), 80, 25, false);
        screen().cursorColumn = c.startColumn;
        screen().cursorRow = c.startRow;
        EchoSpill spill{-1, -1};
        EXPECT_EQ(readLine(spill), c.typed) << c.what;
        EXPECT_EQ(spill.rowsBelow, c.expected.rowsBelow) << c.what;
        EXPECT_EQ(spill.scrolls, c.expected.scrolls) << c.what;
    }
}

TEST(LineInput, TakesAtMost127CharactersAndRingsForMore) {
    attachHeadless(KeyScript{}.text(std::string(130, 'q')).enter(), 80, 25, false);
    EXPECT_EQ(readLine(), std::string(127, 'q'));
    EXPECT_EQ(screen().bellCount, 3);
}

TEST(KeyRead, ExtendedKeysArriveAsZeroThenTheScanCode) {
    attachHeadless(KeyScript{}.text("a").up().extended(scan::kF1).enter(), 80, 25, false);
    EXPECT_EQ(readKey(), 'a');
    EXPECT_EQ(readKey(), kExtendedPrefix);
    EXPECT_EQ(readKey(), scan::kUp);
    EXPECT_EQ(readKey(), kExtendedPrefix);
    EXPECT_EQ(readKey(), scan::kF1);
    EXPECT_EQ(readKey(), kEnter);
    EXPECT_THROW(readKey(), InputEnded) << "a finished script ends the program, never hangs";
}

// Readers of keys get the PC's byte of a glyph typed as a character, as of the key; only the
// inputs ask which it was. A character the PC lacks has no byte.
TEST(KeyRead, GivesTheByteOfAGlyphAndNoByteForACharacterThePcLacks) {
    attachHeadless(KeyScript{}.glyph(kBackspace).backspace().outsideCodePage().glyph(kBackspace),
                   80, 25, false);
    EXPECT_EQ(readKey(), kBackspace);
    const TypedKey key = console().readTypedKey();
    EXPECT_EQ(key.code, kBackspace);
    EXPECT_FALSE(key.glyph);
    EXPECT_EQ(readKey(), kOutsideCodePage);
    EXPECT_TRUE(console().readTypedKey().glyph);
}
