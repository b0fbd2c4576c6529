/*
 * Checks the conversions between code page 437, Unicode and UTF-8, and the finding of a text's
 * last character. One test takes every byte to its glyph and back; the others pin known pairs and
 * texts, which catches a table that is consistent but wrong.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/cp437.h"

using namespace lexbrio;

TEST(CodePage437, EveryByteHasOnePrintableGlyphAndTypedGlyphsMapBack) {
    std::set<char32_t> seen;
    // An int, because a std::uint8_t would wrap from 255 to 0 and never end the loop.
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(byte));
        EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "byte " << byte;
        if (byte == 0) {
            // Byte 0 shares the blank with byte 32, and the space maps back to 32, so byte 0 skips
            // the checks below.
            EXPECT_EQ(glyph, U' ');
            continue;
        }
        EXPECT_TRUE(seen.insert(glyph).second) << "byte " << byte << " shares its glyph";
        EXPECT_EQ(unicodeToCp437(glyph), byte);
    }
}

TEST(CodePage437, KnownGlyphs) {
    struct Case {
        int byte;
        char32_t glyph;
    };
    for (const Case c : {Case{1, U'\u263A'}, Case{7, U'\u2022'}, Case{27, U'\u2190'},
                         Case{65, U'A'}, Case{127, U'\u2302'}, Case{130, U'\u00E9'},
                         Case{219, U'\u2588'}, Case{225, U'\u00DF'}, Case{255, U'\u00A0'}}) {
        EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.byte)), c.glyph) << c.byte;
    }
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1) << "the euro sign is not in the code page";
}

TEST(CodePage437, ConvertsTextBothWays) {
    EXPECT_EQ(cp437ToUtf8("caf\x82"), "caf\xC3\xA9");
    EXPECT_EQ(cp437ToUtf8("a\x7F"), "a\xE2\x8C\x82") << "byte 127 is the house glyph";
    EXPECT_EQ(utf8ToCp437("\xC3\xA9t\xC3\xA9"), "\x82t\x82");
    // The literal is split because b is a hex digit and would be read into the escape.
    EXPECT_EQ(utf8ToCp437("a\xFF"
                          "b"),
              "a?b")
        << "a byte that is not UTF-8";
    EXPECT_EQ(utf8ToCp437("\xE2\x82\xAC"), "?") << "a character the code page lacks";
    EXPECT_EQ(utf8ToCp437("\xC3"), "?") << "a cut-off sequence";
    // An overlong slash must not come out as "/".
    EXPECT_EQ(utf8ToCp437("\xC0\xAF"), "??") << "an overlong form";
}

TEST(Utf8, TheLastCharacterOfAText) {
    const struct {
        std::string text;
        std::size_t start;
        char32_t last;
    } cases[] = {
        {"a", 0, U'a'},
        {"ab", 1, U'b'},
        {"a\xC5\x82", 1, U'\u0142'},
        {"\xE6\x97\xA5", 0, U'\u65E5'},
        {"x\xF0\x9F\x98\x80", 1, U'\U0001F600'},
        {"a\xFF", 1, U'?'},
    };
    for (const auto& c : cases) {
        // Starts are byte offsets: in "a\xC5\x82" the last character begins at 1, not at its
        // continuation byte 2.
        EXPECT_EQ(lastCharacterStart(c.text), c.start) << c.text;
        EXPECT_EQ(lastCharacter(c.text), c.last) << c.text;
    }
}
