// Terminal descriptions built by hand for the terminal output's tests, after the terminfo
// entries of the terminals they stand for.
#pragma once

#include <string>
#include <string_view>

#include "console/keys.h"
#include "terminal/terminal_capabilities.h"

namespace lexbrio::testing {

// xterm-256color: sixteen colours and more, background colour erase, erase-characters.
inline TerminalCapabilities xtermLike() {
    // Built whole: assigning literals one by one trips a false -Wrestrict warning of g++ 12.
    return TerminalCapabilities{
        .cursorAddress = "\x1b[%i%p1%d;%p2%dH",
        .cursorRight = "\x1b[%p1%dC",
        .carriageReturn = "\r",
        .foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
        .background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m",
        .attributesOff = "\x1b(B\x1b[m",
        .bold = "\x1b[1m",
        .reverse = "\x1b[7m",
        .cursorInvisible = "\x1b[?25l",
        .cursorNormal = "\x1b[?12l\x1b[?25h",
        .ringBell = "\a",
        .clearScreen = "\x1b[H\x1b[2J",
        .clearToEol = "\x1b[K",
        .eraseChars = "\x1b[%p1%dX",
        .backColourErase = true,
        .autoMargins = true,
        .newlineGlitch = true,
        .colours = 256,
        .keys = {},
    };
}

// screen: eight colours, no background colour erase, no erase-characters.
inline TerminalCapabilities eightColours() {
    TerminalCapabilities caps = xtermLike();
    caps.foreground = std::string("\x1b[3%p1%dm");
    caps.background = std::string("\x1b[4%p1%dm");
    caps.attributesOff = std::string("\x1b[m\x0f");
    caps.clearScreen = std::string("\x1b[H\x1b[J");
    caps.cursorNormal = std::string("\x1b[34h\x1b[?25h");
    caps.eraseChars.clear();
    caps.backColourErase = false;
    caps.colours = 8;
    return caps;
}

// xterm-mono: no colour at all, no cursor visibility.
inline TerminalCapabilities noColour() {
    TerminalCapabilities caps = xtermLike();
    caps.foreground.clear();
    caps.background.clear();
    caps.attributesOff = std::string("\x1b[m");
    caps.cursorInvisible.clear();
    caps.cursorNormal.clear();
    caps.eraseChars.clear();
    caps.backColourErase = false;
    caps.colours = -1;
    return caps;
}

// linux: the console's eight colours, with background colour erase and erase-characters.
inline TerminalCapabilities linuxConsole() {
    TerminalCapabilities caps = eightColours();
    caps.clearScreen = std::string("\x1b[H\x1b[J");
    caps.cursorInvisible = std::string("\x1b[?25l\x1b[?1c");
    caps.cursorNormal = std::string("\x1b[?25h\x1b[?0c");
    caps.eraseChars = std::string("\x1b[%p1%dX");
    caps.backColourErase = true;
    return caps;
}

// Automatic margins without the newline glitch: writing the last column wraps at once.
inline TerminalCapabilities wrapsAtOnce() {
    TerminalCapabilities caps = xtermLike();
    caps.newlineGlitch = false;
    return caps;
}

// Bytes as C escapes, for failure messages: "\e[1;1H" rather than raw control bytes.
inline std::string visible(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == kEscape) {
            text += "\\e";
        } else if (byte == kCarriageReturn) {
            text += "\\r";
        } else if (byte == kBell) {
            text += "\\a";
        } else if (byte == '\\') {
            text += "\\\\";
        } else if (byte < 0x20 || byte >= 0x7f) {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace lexbrio::testing
