/*
 * Checks the rules for the characters a text may hold: which are refused and why, how many cells
 * each takes, and in what form they are stored. Most tests walk a table and name the failing case
 * in the message. Lengths are measured in cells, not bytes or code points, both when a text is cut
 * and when a typed character is added to it. Composition runs through the tests as well: a base
 * letter and its mark are judged, stored and typed as one character wherever Unicode has one for
 * them. The tests share no state and can run in any order.
 */
#include "base/unicode_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"

using namespace lexbrio;

namespace {

// Lets a single character be given to functions that take a whole text, since appendUtf8 adds to a
// string and does not return one.
std::string utf8Of(char32_t ch) {
    std::string out;
    appendUtf8(out, ch);
    return out;
}

}  // namespace

// Cells are counted for refused texts too, so the width does not depend on the refusal. The
// Devanagari word has six code points but four cells, as its two marks take none. A byte that is
// no UTF-8 counts as one cell: "a" and FF make 2.
TEST(UnicodeText, TextsOfEachScriptAreTakenOrRefusedWithTheirCells) {
    struct Case {
        const char* what;
        std::string text;
        Refusal refusal;
        int cells;
    };
    const Case cases[] = {
        {"Polish", "\xC5\xBC\xC3\xB3\xC5\x82w", Refusal::none, 4},                // żółw
        {"Greek", "\xCF\x83\xCF\x80\xCE\xAF\xCF\x84\xCE\xB9", Refusal::none, 5},  // σπίτι
        {"Cyrillic", "\xD0\xB4\xD0\xBE\xD0\xBC", Refusal::none, 3},               // дом
        {"CJK", "\xE6\x97\xA5\xE6\x9C\xAC", Refusal::none, 4},                    // 日本
        {"kana", "\xE3\x81\x8B\xE3\x82\xAB", Refusal::none, 4},                   // かカ
        {"hangul", "\xED\x95\x9C\xEA\xB8\x80", Refusal::none, 4},                 // 한글
        {"fullwidth A", "\xEF\xBC\xA1", Refusal::none, 2},                        // Ａ
        {"control codes", "a\x01\x1B\x7F", Refusal::none, 4},
        {"Hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", Refusal::rightToLeft, 4},  // שלום
        {"Arabic", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", Refusal::rightToLeft, 4},  // سلام
        {"Devanagari", "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
         Refusal::unjoinedMark, 4},  // नमस्ते
        {"Thai", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA", Refusal::unjoinedMark, 3},
        {"emoji", "a\xF0\x9F\x90\xA2", Refusal::emoji, 3},                        // a🐢
        {"wide emoji below the pictographs", "\xE2\x9C\x85", Refusal::emoji, 2},  // ✅
        {"emoji presentation selector", "\xE2\x99\xA5\xEF\xB8\x8F", Refusal::emoji, 1},
        {"C1 control U+0085", "a\xC2\x85", Refusal::controlOrFormat, 1},
        {"zero width space U+200B",
         "a\xE2\x80\x8B"
         "b",
         Refusal::controlOrFormat, 2},
        {"line feed", "a\nb", Refusal::controlOrFormat, 3},
        {"carriage return", "a\rb", Refusal::controlOrFormat, 3},
        {"byte 26", "a\x1A", Refusal::controlOrFormat, 2},
        {"the glyph of byte 26", "\xE2\x86\x92", Refusal::controlOrFormat, 1},  // →
        {"unassigned U+0378", "\xCD\xB8", Refusal::unassigned, 1},
        {"private use U+E000", "\xEE\x80\x80", Refusal::unassigned, 1},
        {"bytes that are no UTF-8", "a\xFF", Refusal::notUtf8, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textRefusal(c.text), c.refusal) << c.what;
        EXPECT_EQ(cellsOf(c.text), c.cells) << c.what;
    }
}

// Covers the three widths there are: 0 for a combining mark, 1 for narrow characters and 2 for
// East Asian wide ones. Ambiguous characters count as narrow. Control codes take one cell because
// they are shown as glyphs.
TEST(UnicodeText, WidthsOfSingleCharacters) {
    struct Case {
        char32_t ch;
        int width;
    };
    for (const Case c :
         {Case{U'a', 1}, Case{U'\u00E9', 1}, Case{U'\u03C3', 1}, Case{U'\u0436', 1},
          Case{U'\u00B7', 1},  // East Asian ambiguous
          Case{U'\u2460', 1},  // ①, ambiguous too
          Case{U'\u65E5', 2}, Case{U'\u3042', 2}, Case{U'\uAC00', 2}, Case{U'\uFF21', 2},
          Case{U'\u3000', 2}, Case{U'\U00020000', 2}, Case{U'\u0301', 0}, Case{U'\u0E31', 0},
          Case{1, 1}, Case{27, 1}, Case{127, 1}}) {
        // The cast makes the message show the code point as a number, in hex.
        EXPECT_EQ(cellWidth(c.ch), c.width) << "U+" << std::hex << static_cast<int>(c.ch);
    }
}

TEST(UnicodeText, EveryCodePage437GlyphIsOneCellAndAcceptedButTheThreeLineBytes) {
    // Starts at 1, so byte 0 is left out of what this test promises.
    for (int byte = 1; byte < 256; ++byte) {
        const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(byte));
        EXPECT_EQ(cellWidth(glyph), 1) << "byte " << byte;
        const bool lineByte = byte == 10 || byte == 13 || byte == 26;
        // Comparing two truth values checks both directions: the glyphs of 10, 13 and 26 must be
        // refused and the glyphs of the other bytes must be taken. The next check asks the same of
        // the glyph as a UTF-8 text, so the two functions cannot drift apart.
        EXPECT_EQ(refusalOf(glyph) == Refusal::none, !lineByte) << "byte " << byte;
        EXPECT_EQ(textRefusal(utf8Of(glyph)) == Refusal::none, !lineByte) << "byte " << byte;
    }
}

// A glyph that code page 437 shows for a control code is stored as that code, even one in common
// use such as the section sign. The é has a byte in the code page too, but not a control code, so
// it stays as it is.
TEST(UnicodeText, TheGlyphOfAControlCodeIsStoredAsTheCode) {
    EXPECT_EQ(storedCharacter(U'\u263A'), 1u);
    EXPECT_EQ(storedCharacter(U'\u2302'), 127u);
    EXPECT_EQ(storedCharacter(U'\u00A7'), 21u) << "§ is the glyph of byte 21";
    EXPECT_EQ(storedCharacter(U'\u00E9'), U'\u00E9') << "é is no control code's glyph";
    // ☺, e + U+0301 and ⌂: NFC and the control codes together.
    EXPECT_EQ(toStoredText("\xE2\x98\xBA"
                           "e\xCC\x81\xE2\x8C\x82"),
              "\x01\xC3\xA9\x7F");
}

// A text with bytes that are no UTF-8 comes back unchanged. The last two checks show that
// textRefusal judges the composed form: "e" and its acute pass as one character, while "q" has no
// composed form and its mark stays unjoined.
TEST(UnicodeText, NfcComposesAndLeavesOtherTextAsItIs) {
    EXPECT_EQ(toNfc("e\xCC\x81"), "\xC3\xA9");                     // é
    EXPECT_EQ(toNfc("\xE1\x84\x92\xE1\x85\xA1"), "\xED\x95\x98");  // jamo ᄒ ᅡ: 하
    EXPECT_EQ(toNfc("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(toNfc("a\xFF\xCC\x81"), "a\xFF\xCC\x81") << "no UTF-8: left as it is";
    EXPECT_EQ(textRefusal("e\xCC\x81"), Refusal::none) << "é once composed";
    EXPECT_EQ(textRefusal("q\xCC\x81"), Refusal::unjoinedMark) << "no q with an acute";
}

// The cut ends before the first character that would pass the limit, so the result may be narrower
// than asked. With 4 cells, "a" and one wide character take 3, and the next would reach 5. Nothing
// after that point is taken, even if it would fit: in 2 cells the "b" is dropped together with the
// wide character before it.
TEST(UnicodeText, CutsByCellsWithoutSplittingACharacter) {
    struct Case {
        std::string text;
        int cells;
        std::string cut;
    };
    const Case cases[] = {
        {"abc", 2, "ab"},
        {"\xC5\xBC\xC3\xB3\xC5\x82w", 3, "\xC5\xBC\xC3\xB3\xC5\x82"},  // żółw to żół
        {"a\xE6\x97\xA5\xE6\x9C\xAC", 4, "a\xE6\x97\xA5"},  // 本 would cross: left out whole
        {"a\xE6\x97\xA5"
         "b",
         2, "a"},  // and all behind it
        {"\xE6\x97\xA5", 0, ""},
        {"ab", 26, "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cutToCells(c.text, c.cells), c.cut) << c.text << " in " << c.cells;
    }
}

// Refused and noRoom are different answers: noRoom comes with Refusal::none, because the character
// is allowed and just does not fit. In "ab" with a limit of 3, a wide character would need 4
// cells. A composing mark is taken even in a full text, as "abe" still has 3 cells once its "e"
// becomes é.
TEST(UnicodeText, TypedCharactersJoinATextOrAreRefused) {
    struct Case {
        const char* what;
        std::string before;
        char32_t typed;
        int cells;
        Typed typed_as;
        Refusal refusal;
        std::string after;
    };
    const Case cases[] = {
        {"a letter", "\xC5\xBC\xC3\xB3", U'\u0142', 26, Typed::added, Refusal::none,
         "\xC5\xBC\xC3\xB3\xC5\x82"},
        {"a composing mark",
         "caf"
         "e",
         U'\u0301', 26, Typed::composed, Refusal::none, "caf\xC3\xA9"},
        {"a mark at the limit composes", "abe", U'\u0301', 3, Typed::composed, Refusal::none,
         "ab\xC3\xA9"},
        {"a mark with nothing to join", "q", U'\u0301', 26, Typed::refused, Refusal::unjoinedMark,
         "q"},
        {"a mark at the start", "", U'\u0301', 26, Typed::refused, Refusal::unjoinedMark, ""},
        {"a wide character that fits", "a", U'\u65E5', 3, Typed::added, Refusal::none,
         "a\xE6\x97\xA5"},
        {"a wide character in the last cell", "ab", U'\u65E5', 3, Typed::noRoom, Refusal::none,
         "ab"},
        {"a letter beyond the limit", "abc", U'd', 3, Typed::noRoom, Refusal::none, "abc"},
        {"the glyph of a control code", "a", U'\u263A', 26, Typed::added, Refusal::none, "a\x01"},
        {"Hebrew", "a", U'\u05D0', 26, Typed::refused, Refusal::rightToLeft, "a"},
        {"an emoji", "a", U'\U0001F422', 26, Typed::refused, Refusal::emoji, "a"},
        {"a format character", "a", U'\u200B', 26, Typed::refused, Refusal::controlOrFormat, "a"},
        {"byte 26's glyph", "a", U'\u2192', 26, Typed::refused, Refusal::controlOrFormat, "a"},
    };
    for (const Case& c : cases) {
        // appendTyped changes the string it is given, so each case works on a copy. Comparing it
        // afterwards also proves that a refused character, or one without room, leaves the text as
        // it was.
        std::string text = c.before;
        const TypedResult result = appendTyped(text, c.typed, c.cells);
        EXPECT_EQ(result.typed, c.typed_as) << c.what;
        EXPECT_EQ(result.refusal, c.refusal) << c.what;
        EXPECT_EQ(text, c.after) << c.what;
    }
}

// Only the right-to-left reason is fixed word for word; the others just have to be there. The list
// is written by hand, so a new Refusal value is not covered until it is added here.
TEST(UnicodeText, EveryRefusalHasItsReason) {
    EXPECT_EQ(refusalReason(Refusal::none), "");
    EXPECT_EQ(refusalReason(Refusal::rightToLeft),
              "a right-to-left script, which Lexbrio cannot show yet");
    for (const Refusal refusal : {Refusal::unjoinedMark, Refusal::emoji, Refusal::controlOrFormat,
                                  Refusal::unassigned, Refusal::notUtf8}) {
        EXPECT_FALSE(refusalReason(refusal).empty());
    }
}
