/*
 * Translates what curses reports into PC keys by two routes: decodeKeyCode for KEY_ numbers and
 * decodeCharacter for typed code points. The caller must keep the two apart, since a key code and
 * a code point can share a number. Either may return no key, but only decodeCharacter asks for the
 * bell.
 */
#include "console/terminal/key_decoding.h"

#include <curses.h>

#include "console/cp437.h"
#include "console/keys.h"

namespace lexbrio {
namespace {

// What terminals send for Backspace, besides the 8 of Ctrl+H.
constexpr std::uint8_t kDeleteByte = 127;

DecodedKey extended(std::uint8_t scanCode) {
    return {Key{true, scanCode}, false};
}
DecodedKey character(std::uint8_t code) {
    return {Key{false, code}, false};
}

}  // namespace

// F1 to F10 go through scan::functionKey by number, so KEY_F(4) asks for 4; F11 and F12 have
// constants of their own below. An unlisted code gives neither key nor bell.
DecodedKey decodeKeyCode(int code) {
    if (code >= KEY_F(1) && code <= KEY_F(10)) {
        return extended(scan::functionKey(code - KEY_F(1) + 1));
    }
    switch (code) {
        case KEY_UP:
            return extended(scan::kUp);
        case KEY_DOWN:
            return extended(scan::kDown);
        case KEY_LEFT:
            return extended(scan::kLeft);
        case KEY_RIGHT:
            return extended(scan::kRight);
        case KEY_HOME:
        case KEY_A1:
            return extended(scan::kHome);
        case KEY_END:
        case KEY_C1:
            return extended(scan::kEnd);
        case KEY_PPAGE:
        case KEY_A3:
            return extended(scan::kPageUp);
        case KEY_NPAGE:
        case KEY_C3:
            return extended(scan::kPageDown);
        case KEY_B2:
            return extended(scan::kKeypadCentre);
        case KEY_IC:
            return extended(scan::kInsert);
        case KEY_DC:
            return extended(scan::kDelete);
        case KEY_F(11):
            return extended(scan::kF11);
        case KEY_F(12):
            return extended(scan::kF12);
        case KEY_ENTER:
            return character(kEnter);
        case KEY_BACKSPACE:
            return character(kBackspace);
        default:
            return {};
    }
}

DecodedKey decodeCharacter(char32_t value) {
    if (value == 0) {
        return extended(scan::kCtrl2);
    }
    if (value == kLineFeed) {
        return character(kEnter);
    }
    if (value == kDeleteByte) {
        return character(kBackspace);
    }
    if (value < 0x80) {
        return character(static_cast<std::uint8_t>(value));
    }
    // Only values from 0x80 up need the lookup: é (U+00E9) becomes byte 130, while a character the
    // page lacks gives a negative number and the bell.
    const int byte = unicodeToCp437(value);
    if (byte < 0) {
        return {std::nullopt, true};
    }
    return character(static_cast<std::uint8_t>(byte));
}

}  // namespace lexbrio
