// The PC keyboard's codes, as the key read gives them: the character codes of the keys the
// program knows by name, and the scan codes that follow the 0 of an extended key.
#pragma once

#include <cstdint>

namespace lexbrio {

// Character codes. The bell, line feed and carriage return are also what a window's write
// takes as controls rather than glyphs.
inline constexpr std::uint8_t kBell = 7;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kEscape = 27;

// An extended key reads as this code first, then its scan code.
inline constexpr std::uint8_t kExtendedPrefix = 0;

// What the key read gives for a typed character the PC's character set lacks: no byte, so
// that no code compares equal to it. Where any key goes on it is a key; the menu ignores it.
inline constexpr int kOutsideCodePage = 256;

// Scan codes of extended keys.
namespace scan {
inline constexpr std::uint8_t kCtrl2 = 3;  // Ctrl+2, the key that types a NUL
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kF2 = 60;
inline constexpr std::uint8_t kF3 = 61;
inline constexpr std::uint8_t kF4 = 62;
inline constexpr std::uint8_t kF5 = 63;
inline constexpr std::uint8_t kF6 = 64;
inline constexpr std::uint8_t kF7 = 65;
inline constexpr std::uint8_t kF8 = 66;
inline constexpr std::uint8_t kF9 = 67;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kKeypadCentre = 76;  // the 5 of the keypad, without Num Lock
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;

// The scan code of function key F`n`, 1 to 12: F11 and F12 came later and lie apart.
constexpr std::uint8_t functionKey(int n) {
    return static_cast<std::uint8_t>(n <= 10 ? kF1 + n - 1 : kF11 + n - 11);
}
}  // namespace scan

}  // namespace lexbrio
