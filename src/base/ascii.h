// The ASCII characters by themselves, whatever the locale: digits, letters and their case.
// File name endings, header keys, HTML tags and numbers in files are read this way.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace lexbrio {

constexpr bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// At least one character, and every one an ASCII digit.
constexpr bool allAsciiDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// The value of a hexadecimal digit, either case; -1 for any other character.
constexpr int asciiHexValue(char c) {
    if (isAsciiDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = lowerAscii(c);
    }
    return out;
}

}  // namespace lexbrio
