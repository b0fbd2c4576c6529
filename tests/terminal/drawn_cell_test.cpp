// The painter's cells: a glyph and a look packed in four bytes, with nothing lost, since the
// painter sends what differs between two of them.
#include "terminal/drawn_cell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexbrio {
namespace {

// Every look whose colours the packing takes: kNoColour or a colour, with each set of flags.
std::vector<CellLook> everyLook() {
    std::vector<CellLook> looks;
    for (int fg = CellLook::kNoColour; fg <= 15; ++fg) {
        for (int bg = CellLook::kNoColour; bg <= 7; ++bg) {
            for (int flags = 0; flags < 8; ++flags) {
                CellLook look;
                look.fg = static_cast<CellLook::Colour>(fg);
                look.bg = static_cast<CellLook::Colour>(bg);
                look.bold = (flags & 1) != 0;
                look.blank = (flags & 2) != 0;
                look.reverse = (flags & 4) != 0;
                looks.push_back(look);
            }
        }
    }
    return looks;
}

std::string describe(const CellLook& look) {
    return "fg " + std::to_string(look.fg) + " bg " + std::to_string(look.bg) +
           (look.bold ? " bold" : "") + (look.blank ? " blank" : "") +
           (look.reverse ? " reverse" : "");
}

// The glyphs at the edges of what a cell holds: nothing, ASCII's ends, the painter's markers
// for a second half and for an unknown cell, the last of Unicode and the last the bits take.
constexpr wchar_t kGlyphs[] = {0, L' ', 0x7F, 0xFFFE, 0xFFFF, 0x10FFFF, 0x1FFFFF};

TEST(DrawnCell, GivesBackEachGlyphAndEachLook) {
    for (const CellLook& look : everyLook()) {
        for (const wchar_t glyph : kGlyphs) {
            EXPECT_EQ(DrawnCell(L'x', look).withGlyph(glyph), DrawnCell(glyph, look))
                << describe(look) << " glyph " << static_cast<int>(glyph);
            const DrawnCell drawn(glyph, look);
            EXPECT_EQ(drawn.glyph(), glyph) << describe(look);
            EXPECT_EQ(drawn.look(), look) << describe(look) << " glyph " << static_cast<int>(glyph);
            EXPECT_EQ(drawn.blank(), look.blank)
                << describe(look) << " glyph " << static_cast<int>(glyph);
        }
    }
}

// The painter sends a cell when it differs from the one shown: a look or glyph packed onto
// another's would leave a change unsent.
TEST(DrawnCell, TwoAreEqualExactlyWhenTheirGlyphsAndLooksAre) {
    const std::vector<CellLook> looks = everyLook();
    std::vector<DrawnCell> drawn;
    for (const CellLook& look : looks) {
        drawn.emplace_back(L'A', look);
    }
    for (std::size_t i = 0; i < looks.size(); ++i) {
        for (std::size_t j = 0; j < looks.size(); ++j) {
            if ((drawn[i] == drawn[j]) != (looks[i] == looks[j])) {
                ADD_FAILURE() << describe(looks[i]) << " against " << describe(looks[j]);
            }
            // The painter sets a look once for a run of cells that share it.
            if (drawn[i].sameLook(DrawnCell(L'b', looks[j])) != (looks[i] == looks[j])) {
                ADD_FAILURE() << "same look: " << describe(looks[i]) << " against "
                              << describe(looks[j]);
            }
        }
    }
    for (const wchar_t a : kGlyphs) {
        for (const wchar_t b : kGlyphs) {
            EXPECT_EQ(DrawnCell(a, looks.back()) == DrawnCell(b, looks.back()), a == b)
                << static_cast<int>(a) << " against " << static_cast<int>(b);
        }
    }
}

// The looks the colour mapping gives must be ones the packing takes, at every depth.
TEST(DrawnCell, TakesEveryLookOfEachDepth) {
    for (const ColourDepth depth : {ColourDepth::none, ColourDepth::eight, ColourDepth::sixteen}) {
        for (std::uint32_t bg = 0; bg < 8; ++bg) {
            const CellLook blank = blankLook(static_cast<int>(bg), depth);
            EXPECT_EQ(DrawnCell(L' ', blank).look(), blank) << describe(blank);
            for (std::uint32_t fg = 0; fg < 16; ++fg) {
                const CellLook look = cellLook(Cell{U'A', fg & 15, bg & 7}, depth);
                EXPECT_EQ(DrawnCell(L'A', look).look(), look) << describe(look);
            }
        }
    }
}

}  // namespace
}  // namespace lexbrio
