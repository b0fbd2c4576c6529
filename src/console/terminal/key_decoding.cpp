#include "console/terminal/key_decoding.h"

#include "console/cp437.h"

namespace lexbrio {
namespace {

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kDelete = 127;
constexpr std::uint8_t kLineFeed = 10;
// The PC gives 0 then 3 for Ctrl+2, the key that types a NUL.
constexpr std::uint8_t kCtrl2ScanCode = 3;

DecodedKey extended(std::uint8_t scanCode) {
    return {Key{true, scanCode}, false};
}
DecodedKey character(std::uint8_t code) {
    return {Key{false, code}, false};
}

DecodedKey decodeKeyCode(wint_t code) {
    if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(10))) {
        return extended(static_cast<std::uint8_t>(59 + (code - KEY_F(1))));
    }
    switch (code) {
        case KEY_UP:
            return extended(72);
        case KEY_DOWN:
            return extended(80);
        case KEY_LEFT:
            return extended(75);
        case KEY_RIGHT:
            return extended(77);
        case KEY_HOME:
        case KEY_A1:
            return extended(71);
        case KEY_END:
        case KEY_C1:
            return extended(79);
        case KEY_PPAGE:
        case KEY_A3:
            return extended(73);
        case KEY_NPAGE:
        case KEY_C3:
            return extended(81);
        case KEY_B2:
            return extended(76);
        case KEY_IC:
            return extended(82);
        case KEY_DC:
            return extended(83);
        case KEY_F(11):
            return extended(133);
        case KEY_F(12):
            return extended(134);
        case KEY_ENTER:
            return character(kEnter);
        case KEY_BACKSPACE:
            return character(kBackspace);
        default:
            return {};
    }
}

}  // namespace

DecodedKey decodeKey(wint_t value, bool isKeyCode) {
    if (isKeyCode) {
        return decodeKeyCode(value);
    }
    if (value == 0) {
        return extended(kCtrl2ScanCode);
    }
    if (value == kLineFeed) {
        return character(kEnter);
    }
    if (value == kDelete) {
        return character(kBackspace);
    }
    if (value < 0x80) {
        return character(static_cast<std::uint8_t>(value));
    }
    const int byte = unicodeToCp437(static_cast<char32_t>(value));
    if (byte < 0) {
        return {std::nullopt, true};
    }
    return character(static_cast<std::uint8_t>(byte));
}

}  // namespace lexbrio
