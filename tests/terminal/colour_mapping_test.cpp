// The PC's colours on terminals of sixteen, eight and no colours.
#include "console/terminal/colour_mapping.h"

#include <gtest/gtest.h>

#include <set>

namespace lexbrio {
namespace {

TEST(ColourMapping, PcOrderBecomesAnsiOrder) {
    // PC: black, blue, green, cyan, red, magenta, brown, light grey, then the bright ones.
    // ANSI: black, red, green, yellow, blue, magenta, cyan, white, then the bright ones.
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(ansiColour(pc), expected[pc]) << "PC colour " << pc;
    }
}

// Each distinct visible cell colouring gets its own pair, that pair holds exactly the
// cell's colours, and pair 0 (the terminal's defaults) is never used.
TEST(ColourMapping, SixteenColoursGiveEveryCombinationItsOwnPair) {
    std::set<int> pairs;
    for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            const Cell cell{'A', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
            const CellLook look = cellLook(cell, ColourDepth::sixteen, 256);
            if (fg == bg) {
                EXPECT_TRUE(look.blank) << fg << " on " << bg;
                EXPECT_EQ(pairColours(look.pair, ColourDepth::sixteen).bg, ansiColour(bg));
                continue;
            }
            EXPECT_FALSE(look.blank);
            EXPECT_FALSE(look.bold) << "bright colours are colours of their own here";
            ASSERT_GE(look.pair, 1);
            ASSERT_LE(look.pair, pairsNeeded(ColourDepth::sixteen));
            const PairColours colours = pairColours(look.pair, ColourDepth::sixteen);
            EXPECT_EQ(colours.fg, ansiColour(fg));
            EXPECT_EQ(colours.bg, ansiColour(bg));
            pairs.insert(look.pair);
        }
    }
    EXPECT_EQ(pairs.size(), 16u * 8u - 8u);
}

TEST(ColourMapping, EightColoursShowBrightForegroundsAsBold) {
    // screen's terminfo entry: 8 colours, 64 pairs (0-63).
    constexpr int kPairs = 64;
    for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            const Cell cell{'A', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
            const CellLook look = cellLook(cell, ColourDepth::eight, kPairs);
            ASSERT_GE(look.pair, 1);
            ASSERT_LT(look.pair, kPairs);
            const PairColours colours = pairColours(look.pair, ColourDepth::eight);
            EXPECT_EQ(colours.bg, ansiColour(bg)) << fg << " on " << bg;
            const bool invisible = fg == bg;
            const bool noPairLeft = fg == 15 && bg == 7;
            if (invisible || noPairLeft) {
                EXPECT_TRUE(look.blank) << fg << " on " << bg;
                continue;
            }
            EXPECT_FALSE(look.blank) << fg << " on " << bg;
            EXPECT_EQ(colours.fg, ansiColour(fg & 7)) << fg << " on " << bg;
            EXPECT_EQ(look.bold, fg >= 8) << fg << " on " << bg;
        }
    }
}

TEST(ColourMapping, EightColoursWithPairsToSpareDrawWhiteOnGrey) {
    const CellLook look = cellLook(Cell{'A', 15, 7}, ColourDepth::eight, 256);
    EXPECT_FALSE(look.blank);
    EXPECT_TRUE(look.bold);
    EXPECT_EQ(pairColours(look.pair, ColourDepth::eight).fg, 7);
    EXPECT_EQ(pairColours(look.pair, ColourDepth::eight).bg, 7);
}

TEST(ColourMapping, BlackBackgroundIsAPairNotTheDefault) {
    const CellLook look = cellLook(Cell{' ', 7, 0}, ColourDepth::sixteen, 256);
    EXPECT_NE(look.pair, 0);
    EXPECT_EQ(pairColours(look.pair, ColourDepth::sixteen).bg, 0);
}

TEST(ColourMapping, NoColourTerminalsUseBoldForBright) {
    EXPECT_EQ(cellLook(Cell{'A', 14, 1}, ColourDepth::none, 0), (CellLook{0, true, false}));
    EXPECT_EQ(cellLook(Cell{'A', 6, 1}, ColourDepth::none, 0), (CellLook{0, false, false}));
}

}  // namespace
}  // namespace lexbrio
