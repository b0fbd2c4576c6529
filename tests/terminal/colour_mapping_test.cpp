// The PC's colours on terminals of sixteen, eight and no colours.
#include "terminal/colour_mapping.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "console/colours.h"
#include "row_looks.h"

namespace lexbrio {
namespace {

using testing::rowLooks;

TEST(ColourMapping, PcOrderBecomesAnsiOrder) {
    // PC: black, blue, green, cyan, red, magenta, brown, light grey, then the bright ones.
    // ANSI: black, red, green, yellow, blue, magenta, cyan, white, then the bright ones.
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(ansiColour(pc), expected[pc]) << "PC colour " << pc;
    }
}

TEST(ColourMapping, DepthFollowsTheTerminalsColourCount) {
    EXPECT_EQ(depthForColours(-1), ColourDepth::none);  // no colors capability
    EXPECT_EQ(depthForColours(2), ColourDepth::none);
    EXPECT_EQ(depthForColours(8), ColourDepth::eight);
    EXPECT_EQ(depthForColours(15), ColourDepth::eight);
    EXPECT_EQ(depthForColours(16), ColourDepth::sixteen);
    EXPECT_EQ(depthForColours(256), ColourDepth::sixteen);
}

Cell glyph(int fg, int bg) {
    return Cell{'A', static_cast<std::uint32_t>(fg & 15), static_cast<std::uint32_t>(bg & 7)};
}

TEST(ColourMapping, SixteenColoursShowEveryForegroundAsItself) {
    for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            const CellLook look = cellLook(glyph(fg, bg), ColourDepth::sixteen);
            EXPECT_EQ(look.bg, ansiColour(bg)) << fg << " on " << bg;
            EXPECT_FALSE(look.bold) << "bright colours are colours of their own here";
            if (fg == bg) {
                EXPECT_TRUE(look.blank) << "the glyph cannot be seen on its own colour";
                continue;
            }
            EXPECT_FALSE(look.blank);
            EXPECT_EQ(look.fg, ansiColour(fg)) << fg << " on " << bg;
        }
    }
}

TEST(ColourMapping, EightColoursShowBrightForegroundsAsBold) {
    for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            const CellLook look = cellLook(glyph(fg, bg), ColourDepth::eight);
            EXPECT_EQ(look.bg, ansiColour(bg)) << fg << " on " << bg;
            if (fg == bg) {
                EXPECT_TRUE(look.blank) << fg << " on " << bg;
                continue;
            }
            // A bright colour on its dark form (light blue on blue) still shows, in bold.
            EXPECT_FALSE(look.blank) << fg << " on " << bg;
            EXPECT_EQ(look.fg, ansiColour(fg & 7)) << fg << " on " << bg;
            EXPECT_EQ(look.bold, fg >= 8) << fg << " on " << bg;
        }
    }
}

TEST(ColourMapping, BlackBackgroundIsAColourNotTheDefault) {
    EXPECT_EQ(cellLook(glyph(kLightCyan, kBlack), ColourDepth::sixteen).bg, 0);
    EXPECT_EQ(blankLook(kBlack, ColourDepth::eight).bg, 0);
    EXPECT_NE(blankLook(kBlack, ColourDepth::eight).bg, CellLook::kNoColour);
}

TEST(ColourMapping, NoColourTerminalsUseBoldForBright) {
    EXPECT_EQ(cellLook(glyph(kLightCyan, kBlue), ColourDepth::none),
              (CellLook{CellLook::kNoColour, CellLook::kNoColour, true, false}));
    EXPECT_EQ(cellLook(glyph(kCyan, kBlue), ColourDepth::none),
              (CellLook{CellLook::kNoColour, CellLook::kNoColour, false, false}));
}

// The chooser's highlight, white on blue, would be bold alone there and easy to miss.
TEST(ColourMapping, NoColourTerminalsShowTheHighlightInReverseVideo) {
    const CellLook reverse{CellLook::kNoColour, CellLook::kNoColour, false, false, true};
    EXPECT_EQ(cellLook(glyph(kWhite, kBlue), ColourDepth::none), reverse);
    EXPECT_EQ(cellLook(Cell{' ', kWhite, kBlue}, ColourDepth::none), reverse)
        << "a space inside a highlighted name";
    EXPECT_FALSE(cellLook(glyph(kWhite, kBlack), ColourDepth::none).reverse);
    EXPECT_FALSE(cellLook(glyph(kLightGrey, kBlue), ColourDepth::none).reverse);
    EXPECT_FALSE(cellLook(glyph(kWhite, kBlue), ColourDepth::eight).reverse);
    EXPECT_FALSE(cellLook(glyph(kWhite, kBlue), ColourDepth::sixteen).reverse);
}

// A row of `text` in `fg` on `bg`, padded with spaces of the same colours to 80 cells.
std::vector<Cell> rowOf(std::string_view text, int fg, int bg) {
    std::vector<Cell> row(
        80, Cell{' ', static_cast<std::uint32_t>(fg & 15), static_cast<std::uint32_t>(bg & 7)});
    for (std::size_t i = 0; i < text.size(); ++i) {
        row[i].ch = cellCharacter(static_cast<std::uint8_t>(text[i])) & kCellCharacterMask;
    }
    return row;
}

TEST(RowLooks, SpacesBetweenWordsKeepTheTextsColours) {
    const auto row = rowOf("1. Review vocab words", kLightCyan, kBlack);
    const auto looks = rowLooks(row, ColourDepth::sixteen);
    const CellLook text = cellLook(row[0], ColourDepth::sixteen);
    const CellLook blank = blankLook(kBlack, ColourDepth::sixteen);
    EXPECT_EQ(looks[2], text) << "the space after 1.";
    EXPECT_EQ(looks[9], text) << "the space after Review";
    EXPECT_EQ(looks[21], blank) << "the rest of the row";
    EXPECT_EQ(looks[79], blank);
    EXPECT_NE(text, blank);
}

TEST(RowLooks, LongRunsOfBlanksShareTheBlankLook) {
    using namespace std::string_view_literals;
    struct RunCase {
        std::string_view text;
        std::size_t first;  // of the run
        bool blank;
    };
    const RunCase cases[] = {
        {"ab    cd"sv, 2, false},          // four spaces: between words
        {"ab     cd"sv, 2, true},          // five
        {"ab\0\0\0\0\0cd"sv, 2, true},     // NUL shows as a space too
        {"ab\0\0 \0\0cd"sv, 2, true},      // and mixes with spaces
        {"     Lexbrio Menu"sv, 0, true},  // leading
    };
    const CellLook blank = blankLook(kBlack, ColourDepth::sixteen);
    for (const RunCase& c : cases) {
        const auto looks = rowLooks(rowOf(c.text, kGreen, kBlack), ColourDepth::sixteen);
        EXPECT_EQ(looks[c.first] == blank, c.blank) << c.text;
    }
}

TEST(RowLooks, BlanksOnColouredBackgroundsLookAlike) {
    const auto white = rowLooks(rowOf("Title", kWhite, kBlue), ColourDepth::eight);
    const auto red = rowLooks(rowOf("Title", kRed, kBlue), ColourDepth::eight);
    EXPECT_EQ(white[40], red[40]);
    EXPECT_FALSE(white[40].bold);
    EXPECT_EQ(white[40].bg, ansiColour(kBlue));
    // On light grey the blank's foreground is another colour, so that it stays a blank.
    EXPECT_NE(blankLook(kLightGrey, ColourDepth::sixteen).fg,
              blankLook(kLightGrey, ColourDepth::sixteen).bg);
}

// Blanks keep their own colours in a short run and take each background's blank look in a
// long one.
TEST(RowLooks, EachCellOfARunOfBlanksTakesItsOwnColours) {
    auto row = rowOf("ab   cd      ef", kGreen, kBlack);
    for (const std::size_t i : {3, 9, 10, 11}) {
        row[i].fg = kRed;
        row[i].bg = kBlue;
    }
    const auto looks = rowLooks(row, ColourDepth::sixteen);
    const CellLook green = cellLook(row[0], ColourDepth::sixteen);
    EXPECT_EQ(looks[2], green);
    EXPECT_EQ(looks[3], cellLook(row[3], ColourDepth::sixteen)) << "a short run keeps them";
    EXPECT_EQ(looks[4], green);
    EXPECT_EQ(looks[8], blankLook(kBlack, ColourDepth::sixteen));
    EXPECT_EQ(looks[9], blankLook(kBlue, ColourDepth::sixteen)) << "a long run, on blue";
    EXPECT_EQ(looks[11], blankLook(kBlue, ColourDepth::sixteen));
    EXPECT_EQ(looks[12], blankLook(kBlack, ColourDepth::sixteen));
    EXPECT_EQ(looks[13], green);
}

// The runs of one look follow each other from the row's first cell to its last, none empty.
TEST(RowLooks, RunsCoverTheRowInOrder) {
    const std::vector<Cell> rows[] = {
        rowOf("", kLightGrey, kBlack),
        rowOf("1. Review vocab words", kLightCyan, kBlack),
        rowOf("ab    cd     ef", kGreen, kBlue),
        rowOf("     Lexbrio Menu", kWhite, kLightGrey),
        {Cell{'x', kRed, kBlack}, Cell{' ', kRed, kBlue}, Cell{'y', kWhite, kBlack}},
    };
    for (const auto& row : rows) {
        std::vector<LookRun> runs;
        lexbrio::rowLooks(row, ColourDepth::eight, runs);
        ASSERT_FALSE(runs.empty());
        std::size_t next = 0;
        for (const LookRun& run : runs) {
            EXPECT_EQ(run.start, next);
            EXPECT_LT(run.start, run.end);
            next = run.end;
        }
        EXPECT_EQ(next, row.size());
    }
}

}  // namespace
}  // namespace lexbrio
