/*
 * Collects terminal output in buffer_ and sends it when flush() is called. It tracks the cursor's
 * place and the look in force, so that moveTo, setLook and showCursor can emit only what is
 * needed; -1 in row_, col_ or cursorShown_ means not known. After anything else has written to the
 * terminal, forget() must be called, or later moves start from a wrong place. curses must have set
 * up the terminal before the constructor reads the capabilities.
 */
#include "console/terminal/terminal_output.h"

#include <curses.h>
#include <term.h>  // tputs; after curses.h, which it needs
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <cwchar>

namespace lexbrio {
namespace {

// The capabilities, looked up once; nullptr when the terminal lacks one.
struct Capabilities {
    const char* cursorAddress = nullptr;
    const char* cursorRight = nullptr;  // parameterised
    const char* carriageReturn = nullptr;
    const char* foreground = nullptr;
    const char* background = nullptr;
    const char* attributesOff = nullptr;
    const char* bold = nullptr;
    const char* cursorInvisible = nullptr;
    const char* cursorNormal = nullptr;
    const char* ringBell = nullptr;
    const char* clearScreen = nullptr;
    const char* clearToEol = nullptr;
    const char* eraseChars = nullptr;  // parameterised
};

// Shared by all TerminalOutput objects and filled by the constructor; the pointers belong to the
// terminal library and must not be freed.
Capabilities caps;

const char* capability(const char* name) {
    char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

bool flag(const char* name) {
    return tigetflag(name) > 0;
}

// tputs hands the bytes (and any padding) over one at a time.
std::string* tputsTarget = nullptr;
int appendByte(int byte) {
    tputsTarget->push_back(static_cast<char>(byte));
    return byte;
}

std::string expand(const char* capability, int parameter1 = 0, int parameter2 = 0) {
    // Copied at once, because the next tiparm call may overwrite the text it returned.
    const char* text = tiparm(capability, parameter1, parameter2);
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

TerminalOutput::TerminalOutput() {
    caps.cursorAddress = capability("cup");
    caps.cursorRight = capability("cuf");
    caps.carriageReturn = capability("cr");
    caps.foreground = capability("setaf");
    caps.background = capability("setab");
    caps.attributesOff = capability("sgr0");
    caps.bold = capability("bold");
    caps.cursorInvisible = capability("civis");
    caps.cursorNormal = capability("cnorm");
    caps.ringBell = capability("bel");
    caps.clearScreen = capability("clear");
    caps.clearToEol = capability("el");
    caps.eraseChars = capability("ech");
    backColourErase_ = flag("bce");
    autoMargins_ = flag("am");
    newlineGlitch_ = flag("xenl");
    // Colour needs both setaf and setab; with depth none, setLook expands neither, so a null one
    // is not used there.
    const bool colours = caps.foreground != nullptr && caps.background != nullptr;
    depth_ = colours ? depthForColours(tigetnum("colors")) : ColourDepth::none;
    width_ = COLS;
}

// A capability the terminal lacks is null and adds nothing. Otherwise tputs resolves the padding
// marks and appendByte adds the bytes to buffer_.
void TerminalOutput::emit(const char* text) {
    if (text == nullptr) {
        return;
    }
    tputsTarget = &buffer_;
    tputs(text, 1, appendByte);
}

void TerminalOutput::forget() {
    // No target row is negative, so moveTo cannot take a shortcut within the row, and -1 matches
    // neither cursor state, so showCursor sends its string again.
    row_ = col_ = -1;
    lookKnown_ = false;
    cursorShown_ = -1;
}

// Tells what moveTo would spend without emitting it, so both must weigh the same choices. INT_MAX
// stands for no cup. From column 10 to 12 in row 4 of an ANSI-style terminal, cuf costs 4 bytes
// (ESC [2C) against 7 for cup (ESC [5;13H).
std::size_t TerminalOutput::moveCost(int row, int col) const {
    if (at(row, col)) {
        return 0;
    }
    std::size_t best = caps.cursorAddress != nullptr ? expand(caps.cursorAddress, row, col).size()
                                                     : static_cast<std::size_t>(INT_MAX);
    if (row == row_ && col_ >= 0) {
        if (col > col_ && caps.cursorRight != nullptr) {
            best = std::min(best, expand(caps.cursorRight, col - col_).size());
        }
        if (col == 0 && caps.carriageReturn != nullptr) {
            best = std::min(best, std::strlen(caps.carriageReturn));
        }
    }
    return best;
}

void TerminalOutput::moveTo(int row, int col) {
    if (at(row, col)) {
        return;
    }
    const std::size_t absolute = caps.cursorAddress != nullptr
                                     ? expand(caps.cursorAddress, row, col).size()
                                     : static_cast<std::size_t>(INT_MAX);
    if (row == row_ && col_ >= 0) {
        // At most one shortcut can apply, since column 0 is never to the right of col_. On a tie
        // it wins over cup.
        if (col == 0 && caps.carriageReturn != nullptr &&
            std::strlen(caps.carriageReturn) <= absolute) {
            emit(caps.carriageReturn);
            col_ = 0;
            return;
        }
        if (col > col_ && caps.cursorRight != nullptr) {
            const std::string right = expand(caps.cursorRight, col - col_);
            if (right.size() <= absolute) {
                emit(right.c_str());
                col_ = col;
                return;
            }
        }
    }
    emit(expand(caps.cursorAddress, row, col).c_str());
    row_ = row;
    col_ = col;
}

void TerminalOutput::setLook(const CellLook& look) {
    if (lookIs(look)) {
        return;
    }
    CellLook current = lookKnown_ ? look_ : CellLook{-2, -2, true, false};
    if (current.bold && !look.bold) {
        // sgr0 can drop the colours along with bold, so -2 marks them as not known and both are
        // sent again, even when only bold changed.
        emit(caps.attributesOff);
        current = CellLook{-2, -2, false, false};
    }
    if (look.bold && !current.bold) {
        emit(caps.bold);
    }
    if (depth_ != ColourDepth::none) {
        if (look.fg != current.fg) {
            emit(expand(caps.foreground, look.fg).c_str());
        }
        if (look.bg != current.bg) {
            emit(expand(caps.background, look.bg).c_str());
        }
    }
    look_ = look;
    lookKnown_ = true;
}

void TerminalOutput::put(wchar_t glyph) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(bytes, glyph, &state);
    if (length == static_cast<std::size_t>(-1)) {
        buffer_ += '?';  // the locale's character set lacks it
    } else {
        buffer_.append(bytes, length);
    }
    // Counts one column per glyph, so a double-width character would put col_ out of step.
    ++col_;
    // At the right margin the cursor's place depends on the terminal: find it again by address.
    if (col_ >= width_) {
        row_ = col_ = -1;
    }
}

// Each byte becomes one glyph, so a multi-byte character would come out in pieces.
void TerminalOutput::putText(const std::string& ascii) {
    for (const char c : ascii) {
        put(static_cast<wchar_t>(c));
    }
}

void TerminalOutput::clearScreen() {
    emit(caps.clearScreen);
    row_ = col_ = 0;
}

bool TerminalOutput::clearToEndOfLine() {
    // Without bce, cleared cells may not take the current background, so in colour the caller gets
    // false, with nothing emitted, and has to write the spaces itself.
    const bool clearsRight = backColourErase_ || depth_ == ColourDepth::none;
    if (caps.clearToEol == nullptr || row_ < 0 || !lookKnown_ || !clearsRight) {
        return false;
    }
    emit(caps.clearToEol);
    return true;
}

bool TerminalOutput::eraseCharacters(int count) {
    const bool clearsRight = backColourErase_ || depth_ == ColourDepth::none;
    if (caps.eraseChars == nullptr || row_ < 0 || !lookKnown_ || !clearsRight) {
        return false;
    }
    // ech leaves the cursor where it is, so row_ and col_ stay valid.
    emit(expand(caps.eraseChars, count).c_str());
    return true;
}

void TerminalOutput::showCursor(bool visible) {
    const int state = visible ? 1 : 0;
    if (state != cursorShown_) {
        emit(visible ? caps.cursorNormal : caps.cursorInvisible);
        cursorShown_ = state;
    }
}

void TerminalOutput::ringBell() {
    emit(caps.ringBell != nullptr ? caps.ringBell : "\a");
}

void TerminalOutput::flush() {
    std::size_t done = 0;
    // write may take only part of the buffer, so done marks how far it got. EINTR tries again; any
    // other failure drops the rest, since buffer_ is cleared either way.
    while (done < buffer_.size()) {
        const ssize_t n = write(STDOUT_FILENO, buffer_.data() + done, buffer_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // the terminal is gone; the wait for input will notice
        }
    }
    buffer_.clear();
}

}  // namespace lexbrio
