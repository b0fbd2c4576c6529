#include "terminal/terminal_capabilities.h"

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
    const std::string_view text(expanded);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t mark = paddingMarkLength(text.substr(i));
        if (mark > 0) {
            i += mark;
        } else {
            bytes += text[i++];
        }
    }
    return bytes;
}

// The name in place, not a pointer: a table of pointers is written at every start, where the
// loader relocates it.
struct KeyCapability {
    char name[8];
    Key key;
};

constexpr Key extendedKey(std::uint8_t scanCode) {
    return Key{true, scanCode};
}

// The keypad's corners and centre (ka1, kc3, kb2, ...) count as the keys they stand for.
const KeyCapability kKeyCapabilities[] = {
    {"kcuu1", extendedKey(scan::kUp)},         {"kcud1", extendedKey(scan::kDown)},
    {"kcub1", extendedKey(scan::kLeft)},       {"kcuf1", extendedKey(scan::kRight)},
    {"khome", extendedKey(scan::kHome)},       {"kend", extendedKey(scan::kEnd)},
    {"kpp", extendedKey(scan::kPageUp)},       {"knp", extendedKey(scan::kPageDown)},
    {"kich1", extendedKey(scan::kInsert)},     {"kdch1", extendedKey(scan::kDelete)},
    {"ka1", extendedKey(scan::kHome)},         {"kc1", extendedKey(scan::kEnd)},
    {"ka3", extendedKey(scan::kPageUp)},       {"kc3", extendedKey(scan::kPageDown)},
    {"kb2", extendedKey(scan::kKeypadCentre)}, {"kent", Key{false, kEnter}},
    {"kf1", extendedKey(scan::kF1)},           {"kf2", extendedKey(scan::kF2)},
    {"kf3", extendedKey(scan::kF3)},           {"kf4", extendedKey(scan::kF4)},
    {"kf5", extendedKey(scan::kF5)},           {"kf6", extendedKey(scan::kF6)},
    {"kf7", extendedKey(scan::kF7)},           {"kf8", extendedKey(scan::kF8)},
    {"kf9", extendedKey(scan::kF9)},           {"kf10", extendedKey(scan::kF10)},
    {"kf11", extendedKey(scan::kF11)},         {"kf12", extendedKey(scan::kF12)},
};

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

TerminalCapabilities readCapabilities() {
    TerminalCapabilities caps;
    caps.cursorAddress = stringCapability("cup");
    caps.cursorRight = stringCapability("cuf");
    caps.carriageReturn = stringCapability("cr");
    caps.foreground = stringCapability("setaf");
    caps.background = stringCapability("setab");
    caps.attributesOff = stringCapability("sgr0");
    caps.bold = stringCapability("bold");
    caps.reverse = stringCapability("rev");
    caps.cursorInvisible = stringCapability("civis");
    caps.cursorNormal = stringCapability("cnorm");
    caps.ringBell = stringCapability("bel");
    caps.clearScreen = stringCapability("clear");
    caps.clearToEol = stringCapability("el");
    caps.eraseChars = stringCapability("ech");
    caps.backColourErase = flagCapability("bce");
    caps.autoMargins = flagCapability("am");
    caps.newlineGlitch = flagCapability("xenl");
    caps.colours = numberCapability("colors");
    for (const KeyCapability& capability : kKeyCapabilities) {
        // A single byte (kbs, or kcub1 as Ctrl+H) is the character it is.
        std::string bytes = stringCapability(capability.name);
        if (bytes.size() > 1 && bytes[0] == static_cast<char>(kEscape)) {
            caps.keys.push_back({std::move(bytes), capability.key});
        }
    }
    return caps;
}

TerminalHandover readHandover(std::string_view term) {
    TerminalHandover handover;
    handover.enterFullScreen = stringCapability("smcup");
    handover.exitFullScreen = stringCapability("rmcup");
    handover.keypadOff = stringCapability("rmkx");
    handover.wrapOn = stringCapability("smam");
    handover.insertOff = stringCapability("rmir");
    handover.cursorAddress = stringCapability("cup");
    handover.carriageReturn = stringCapability("cr");
    handover.attributesOff = stringCapability("sgr0");
    handover.defaultColours = stringCapability("op");
    handover.cursorNormal = stringCapability("cnorm");
    const std::string setColour = stringCapability("Cs");
    const std::string resetColour = stringCapability("Cr");
    if (!setColour.empty() && !resetColour.empty()) {
        handover.cursorColour = expandCapability(setColour, kCursorColour);
        handover.cursorColourReset = expandCapability(resetColour);
    } else if (setsCursorColourByOsc(term)) {
        handover.cursorColourQuery = cursorColourSetting("?");
        handover.cursorColour = cursorColourSetting(kCursorColour);
        handover.cursorColourReset = "\x1b]112\a";
    }
    return handover;
}

std::string cursorColourSetting(std::string_view colour) {
    return "\x1b]12;" + std::string(colour) + "\a";
}

std::string expandCapability(const std::string& capability, int parameter1, int parameter2) {
    if (capability.empty()) {
        return {};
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
