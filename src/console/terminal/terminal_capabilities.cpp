#include "console/terminal/terminal_capabilities.h"

#include <curses.h>
#include <term.h>  // tputs; after curses.h, which it needs

namespace lexbrio {
namespace {

std::string stringCapability(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? std::string() : value;
}

// tputs hands the bytes (and any padding) over one at a time.
std::string* tputsTarget = nullptr;
int appendByte(int byte) {
    tputsTarget->push_back(static_cast<char>(byte));
    return byte;
}

}  // namespace

TerminalCapabilities readCapabilities() {
    TerminalCapabilities caps;
    caps.cursorAddress = stringCapability("cup");
    caps.cursorRight = stringCapability("cuf");
    caps.carriageReturn = stringCapability("cr");
    caps.foreground = stringCapability("setaf");
    caps.background = stringCapability("setab");
    caps.attributesOff = stringCapability("sgr0");
    caps.bold = stringCapability("bold");
    caps.cursorInvisible = stringCapability("civis");
    caps.cursorNormal = stringCapability("cnorm");
    caps.ringBell = stringCapability("bel");
    caps.clearScreen = stringCapability("clear");
    caps.clearToEol = stringCapability("el");
    caps.eraseChars = stringCapability("ech");
    caps.backColourErase = tigetflag("bce") > 0;
    caps.autoMargins = tigetflag("am") > 0;
    caps.newlineGlitch = tigetflag("xenl") > 0;
    caps.colours = tigetnum("colors");
    return caps;
}

std::string expandCapability(const std::string& capability, int parameter1, int parameter2) {
    std::string bytes;
    if (capability.empty()) {
        return bytes;
    }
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
