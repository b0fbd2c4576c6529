/*
 * Tests typing into a word field with readField and drawing a list's screen with drawListHeader,
 * on a headless screen with a scripted keyboard. The windows, the screen and the key script are
 * shared globals, so attachHeadless comes first in each test, or in each round of a table. A field
 * test then places a column window's cursor, calls readField and compares what was stored with
 * what was echoed. Window row r is screen row r + 3, and the three columns start at screen columns
 * 1, 28 and 55, so checks through textAt use other numbers than moveTo does.
 */
#include "activities/list_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/colours.h"
#include "support/headless.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

struct FieldCase {
    const char* name;
    KeyScript keys;
    // Counts what is stored, not the keys pressed: a key taken back by Backspace gives its place
    // back, and a two-byte key such as Up uses two places.
    int limit;
    std::string stored;  // the buffer from index 0, terminating zero included
    // Each expected text ends in at least one blank after the echo, so a stray character written
    // there fails the case.
    std::string cells;   // the English column's first row (screen row 4) from column 1
    int cursorColumn;    // the column window's cursor afterwards, on its row 1
    long bells;
    int nextKey;  // the key left for the next read, or -1 when the script is used up
};

// Appends code by code so that zeros in the middle are kept and counted in size(); building the
// string from a C string would stop at the first zero.
std::string bytes(std::initializer_list<int> codes) {
    std::string out;
    for (const int code : codes) {
        out += static_cast<char>(code);
    }
    return out;
}

}  // namespace

TEST(ReadField, ReadsKeysIntoTheBufferAndEchoesThem) {
    // The stored text and the screen may differ. After "abc", Backspace and Enter the buffer holds
    // "ab" while the row still shows "abc", with the cursor at column 3 on the c. Typing a letter
    // there would replace it, as the "ac" case shows. In the Up case with limit 3, the letters and
    // the key's zero fill the field, so its scan code is what the next readKey returns.
    const std::vector<FieldCase> cases = {
        {"Enter first gives the empty text and echoes nothing", KeyScript().enter(), 25, bytes({0}),
         "    ", 1, 0, -1},
        {"Enter ends the field", KeyScript().line("dog"), 25, bytes({'d', 'o', 'g', 0}), "dog ", 4,
         0, -1},
        {"a full field ends without Enter and leaves the next key", KeyScript().text("abcdeX"), 5,
         bytes({'a', 'b', 'c', 'd', 'e', 0}), "abcde ", 6, 0, 'X'},
        {"Backspace, then a letter over the old one", KeyScript().text("ab").backspace().line("c"),
         25, bytes({'a', 'c', 0}), "ac ", 3, 0, -1},
        {"Backspace before Enter leaves the screen as typed",
         KeyScript().text("abc").backspace().enter(), 25, bytes({'a', 'b', 0}), "abc ", 3, 0, -1},
        {"Backspace at the start is ignored without echo",
         KeyScript().backspace().backspace().line("a"), 25, bytes({'a', 0}), "a ", 2, 0, -1},
        {"Backspaces do not count towards the limit",
         KeyScript().text("ab").backspace().backspace().text("xyzW"), 3, bytes({'x', 'y', 'z', 0}),
         "xyz ", 4, 0, 'W'},
        {"a two-byte key stores its zero and scan code", KeyScript().text("ab").up().line("c"), 25,
         bytes({'a', 'b', 0, scan::kUp, 'c', 0}), bytes({'a', 'b', 0, 'H', 'c', ' '}), 6, 0, -1},
        {"the scan code of a key that fills the field is left for the next read",
         KeyScript().text("ab").up(), 3, bytes({'a', 'b', 0, 0}), bytes({'a', 'b', 0, ' '}), 4, 0,
         scan::kUp},
        {"Ctrl+G beeps, is stored and writes nothing", KeyScript().text("a").key(kBell).line("b"),
         25, bytes({'a', kBell, 'b', 0}), "ab ", 3, 1, -1},
        {"bytes no list file can hold, typed as glyphs or keys, ring and are neither stored "
         "nor echoed; so does a character the PC lacks",
         KeyScript()
             .text("a")
             .glyph(kLineFeed)
             .glyph(kCarriageReturn)
             .glyph(26)
             .key(26)
             .outsideCodePage()
             .line("b"),
         25, bytes({'a', 'b', 0}), "ab ", 3, 5, -1},
        {"Escape and Tab show their glyphs", KeyScript().escape().key(kTab).enter(), 25,
         bytes({kEscape, kTab, 0}), bytes({kEscape, kTab, ' '}), 3, 0, -1},
        {"control codes typed as glyphs are stored and show as typed, without acting",
         KeyScript().text("a").glyph(kBackspace).glyph(kBell).line("b"), 25,
         bytes({'a', kBackspace, kBell, 'b', 0}), bytes({'a', kBackspace, kBell, 'b', ' '}), 5, 0,
         -1},
        {"Ctrl+J ends the field as Enter does", KeyScript().text("ab").key(kLineFeed).text("c"), 25,
         bytes({'a', 'b', 0}), "ab ", 3, 0, 'c'},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        attachHeadless(c.keys);
        char buffer[kMaxTextLength + 2];
        // Filling with a marker shows how far readField wrote, since a byte it never touched is
        // still '#'.
        std::memset(buffer, '#', sizeof buffer);
        englishColumn << moveTo(1, 1);
        readField(Form::english, buffer, c.limit);
        // The length is given because stored text may hold zeros; for "ab", Up, "c" the comparison
        // must cover all six bytes, not stop after "ab".
        EXPECT_EQ(std::string(buffer, c.stored.size()), c.stored);
        EXPECT_EQ(buffer[c.stored.size()], '#') << "written past the terminating zero";
        EXPECT_EQ(textAt(1, 4, static_cast<int>(c.cells.size())), c.cells);
        EXPECT_EQ(englishColumn.cursorColumn(), c.cursorColumn);
        EXPECT_EQ(englishColumn.cursorRow(), 1);
        EXPECT_EQ(screen().bellCount, c.bells);
        if (c.nextKey >= 0) {
            // Reading one more key proves that the full field ended by itself and did not swallow
            // the key after it.
            EXPECT_EQ(readKey(), c.nextKey);
        } else {
            EXPECT_TRUE(headless().script.keys.empty());
        }
    }
}

// Any character a text may hold, as UTF-8, counted in cells.
TEST(ReadField, TakesEveryCharacterATextMayHoldCountingCells) {
    // The limit and cursorColumn count cells, while stored and cells are UTF-8 and so longer in
    // bytes: two wide characters and an "a" fill a limit of 5 and leave the cursor at column 6,
    // yet take seven bytes. In the combining mark case the first mark turns e into a single
    // two-byte letter; the one bell is for the mark after t, which is stored bare.
    const struct {
        const char* what;
        KeyScript keys;
        int limit;
        std::string stored;
        std::string cells;  // the English column's first row from column 1, as UTF-8
        int cursorColumn;
        long bells;
        int nextKey;
    } cases[] = {
        {"Polish letters the code page lacks",
         KeyScript().characters("\xC5\xBC\xC3\xB3\xC5\x82w").enter(), 25,
         "\xC5\xBC\xC3\xB3\xC5\x82w", "\xC5\xBC\xC3\xB3\xC5\x82w ", 5, 0, -1},
        {"a wide character takes two of the cells",
         KeyScript().characters("\xE6\x97\xA5\xE6\x9C\xAC"
                                "aX"),
         5,
         "\xE6\x97\xA5\xE6\x9C\xAC"
         "a",
         "\xE6\x97\xA5\xE6\x9C\xAC"
         "a ",
         6, 0, 'X'},
        {"a wide character without room rings, and the field waits for Enter",
         KeyScript().characters("abcd\xE6\x97\xA5").enter(), 5, "abcd", "abcd ", 5, 1, -1},
        {"a combining mark joins the letter before it, in its cell",
         KeyScript().characters("e\xCC\x81t\xCC\x81").enter(), 25, "\xC3\xA9t", "\xC3\xA9t ", 3, 1,
         -1},
        {"Backspace takes back a wide character and moves back two cells, erasing nothing",
         KeyScript().characters("a\xE6\x97\xA5").backspace().characters("b").enter(), 25, "ab",
         "ab ", 3, 0, -1},
        {"right to left and emoji ring",
         KeyScript()
             .characters("a\xD7\x90\xF0\x9F\x98\x80"
                         "b")
             .enter(),
         25, "ab", "ab ", 3, 2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        attachHeadless(c.keys);
        // Sized in bytes rather than cells, because one cell can need several bytes of UTF-8.
        char buffer[kTextBytes + 1];
        englishColumn << moveTo(1, 1);
        readField(Form::english, buffer, c.limit);
        EXPECT_EQ(std::string(buffer), c.stored);
        // Takes a row of 27 cells and then cuts it to the expected number of bytes, since
        // cells.size() is no cell count: the Polish case is five cells with its blank but eight
        // bytes.
        EXPECT_EQ(screen().utf8Text(1, 4, 27).substr(0, c.cells.size()), c.cells);
        EXPECT_EQ(englishColumn.cursorColumn(), c.cursorColumn);
        EXPECT_EQ(screen().bellCount, c.bells);
        if (c.nextKey >= 0) {
            EXPECT_EQ(readKey(), c.nextKey);
        } else {
            EXPECT_TRUE(headless().script.keys.empty());
        }
    }
}

TEST(ReadField, FillsA25CharacterFieldAndEchoesInTheChosenColumn) {
    attachHeadless(KeyScript().text(std::string(25, 'p') + "q"));
    char buffer[kMaxTextLength + 1];
    std::memset(buffer, '#', sizeof buffer);
    // Row 2 of the window, so the echo is looked for on screen row 5, from column 55.
    pluralColumn << moveTo(1, 2);
    readField(Form::plural, buffer, 25);
    EXPECT_EQ(std::string(buffer), std::string(25, 'p'));
    // Index 25 holds the terminating zero, so 26 is the first byte that must stay untouched.
    EXPECT_EQ(buffer[26], '#');
    EXPECT_EQ(textAt(55, 5, 26), std::string(25, 'p') + " ");
    EXPECT_TRUE(colourAt(55, 5, 25, kMagenta));
    // Columns 1 to 54 are everything left of the plural column; a p there would mean the echo went
    // to another window.
    EXPECT_TRUE(textAt(1, 5, 54).find('p') == std::string::npos) << dump();
    EXPECT_EQ(readKey(), 'q');
}

// Whether the echo ran on below the field's row or scrolled its column: what Create needs to
// know to keep the three columns in line.
TEST(ReadField, TellsWhenItsEchoRanOnOrScrolledTheColumn) {
    // The column is 26 cells wide, screen columns 55 to 80, so the 26th letter moves the cursor on
    // to the next row and rowsBelow is 1. Row 22 is the window's last, screen row 25, so there the
    // same step also scrolls the column once. Ten letters stay within the row and give zeros on
    // either row.
    const struct {
        const char* what;
        int row;
        int limit;
        int typed;
        EchoSpill expected;
    } cases[] = {
        {"a word within its row", 3, 26, 10, {0, 0}},
        {"a plural filling its row", 3, 26, 26, {1, 0}},
        {"a word on the last row", 22, 26, 10, {0, 0}},
        {"a plural filling the last row", 22, 26, 26, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        attachHeadless(
            KeyScript().text(std::string(static_cast<std::size_t>(c.typed), 'p')).enter());
        char buffer[kMaxTextLength + 1];
        pluralColumn << moveTo(1, c.row);
        const EchoSpill spill = readField(Form::plural, buffer, c.limit);
        EXPECT_EQ(spill.rowsBelow, c.expected.rowsBelow);
        EXPECT_EQ(spill.scrolls, c.expected.scrolls);
    }
}

TEST(DrawListHeader, ClearsTheScreenAndDrawsTitleAndHeadings) {
    attachHeadless();
    // Leaves text in every window, so the blank rows checked below can only come from
    // drawListHeader clearing them.
    for (Window& column : columnWindows) {
        column << "old text";
    }
    mainWindow << moveTo(1, 10) << "old main text";
    mainWindow << setColour(kWhite);
    WordList list;
    setText(list.title, "Animals", kMaxTitleLength);
    drawListHeader(list);

    // Centred in the colour the main window had.
    EXPECT_EQ(rowAt(1), std::string(36, ' ') + "Animals");
    EXPECT_TRUE(colourAt(37, 1, 7, kWhite));
    EXPECT_EQ(rowAt(2), "");
    EXPECT_EQ(textAt(1, 3, 7), "English");
    EXPECT_EQ(textAt(28, 3, 7), "Foreign");
    EXPECT_EQ(textAt(55, 3, 6), "Plural");
    // "Plural" covers columns 55 to 60, so a length of 60 means nothing follows the last heading.
    EXPECT_EQ(rowAt(3).size(), 60u);
    EXPECT_TRUE(colourAt(1, 3, 7, kLightCyan) && colourAt(28, 3, 7, kLightCyan) &&
                colourAt(55, 3, 6, kLightCyan));
    for (int row = 4; row <= 25; ++row) {
        EXPECT_EQ(rowAt(row), "") << "row " << row << dump();
    }
    EXPECT_TRUE(mainWindow.isActive());
    // The cursor rests just after "Plural", in the main window.
    EXPECT_EQ(screen().cursorColumn, 61);
    EXPECT_EQ(screen().cursorRow, 3);

    // Each column starts at its top-left cell in its own colour.
    const int lefts[] = {1, 28, 55};
    const int colours[] = {kGreen, kLightBlue, kMagenta};
    for (int column = 0; column < kFormCount; ++column) {
        // Written without a moveTo, so the x lands wherever drawListHeader left that column's
        // cursor and in the colour it left set.
        columnWindows[column] << "x";
        EXPECT_EQ(textAt(lefts[column], 4, 1), "x");
        EXPECT_TRUE(colourAt(lefts[column], 4, 1, colours[column]));
    }
}

// A title in another script is centred by its cells.
TEST(DrawListHeader, CentresATitleByItsCells) {
    attachHeadless();
    WordList list;
    // Three characters, six cells and nine bytes, so a wrong count shows: by the same sum bytes
    // would start the title at 40 - 4 = 36 and characters at 40 - 1 = 39.
    setText(list.title, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", kMaxTitleLength);  // 日本語
    drawListHeader(list);
    // Six cells from column 40 - 3, as "Animals" stands from column 37.
    EXPECT_EQ(screen().utf8Text(37, 1, 7), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ") << dump();
    EXPECT_EQ(screen().at(36, 1).ch, U' ');
}

TEST(DrawListHeader, LongAndEmptyTitles) {
    attachHeadless();
    WordList list;
    // Fills the whole 80-column row; the two different halves reveal a title that is shifted or
    // cut.
    const std::string title80 = std::string(40, 'a') + std::string(40, 'b');
    setText(list.title, title80.c_str(), kMaxTitleLength);
    drawListHeader(list);
    EXPECT_EQ(rowAt(1), title80);

    // Draws again on the same screen, so the empty first row also proves that the long title was
    // wiped, while the headings keep their places.
    setText(list.title, "", kMaxTitleLength);
    drawListHeader(list);
    EXPECT_EQ(rowAt(1), "");
    EXPECT_EQ(textAt(1, 3, 7), "English");
    EXPECT_EQ(textAt(55, 3, 6), "Plural");
}
