#include "terminal/terminal_capabilities.h"

#include <iterator>
#include <utility>

#include "base/ascii.h"
#include "console/keys.h"

// The terminal library's own functions (setupterm, tigetstr, tiparm), without curses'
// screen. Its many capability macros stay in this file, after every other header.
#include <term.h>

namespace lexbrio {
namespace {

// A padding mark, $<5> or $<2.5*/>, asks for a delay that terminals since the serial line
// have not needed; the terminal library would send it as NUL bytes. Anything else that starts
// with $< is text.
std::size_t paddingMarkLength(std::string_view text) {
    if (!text.starts_with("$<")) {
        return 0;
    }
    std::size_t end = 2;
    bool digits = false;
    while (end < text.size() && (isAsciiDigit(text[end]) || text[end] == '.')) {
        digits = digits || text[end] != '.';
        ++end;
    }
    while (end < text.size() && (text[end] == '*' || text[end] == '/')) {
        ++end;
    }
    return digits && end < text.size() && text[end] == '>' ? end + 1 : 0;
}

std::string withoutPadding(const char* expanded) {
    std::string bytes;
    if (expanded == nullptr) {
        return bytes;
    }
    // The text between marks goes whole: most capabilities have no mark at all.
    const std::string_view text(expanded);
    std::size_t from = 0;  // where the text not yet copied starts
    std::size_t at = text.find("$<");
    while (at != std::string_view::npos) {
        const std::size_t mark = paddingMarkLength(text.substr(at));
        if (mark > 0) {
            bytes.append(text.substr(from, at - from));
            from = at + mark;
        }
        at = text.find("$<", mark > 0 ? from : at + 1);
    }
    bytes.append(text.substr(from));
    return bytes;
}

constexpr Key extendedKey(std::uint8_t scanCode) {
    return Key{true, scanCode};
}

// The keys, in the order keyValues() gives their capabilities. The keypad's corners and centre
// (ka1, kc3, kb2, ...) count as the keys they stand for.
constexpr Key kKeysListed[] = {
    extendedKey(scan::kUp),     extendedKey(scan::kDown),     extendedKey(scan::kLeft),
    extendedKey(scan::kRight),  extendedKey(scan::kHome),     extendedKey(scan::kEnd),
    extendedKey(scan::kPageUp), extendedKey(scan::kPageDown), extendedKey(scan::kInsert),
    extendedKey(scan::kDelete), extendedKey(scan::kHome),     extendedKey(scan::kEnd),
    extendedKey(scan::kPageUp), extendedKey(scan::kPageDown), extendedKey(scan::kKeypadCentre),
    Key{false, kEnter},         extendedKey(scan::kF1),       extendedKey(scan::kF2),
    extendedKey(scan::kF3),     extendedKey(scan::kF4),       extendedKey(scan::kF5),
    extendedKey(scan::kF6),     extendedKey(scan::kF7),       extendedKey(scan::kF8),
    extendedKey(scan::kF9),     extendedKey(scan::kF10),      extendedKey(scan::kF11),
    extendedKey(scan::kF12),
};

// The loaded description's fields are read in place through the terminal library's own names
// for them (term.h), which costs nothing: tigetstr looks each name up by comparing it with
// every capability name there is.
std::string valueOf(const char* value) {
    // Cancelled (@ in the source) is a pointer of -1.
    return value == nullptr || value == reinterpret_cast<const char*>(-1) ? std::string() : value;
}

// An extended (user-defined) string capability such as Cs, which has no name of its own in
// term.h: its value is among the last of the description's strings, its name after those of
// the extended flags and numbers.
std::string extendedString(std::string_view name) {
    const TERMTYPE& type = *reinterpret_cast<const TERMTYPE*>(cur_term);
    const int first = type.num_Strings - type.ext_Strings;
    for (int i = 0; i < type.ext_Strings; ++i) {
        const char* extendedName = type.ext_Names[type.ext_Booleans + type.ext_Numbers + i];
        if (extendedName != nullptr && name == extendedName) {
            return valueOf(type.Strings[first + i]);
        }
    }
    return {};
}

// xterm's and rxvt's own cursor colour sequences; their descriptions often lack Cs and Cr.
bool setsCursorColourByOsc(std::string_view term) {
    return term.starts_with("xterm") || term.starts_with("rxvt");
}

}  // namespace

bool loadTerminalDescription(const char* name, int fd) {
    unloadTerminalDescription();
    // With a place for the error, setupterm reports a missing type instead of ending the
    // program.
    int error = 0;
    return setupterm(name, fd, &error) == 0;  // OK, which curses.h would name
}

void unloadTerminalDescription() {
    if (cur_term != nullptr) {
        del_curterm(cur_term);
    }
}

std::string stringCapability(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? std::string() : value;
}

int numberCapability(const char* name) {
    const int value = tigetnum(name);
    return value < 0 ? -1 : value;
}

bool flagCapability(const char* name) {
    return tigetflag(name) > 0;
}

// The strings are copied through a table of where each goes, by one loop: written out one by
// one, the copies took some 7 KB of code that runs once, read cold from memory at every start.
void readCapabilities(TerminalCapabilities& caps) {
    using Field = std::string TerminalCapabilities::*;
    const std::pair<Field, const char*> strings[] = {
        {&TerminalCapabilities::cursorAddress, cursor_address},
        {&TerminalCapabilities::cursorRight, parm_right_cursor},
        {&TerminalCapabilities::carriageReturn, carriage_return},
        {&TerminalCapabilities::foreground, set_a_foreground},
        {&TerminalCapabilities::background, set_a_background},
        {&TerminalCapabilities::attributesOff, exit_attribute_mode},
        {&TerminalCapabilities::bold, enter_bold_mode},
        {&TerminalCapabilities::reverse, enter_reverse_mode},
        {&TerminalCapabilities::cursorInvisible, cursor_invisible},
        {&TerminalCapabilities::cursorNormal, cursor_normal},
        {&TerminalCapabilities::ringBell, bell},
        {&TerminalCapabilities::clearScreen, clear_screen},
        {&TerminalCapabilities::clearToEol, clr_eol},
        {&TerminalCapabilities::eraseChars, erase_chars},
    };
    for (const auto& [field, value] : strings) {
        caps.*field = valueOf(value);
    }
    caps.backColourErase = back_color_erase > 0;
    caps.autoMargins = auto_right_margin > 0;
    caps.newlineGlitch = eat_newline_glitch > 0;
    caps.colours = max_colors < 0 ? -1 : max_colors;
    // In the order of kKeysListed.
    const char* const keyValues[] = {
        key_up,    key_down,  key_left, key_right, key_home, key_end, key_ppage,
        key_npage, key_ic,    key_dc,   key_a1,    key_c1,   key_a3,  key_c3,
        key_b2,    key_enter, key_f1,   key_f2,    key_f3,   key_f4,  key_f5,
        key_f6,    key_f7,    key_f8,   key_f9,    key_f10,  key_f11, key_f12,
    };
    static_assert(std::size(keyValues) == std::size(kKeysListed));
    // Room for them all at once: grown one by one, the vector moved its keys six times.
    caps.keys.clear();
    caps.keys.reserve(std::size(keyValues));
    for (std::size_t i = 0; i < std::size(keyValues); ++i) {
        // A single byte (kbs, or kcub1 as Ctrl+H) is the character it is.
        std::string bytes = valueOf(keyValues[i]);
        if (bytes.size() > 1 && bytes[0] == static_cast<char>(kEscape)) {
            caps.keys.push_back({std::move(bytes), kKeysListed[i]});
        }
    }
}

void readHandover(std::string_view term, TerminalHandover& handover) {
    using Field = std::string TerminalHandover::*;
    const std::pair<Field, const char*> strings[] = {
        {&TerminalHandover::enterFullScreen, enter_ca_mode},
        {&TerminalHandover::exitFullScreen, exit_ca_mode},
        {&TerminalHandover::keypadOff, keypad_local},
        {&TerminalHandover::wrapOn, enter_am_mode},
        {&TerminalHandover::insertOff, exit_insert_mode},
        {&TerminalHandover::cursorAddress, cursor_address},
        {&TerminalHandover::carriageReturn, carriage_return},
        {&TerminalHandover::attributesOff, exit_attribute_mode},
        {&TerminalHandover::defaultColours, orig_pair},
        {&TerminalHandover::cursorNormal, cursor_normal},
    };
    for (const auto& [field, value] : strings) {
        handover.*field = valueOf(value);
    }
    handover.cursorColour.clear();
    handover.cursorColourReset.clear();
    handover.cursorColourQuery.clear();
    const std::string setColour = extendedString("Cs");
    const std::string resetColour = extendedString("Cr");
    if (!setColour.empty() && !resetColour.empty()) {
        handover.cursorColour = expandCapability(setColour, kCursorColour);
        handover.cursorColourReset = expandCapability(resetColour);
    } else if (setsCursorColourByOsc(term)) {
        handover.cursorColourQuery = cursorColourSetting("?");
        handover.cursorColour = cursorColourSetting(kCursorColour);
        handover.cursorColourReset = "\x1b]112\a";
    }
}

std::string cursorColourSetting(std::string_view colour) {
    return "\x1b]12;" + std::string(colour) + "\a";
}

std::string expandCapability(const std::string& capability, int parameter1, int parameter2) {
    if (capability.empty()) {
        return {};
    }
    // Without a % there is nothing to fill in, and tiparm would give the string back as it is
    // after parsing it; most capabilities the painter sends are such.
    if (capability.find('%') == std::string::npos) {
        return withoutPadding(capability.c_str());
    }
    return withoutPadding(tiparm(capability.c_str(), parameter1, parameter2));
}

std::string expandCapability(const std::string& capability, const char* text) {
    if (capability.empty()) {
        return {};
    }
    return withoutPadding(tiparm(capability.c_str(), text));
}

}  // namespace lexbrio
