// The learner's texts on the screen: UTF-8 in cells, wide characters in two, their halves kept
// together as a terminal keeps them.
#include <gtest/gtest.h>

#include <string>

#include "console/colours.h"
#include "support/headless.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

// Columns 11-15, rows 5-7, red on blue, as in the window tests.
struct CharacterWindow : ::testing::Test {
    void SetUp() override {
        attachHeadless({}, 80, 25, false);
        window.setRegion(11, 5, 15, 7);
        window << setColour(kRed) << setBackground(kBlue);
    }
    // The window's row as UTF-8, a wide character once.
    static std::string row(int windowRow) { return screen().utf8Text(11, 4 + windowRow, 5); }
    static CellPart part(int windowCol, int windowRow) {
        return screen().at(10 + windowCol, 4 + windowRow).part;
    }
    Window& window = columnWindows[0];
};

}  // namespace

TEST_F(CharacterWindow, AUtf8TextFillsOneCellACharacterAndTheCodePageReadingStaysBytes) {
    window << asText("\xC5\xBC\xC3\xB3\xC5\x82w");  // żółw
    EXPECT_EQ(row(1), "\xC5\xBC\xC3\xB3\xC5\x82w ");
    EXPECT_EQ(window.cursorColumn(), 5);
    EXPECT_EQ(screen().at(11, 5), (Cell{U'\u017C', kRed, kBlue}));
    // ó is in code page 437 (162); ż and ł are not.
    EXPECT_EQ(textAt(11, 5, 5), "?\xA2?w ");
}

TEST_F(CharacterWindow, TheProgramsOwnBytesAreHeldAsTheirCharacters) {
    window << "\xDB\x82\x01";  // █, é, ☺
    EXPECT_EQ(screen().at(11, 5).ch, U'\u2588');
    EXPECT_EQ(screen().at(12, 5).ch, U'\u00E9');
    EXPECT_EQ(screen().at(13, 5).ch, 1U) << "a control byte is held as its code";
    EXPECT_EQ(textAt(11, 5, 3), "\xDB\x82\x01");
}

// The control codes of a stored text act as the same bytes of the program's own texts do.
TEST_F(CharacterWindow, ControlCodesOfAUtf8TextActAsInTheProgramsTexts) {
    window << asText(
        "a\x01\x7F"
        "b\x07");
    EXPECT_EQ(textAt(11, 5, 5),
              "a\x01\x7F"
              "b ");
    EXPECT_EQ(screen().bellCount, 1);
    window << asText("\r\xC3\xA9\x08x");
    EXPECT_EQ(row(1),
              "x\x01\x7F"
              "b ");
}

TEST_F(CharacterWindow, AWideCharacterFillsTwoCellsTheSecondMarked) {
    window << asText(
        "\xE6\x97\xA5"
        "a");  // 日a
    EXPECT_EQ(screen().at(11, 5), (Cell{U'\u65E5', kRed, kBlue, CellPart::wideStart}));
    EXPECT_EQ(part(2, 1), CellPart::continuation);
    EXPECT_EQ(screen().at(13, 5).ch, U'a');
    EXPECT_EQ(window.cursorColumn(), 4);
    EXPECT_EQ(row(1),
              "\xE6\x97\xA5"
              "a  ");
    EXPECT_EQ(textAt(11, 5, 5), "?a  ") << "the second half reads as nothing";
}

TEST_F(CharacterWindow, AWideCharacterAtTheLastColumnStartsTheNextRowTheCellLeftBlank) {
    const long scrolls = window.scrollCount();
    window << "abcd" << asText("\xE6\x97\xA5");
    EXPECT_EQ(row(1), "abcd ");
    EXPECT_EQ(row(2), "\xE6\x97\xA5   ");
    EXPECT_EQ(window.cursorColumn(), 3);
    EXPECT_EQ(window.cursorRow(), 2);
    // On the bottom row the window scrolls, as for any character past the edge.
    window << moveTo(1, 3) << "wxyz" << asText("\xE6\x9C\xAC");
    EXPECT_EQ(window.scrollCount(), scrolls + 1);
    EXPECT_EQ(row(2), "wxyz ");
    EXPECT_EQ(row(3), "\xE6\x9C\xAC   ");
}

TEST_F(CharacterWindow, WritingOverEitherHalfBlanksTheOther) {
    const struct {
        const char* what;
        int col;
        const char* over;
        const char* row;
    } cases[] = {
        {"over the first half", 1, "x", "x \xE6\x9C\xAC "},
        {"over the second half", 2, "x", " x\xE6\x9C\xAC "},
        {"a wide one over the second half of one and the first of the next", 2, "\xE8\xAA\x9E",
         " \xE8\xAA\x9E  "},
        {"a wide one over the same", 3, "\xE8\xAA\x9E", "\xE6\x97\xA5\xE8\xAA\x9E "},
    };
    for (const auto& c : cases) {
        window << clearWindow << asText("\xE6\x97\xA5\xE6\x9C\xAC") << moveTo(c.col, 1)
               << asText(c.over);
        EXPECT_EQ(row(1), c.row) << c.what;
        for (int col = 1; col <= 5; ++col) {
            const bool continues = part(col, 1) == CellPart::continuation;
            EXPECT_EQ(continues, col > 1 && part(col - 1, 1) == CellPart::wideStart)
                << c.what << ", column " << col;
        }
    }
}

// The program's own texts (code page 437 bytes) take the same care, two characters at a time
// too, the second over a half.
TEST_F(CharacterWindow, TheProgramsOwnTextOverEitherHalfBlanksTheOther) {
    const struct {
        int col;
        const char* over;
        const char* row;
    } cases[] = {
        {1, "x", "x \xE6\x9C\xAC "},
        {2, "x", " x\xE6\x9C\xAC "},
        {2, "xy", " xy  "},
        {3, "xy", "\xE6\x97\xA5xy "},
    };
    for (const auto& c : cases) {
        window << clearWindow << asText("\xE6\x97\xA5\xE6\x9C\xAC") << moveTo(c.col, 1) << c.over;
        EXPECT_EQ(row(1), c.row) << c.over << " at " << c.col;
        for (int col = 1; col <= 5; ++col) {
            const bool continues = part(col, 1) == CellPart::continuation;
            EXPECT_EQ(continues, col > 1 && part(col - 1, 1) == CellPart::wideStart)
                << c.over << " at " << c.col << ", column " << col;
        }
    }
}

// A text of the program's own runs on past the row's end and the window's bottom: each row's
// part keeps the halves at its two ends together, and the glyphs above 127 are held as such.
TEST_F(CharacterWindow, TheProgramsOwnTextWrapsAndScrollsOverHalvesAtItsRowsEnds) {
    window << asText("ab\xE6\x97\xA5") << moveTo(1, 2) << asText("a\xE6\x97\xA5\xE6\x9C\xAC");
    window << moveTo(4, 1) << "\x82\x83x\x84";  // éâxä: on over the second half of 日, and
                                                // the first half of the next row's 日
    EXPECT_EQ(row(1), "ab \xC3\xA9\xC3\xA2");
    EXPECT_EQ(row(2), "x\xC3\xA4 \xE6\x9C\xAC");
    EXPECT_EQ(screen().at(14, 5), (Cell{U'\u00E9', kRed, kBlue}));
    EXPECT_EQ(screen().at(12, 6), (Cell{U'\u00E4', kRed, kBlue}));
    EXPECT_EQ(textAt(11, 5, 5), "ab \x82\x83");
    EXPECT_EQ(window.cursorColumn(), 3);
    EXPECT_EQ(window.cursorRow(), 2);

    const long scrolls = window.scrollCount();
    window << moveTo(4, 3) << "\xB0\xB1\xB2yz";  // ░▒▓yz: the bottom row's end scrolls
    EXPECT_EQ(window.scrollCount(), scrolls + 1);
    EXPECT_EQ(textAt(11, 6, 5), "   \xB0\xB1");
    EXPECT_EQ(textAt(11, 7, 5), "\xB2yz  ");
    EXPECT_EQ(window.cursorColumn(), 4);
    EXPECT_EQ(window.cursorRow(), 3);
    for (int r = 1; r <= 3; ++r) {
        for (int col = 1; col <= 5; ++col) {
            const bool continues = part(col, r) == CellPart::continuation;
            EXPECT_EQ(continues, col > 1 && part(col - 1, r) == CellPart::wideStart)
                << "row " << r << ", column " << col;
        }
    }
}

TEST_F(CharacterWindow, ClearingAcrossAWideCharacterBlanksItsOtherHalf) {
    window << asText("ab\xE6\x97\xA5") << moveTo(4, 1) << clearToEol;
    EXPECT_EQ(row(1), "ab   ");
    EXPECT_EQ(part(3, 1), CellPart::whole);
    EXPECT_EQ(screen().at(13, 5).bg, kBlue) << "the blanked half keeps its colours";
}

TEST_F(CharacterWindow, WrappedTextCountsCells) {
    window.setRegion(11, 5, 18, 7);
    // 日本 takes four cells (and six bytes): "ab 日本" fits the eight, the next 日本 does not.
    window << wrapped(asText("ab \xE6\x97\xA5\xE6\x9C\xAC \xE6\x97\xA5\xE6\x9C\xAC"));
    EXPECT_EQ(screen().utf8Text(11, 5, 8), "ab \xE6\x97\xA5\xE6\x9C\xAC ");
    EXPECT_EQ(screen().utf8Text(11, 6, 8), "\xE6\x97\xA5\xE6\x9C\xAC    ");
}

TEST_F(CharacterWindow, AWideCharacterFillingTheLastRowDoesNotScroll) {
    window << moveTo(1, 3);
    const long scrolls = window.scrollCount();
    window.writeTextWithoutScrolling("abc\xE6\x97\xA5");
    EXPECT_EQ(window.scrollCount(), scrolls);
    EXPECT_EQ(row(3), "abc\xE6\x97\xA5");
    EXPECT_EQ(window.cursorColumn(), 5);
    EXPECT_EQ(window.cursorRow(), 3);
}

TEST_F(CharacterWindow, BytesThatAreNoCharacterShowAsQuestionMarks) {
    window << asText(
        "\xFF"
        "a\xC2\x9B");  // a stray byte, and a C1 control a terminal would obey
    EXPECT_EQ(row(1), "?a?  ");
}
