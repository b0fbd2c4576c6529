// What the terminal's key events become as PC keys.
#include "console/terminal/key_decoding.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "console/keys.h"

namespace lexbrio {
namespace {

struct KeyCase {
    const char* name;
    wint_t value;
    bool isKeyCode;
    DecodedKey expected;
};

// CTest shows the case by its name, not as the bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

DecodedKey extendedKey(std::uint8_t scanCode) {
    return {Key{true, scanCode}, false};
}
DecodedKey characterKey(std::uint8_t code) {
    return {Key{false, code}, false};
}
const DecodedKey kNothing{};
const DecodedKey kBellOnly{std::nullopt, true};

const KeyCase kKeyCases[] = {
    {"up", KEY_UP, true, extendedKey(scan::kUp)},
    {"down", KEY_DOWN, true, extendedKey(scan::kDown)},
    {"left", KEY_LEFT, true, extendedKey(scan::kLeft)},
    {"right", KEY_RIGHT, true, extendedKey(scan::kRight)},
    {"home", KEY_HOME, true, extendedKey(scan::kHome)},
    {"end", KEY_END, true, extendedKey(scan::kEnd)},
    {"page up", KEY_PPAGE, true, extendedKey(scan::kPageUp)},
    {"page down", KEY_NPAGE, true, extendedKey(scan::kPageDown)},
    {"insert", KEY_IC, true, extendedKey(scan::kInsert)},
    {"delete", KEY_DC, true, extendedKey(scan::kDelete)},
    {"keypad home", KEY_A1, true, extendedKey(scan::kHome)},
    {"keypad page down", KEY_C3, true, extendedKey(scan::kPageDown)},
    {"keypad centre", KEY_B2, true, extendedKey(scan::kKeypadCentre)},
    {"F1", static_cast<wint_t>(KEY_F(1)), true, extendedKey(scan::kF1)},
    {"F5", static_cast<wint_t>(KEY_F(5)), true, extendedKey(scan::kF5)},
    {"F10", static_cast<wint_t>(KEY_F(10)), true, extendedKey(scan::kF10)},
    {"F11", static_cast<wint_t>(KEY_F(11)), true, extendedKey(scan::kF11)},
    {"F12", static_cast<wint_t>(KEY_F(12)), true, extendedKey(scan::kF12)},
    {"F13 has no PC key", static_cast<wint_t>(KEY_F(13)), true, kNothing},
    {"keypad enter", KEY_ENTER, true, characterKey(kEnter)},
    {"backspace key code", KEY_BACKSPACE, true, characterKey(kBackspace)},
    {"resize is no key", KEY_RESIZE, true, kNothing},
    {"mouse is no key", KEY_MOUSE, true, kNothing},
    {"carriage return", kCarriageReturn, false, characterKey(kEnter)},
    {"line feed is Enter too", kLineFeed, false, characterKey(kEnter)},
    {"backspace as 8", kBackspace, false, characterKey(kBackspace)},
    {"backspace as 127", 127, false, characterKey(kBackspace)},
    {"tab", kTab, false, characterKey(kTab)},
    {"escape", kEscape, false, characterKey(kEscape)},
    {"Ctrl+A", 1, false, characterKey(1)},
    {"Ctrl+S", 19, false, characterKey(19)},
    {"Ctrl+Z as a byte", 26, false, characterKey(26)},
    {"Ctrl+2 types NUL", 0, false, extendedKey(scan::kCtrl2)},
    {"space", ' ', false, characterKey(32)},
    {"letter", 'a', false, characterKey('a')},
    {"tilde", '~', false, characterKey('~')},
    {"e acute", U'\u00E9', false, characterKey(130)},
    {"capital C cedilla", U'\u00C7', false, characterKey(128)},
    {"sharp s", U'\u00DF', false, characterKey(225)},
    {"pound sign", U'\u00A3', false, characterKey(156)},
    {"full block", U'\u2588', false, characterKey(219)},
    {"no-break space", U'\u00A0', false, characterKey(255)},
    {"euro sign is not in the code page", U'\u20AC', false, kBellOnly},
    {"a with ogonek is not either", U'\u0105', false, kBellOnly},
    {"C1 control", 0x85, false, kBellOnly},
    {"beyond Unicode", 0x110000, false, kBellOnly},
};

class KeyDecoding : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoding, GivesThePcKey) {
    const KeyCase& c = GetParam();
    const DecodedKey decoded = c.isKeyCode ? decodeKeyCode(static_cast<int>(c.value))
                                           : decodeCharacter(static_cast<char32_t>(c.value));
    ASSERT_EQ(decoded.key.has_value(), c.expected.key.has_value()) << c.name;
    if (decoded.key) {
        EXPECT_EQ(decoded.key->extended, c.expected.key->extended) << c.name;
        EXPECT_EQ(decoded.key->code, c.expected.key->code) << c.name;
    }
    EXPECT_EQ(decoded.bell, c.expected.bell) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Events, KeyDecoding, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& testInfo) {
                             // "page up" becomes PageUp, "Ctrl+A" CtrlA.
                             std::string name;
                             bool wordStart = true;
                             for (const char* p = testInfo.param.name; *p != '\0'; ++p) {
                                 const auto c = static_cast<unsigned char>(*p);
                                 if (!std::isalnum(c)) {
                                     wordStart = true;
                                     continue;
                                 }
                                 name += wordStart ? static_cast<char>(std::toupper(c))
                                                   : static_cast<char>(c);
                                 wordStart = false;
                             }
                             return name;
                         });

// A key code and a typed character with the same number are different keys: KEY_UP is 259,
// which as a character would be a code point the code page lacks.
TEST(KeyDecodingKinds, KeyCodesAndCharactersDoNotMix) {
    EXPECT_EQ(decodeCharacter(KEY_UP), kBellOnly);
    EXPECT_EQ(decodeKeyCode('A'), kNothing);
}

}  // namespace
}  // namespace lexbrio
