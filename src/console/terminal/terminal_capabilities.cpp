/*
 * Reads the terminal's terminfo entry into a TerminalCapabilities value and expands its strings
 * into the bytes to send. curses must have set up the terminal before readCapabilities, as the
 * tiget calls look in the current entry. The strings keep their parameter codes and padding marks
 * until expandCapability resolves both. That step collects its bytes through the global
 * tputsTarget, so two expansions must not run at once.
 */
#include "console/terminal/terminal_capabilities.h"

#include <curses.h>
#include <term.h>  // tputs; after curses.h, which it needs

#include "console/keys.h"

namespace lexbrio {
namespace {

// tputs hands the bytes (and any padding) over one at a time.
std::string* tputsTarget = nullptr;
// tputs passes its callback no context, so the destination comes from tputsTarget, which must be
// set before the call.
int appendByte(int byte) {
    tputsTarget->push_back(static_cast<char>(byte));
    return byte;
}

struct KeyCapability {
    const char* name;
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

}  // namespace

std::string stringCapability(const char* name) {
    const char* value = tigetstr(name);
    // tigetstr returns null for an absent capability and -1 cast to a pointer for a name that is
    // not a string capability; the latter must be caught before it is read as text.
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? std::string() : value;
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
    // tigetflag gives -1 for a name that is no flag, so testing for above 0 keeps that from
    // counting as true.
    caps.backColourErase = tigetflag("bce") > 0;
    caps.autoMargins = tigetflag("am") > 0;
    caps.newlineGlitch = tigetflag("xenl") > 0;
    caps.colours = tigetnum("colors");
    for (const KeyCapability& capability : kKeyCapabilities) {
        // A single byte (kbs, or kcub1 as Ctrl+H) is the character it is.
        std::string bytes = stringCapability(capability.name);
        // Keeps sequences such as ESC O A; an absent key (empty), a lone ESC and a string starting
        // with another byte are left out.
        if (bytes.size() > 1 && bytes[0] == static_cast<char>(kEscape)) {
            caps.keys.push_back({std::move(bytes), capability.key});
        }
    }
    return caps;
}

std::string expandCapability(const std::string& capability, int parameter1, int parameter2) {
    std::string bytes;
    if (capability.empty()) {
        return bytes;
    }
    // Parameters first, padding after: with a cup of ESC [%i%p1%d;%p2%dH, parameters 4 and 9 give
    // ESC [5;10H, because %i adds 1 to both; tputs then deals with any padding marks.
    const char* expanded = tiparm(capability.c_str(), parameter1, parameter2);
    if (expanded == nullptr) {
        return bytes;
    }
    tputsTarget = &bytes;
    tputs(expanded, 1, appendByte);
    tputsTarget = nullptr;
    return bytes;
}

}  // namespace lexbrio
