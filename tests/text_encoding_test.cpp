// The encodings decks come in, all turned into UTF-8 with LF line ends, and what could not be
// read told with its line.
#include "decks/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lexbrio;

namespace {

// Builds the UTF-16 bytes by hand, mark first, then two bytes a unit: U+0434 comes out as 04 34 in
// big endian and 34 04 in little endian. It works on code units and checks nothing, so zero units
// and lone surrogates pass through as given.
std::string utf16(std::u16string_view text, bool littleEndian) {
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        out += littleEndian ? low : high;
        out += littleEndian ? high : low;
    }
    return out;
}

// The mark is told in byteOrderMark and kept out of the text. Bytes without a mark that are not
// valid UTF-8 are read as Windows-1252, where 81 stands for no printable character: it comes out
// as U+0081 and is not told as unreadable. In "d\r\r\ne" the first CR ends a line by itself and
// the CR LF after it ends an empty one.
TEST(DecodeText, ReadsEachEncodingAsItsCharacters) {
    const struct {
        const char* what;
        std::string bytes;
        TextEncoding encoding;
        bool byteOrderMark;
        std::string text;
    } cases[] = {
        {"UTF-8", "caf\xC3\xA9\n", TextEncoding::utf8, false, "caf\xC3\xA9\n"},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9",
         TextEncoding::utf8, true, "caf\xC3\xA9"},
        {"UTF-16 LE, a character beyond 16 bits", utf16(u"a\u00E9\U0001F600\r\nb", true),
         TextEncoding::utf16le, true, "a\xC3\xA9\xF0\x9F\x98\x80\nb"},
        {"UTF-16 BE", utf16(u"\u0434\u043E\u043C", false), TextEncoding::utf16be, true,
         "\xD0\xB4\xD0\xBE\xD0\xBC"},
        {"not UTF-8: Windows-1252",
         "caf\xE9 \x80 c\x92"
         "est \x81",
         TextEncoding::windows1252, false,
         "caf\xC3\xA9 \xE2\x82\xAC c\xE2\x80\x99"
         "est \xC2\x81"},
        {"CR LF, LF and CR alone all end a line", "a\r\nb\nc\rd\r\r\ne", TextEncoding::utf8, false,
         "a\nb\nc\nd\n\ne"},
        {"empty", "", TextEncoding::utf8, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedText decoded = decodeText(c.bytes);
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_EQ(decoded.byteOrderMark, c.byteOrderMark);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.zeroBytes, std::vector<int>{});
        EXPECT_EQ(decoded.unreadable, std::vector<int>{});
    }
}

TEST(DecodeText, LeavesOutZeroBytesAndTellsTheirLines) {
    const DecodedText decoded = decodeText(std::string("ab\0c\nd\r\ne\0\0f", 12));
    EXPECT_EQ(decoded.text, "abc\nd\nef");
    EXPECT_EQ(decoded.zeroBytes, (std::vector<int>{1, 3, 3}));

    // In UTF-16 a zero is a whole code unit. The zero high byte in a letter such as "a" (61 00) is
    // no finding, and the one zero unit is told once, not once for each of its two bytes.
    const DecodedText wide = decodeText(utf16(std::u16string(u"a\0b\nc", 5), true));
    EXPECT_EQ(wide.text, "ab\nc");
    EXPECT_EQ(wide.zeroBytes, std::vector<int>{1});
}

// After a UTF-8 mark a bad byte does not turn the reading into Windows-1252. C3 needs a
// continuation byte, so it becomes a question mark while the "(" after it is kept.
TEST(DecodeText, MarksWhatIsNoCharacterWithAQuestionMark) {
    const struct {
        const char* what;
        std::string bytes;
        std::string text;
        std::vector<int> lines;
    } cases[] = {
        {"a broken sequence after the UTF-8 mark",
         "\xEF\xBB\xBF"
         "a\nb\xC3(\n\xFF",
         "a\nb?(\n?",
         {2, 3}},
        {"a lone UTF-16 surrogate",
         utf16(std::u16string(u"a\xD800"
                              "b\n\xDC00",
                              5),
               true),
         "a?b\n?",
         {1, 2}},
        {"half a UTF-16 code unit at the end", utf16(u"ab", true) + "c", "ab?", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedText decoded = decodeText(c.bytes);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.unreadable, c.lines);
    }
}

}  // namespace
