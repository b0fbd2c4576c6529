// The line input of the learner's texts: any character a text may hold, in UTF-8, echoed in
// its cells.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "support/headless.h"
#include "wordlist/list_format.h"

using namespace lexbrio;
using namespace lexbrio::testing;

// Types each case's keys and Enter, then compares the line returned, the cells echoed and the
// bells rung. The blank that ends each shown text proves that nothing was left behind the line.
// The last case has two, for the wide character's second cell, which Backspace must also blank.
TEST(TextLine, StoresWhatATextMayHoldAndRingsForTheRest) {
    const struct {
        const char* what;
        KeyScript keys;
        std::string line;
        std::string shown;  // from the line's start column, as UTF-8
        long bells;
    } cases[] = {
        {"Polish letters the code page lacks", KeyScript{}.characters("\xC5\xBC\xC3\xB3\xC5\x82w"),
         "\xC5\xBC\xC3\xB3\xC5\x82w", "\xC5\xBC\xC3\xB3\xC5\x82w ", 0},
        {"a wide character takes two cells",
         KeyScript{}.characters("a\xE6\x97\xA5"
                                "b"),
         "a\xE6\x97\xA5"
         "b",
         "a\xE6\x97\xA5"
         "b ",
         0},
        {"a combining acute joins the e before it, in its cell",
         KeyScript{}.characters("e\xCC\x81x"), "\xC3\xA9x", "\xC3\xA9x ", 0},
        {"a mark that composes with nothing rings", KeyScript{}.characters("q\xCC\x81x"), "qx",
         "qx ", 1},
        {"right to left, emoji and a format character ring",
         KeyScript{}.characters("a\xD7\x90\xF0\x9F\x98\x80\xE2\x80\x8B"
                                "b"),
         "ab", "ab ", 3},
        {"a control code's glyph is stored as the code",
         KeyScript{}.characters("\xE2\x98\xBA"
                                "a"),
         "\x01"
         "a",
         "\x01"
         "a ",
         0},
        {"Backspace takes back one character however many cells and bytes it has",
         KeyScript{}
             .characters("ab\xE6\x97\xA5")
             .backspace()
             .characters("\xC5\x82")
             .backspace()
             .characters("c"),
         "abc", "abc  ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The script is copied because Enter is added to it and the table's entries are const.
        attachHeadless(KeyScript(c.keys).enter(), 80, 25, false);
        screen().cursorColumn = 5;
        screen().cursorRow = 3;
        EXPECT_EQ(readLine(), c.line);
        // The byte length serves as the number of cells to read, which is enough because no
        // character here has more cells than bytes. For the Polish word that is 8 cells for 5
        // wanted, and substr cuts off the 3 blanks too many.
        EXPECT_EQ(
            screen().utf8Text(5, 3, static_cast<int>(c.shown.size())).substr(0, c.shown.size()),
            c.shown);
        EXPECT_EQ(screen().bellCount, c.bells);
    }
}

// The script has no Enter, so readLine runs out of keys and throws, which leaves the screen as
// Backspace left it. The cursor goes from 5 to 6 for the "a", to 8 for the wide character and back
// to 6. Column 7 must be a whole cell again, not a continuation without its first half.
TEST(TextLine, BackspaceMovesBackByTheCharactersWidthAndBlanksItsCells) {
    attachHeadless(KeyScript{}.characters("a\xE6\x97\xA5").backspace(), 80, 25, false);
    screen().cursorColumn = 5;
    screen().cursorRow = 3;
    EchoSpill spill;
    EXPECT_THROW(readLine(spill), InputEnded);
    EXPECT_EQ(screen().cursorColumn, 6);
    EXPECT_EQ(screen().utf8Text(5, 3, 3), "a  ");
    EXPECT_EQ(screen().at(7, 3).part, CellPart::whole);
}

// The code page's filter still applies to the characters it has.
TEST(TextLine, AskTheFilterAboutCodePageCharacters) {
    // Tab is below the space, so the filter turns it down and it rings. The cast matters where
    // char is signed: bytes above 127 would be negative there and fail the comparison.
    attachHeadless(KeyScript{}.characters("a\x09\xC5\x82").enter(), 80, 25, false);
    EXPECT_EQ(readLine([](char byte) { return static_cast<unsigned char>(byte) >= ' '; }),
              "a\xC5\x82");
    EXPECT_EQ(screen().bellCount, 1);
}

// The "x" takes column 79, which leaves one cell in the row. The wide character is not split:
// column 80 stays blank and both halves go to columns 1 and 2 of row 4.
TEST(TextLine, AWideCharacterAtTheScreensLastColumnStartsTheNextRow) {
    attachHeadless(KeyScript{}.characters("x\xE6\x97\xA5").enter(), 80, 25, false);
    screen().cursorColumn = 79;
    screen().cursorRow = 3;
    EchoSpill spill;
    EXPECT_EQ(readLine(spill), "x\xE6\x97\xA5");
    EXPECT_EQ(screen().utf8Text(79, 3, 2), "x ");
    EXPECT_EQ(screen().utf8Text(1, 4, 2), "\xE6\x97\xA5");
    EXPECT_EQ(spill.rowsBelow, 1) << "the echo ran on to row 4";
}

// The longest line is counted in cells: a wide character that would pass it rings.
TEST(TextLine, TakesAtMost127Cells) {
    // After 126 cells a wide character would make 128, so it rings, but the one cell left still
    // takes the "r". The second wide character then finds the line full at 127.
    attachHeadless(KeyScript{}
                       .text(std::string(126, 'q'))
                       .characters("\xE6\x97\xA5")
                       .text("r")
                       .characters("\xE6\x97\xA5")
                       .enter(),
                   80, 25, false);
    EXPECT_EQ(readLine(), std::string(126, 'q') + "r");
    EXPECT_EQ(screen().bellCount, 2);
}
