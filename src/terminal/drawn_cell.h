// A screen cell as it goes to the terminal: its glyph and its look, in four bytes.
#pragma once

#include <cstdint>

#include "terminal/colour_mapping.h"

namespace lexbrio {

// The painter keeps two of these for every cell of the screen and compares them to find what
// changed, so they are packed into one word: the glyph in the low 21 bits, the look in the 11
// above. The packing is exact, so two compare equal exactly when their glyphs and looks do.
class DrawnCell {
  public:
    // Enough for all of Unicode, up to U+10FFFF, and the painter's own markers.
    static constexpr std::uint32_t kGlyphBits = 21;
    static constexpr std::uint32_t kGlyphMask = (1U << kGlyphBits) - 1;

    constexpr DrawnCell() : DrawnCell(L' ', CellLook{}) {}
    // `glyph` is at most kGlyphMask; the look's foreground is kNoColour or 0-15, its
    // background kNoColour or 0-7, as colour_mapping gives them.
    constexpr DrawnCell(wchar_t glyph, const CellLook& look)
        : bits_((static_cast<std::uint32_t>(glyph) & kGlyphMask) | lookCode(look) << kGlyphBits) {}

    constexpr wchar_t glyph() const { return static_cast<wchar_t>(bits_ & kGlyphMask); }
    constexpr CellLook look() const {
        const std::uint32_t code = bits_ >> kGlyphBits;
        const std::uint32_t colours = code >> kFlagBits;
        CellLook look;
        look.fg = colour(colours / kBgValues);
        look.bg = colour(colours % kBgValues);
        look.bold = (code & kBold) != 0;
        look.blank = (code & kBlank) != 0;
        look.reverse = (code & kReverse) != 0;
        return look;
    }
    // look().blank, without the rest of the look: the painter asks it of many cells.
    constexpr bool blank() const { return ((bits_ >> kGlyphBits) & kBlank) != 0; }
    // Whether the two have the same look, without either worked out.
    constexpr bool sameLook(const DrawnCell& other) const {
        return (bits_ >> kGlyphBits) == (other.bits_ >> kGlyphBits);
    }
    // This look with `glyph`: a row's cells mostly share the look of the cell before.
    constexpr DrawnCell withGlyph(wchar_t glyph) const {
        DrawnCell cell = *this;
        cell.bits_ = (bits_ & ~kGlyphMask) | (static_cast<std::uint32_t>(glyph) & kGlyphMask);
        return cell;
    }

    constexpr bool operator==(const DrawnCell&) const = default;

  private:
    // The look's code: its flags in the low 3 bits and its pair of colours above them, counted
    // from kNoColour, so 17 foregrounds by 9 backgrounds: 153 pairs by 8 flags, under 2^11.
    static constexpr std::uint32_t kFlagBits = 3;
    static constexpr std::uint32_t kBold = 1;
    static constexpr std::uint32_t kBlank = 2;
    static constexpr std::uint32_t kReverse = 4;
    static constexpr std::uint32_t kBgValues = 9;

    static constexpr std::uint32_t colourCount(CellLook::Colour colour) {
        return static_cast<std::uint32_t>(colour - CellLook::kNoColour);
    }
    static constexpr CellLook::Colour colour(std::uint32_t count) {
        return static_cast<CellLook::Colour>(static_cast<int>(count) + CellLook::kNoColour);
    }
    static constexpr std::uint32_t lookCode(const CellLook& look) {
        const std::uint32_t colours = colourCount(look.fg) * kBgValues + colourCount(look.bg);
        return colours << kFlagBits | (look.bold ? kBold : 0) | (look.blank ? kBlank : 0) |
               (look.reverse ? kReverse : 0);
    }

    std::uint32_t bits_;
};
static_assert(sizeof(DrawnCell) == 4);

}  // namespace lexbrio
