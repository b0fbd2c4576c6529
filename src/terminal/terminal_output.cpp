/*
 * Collects the bytes of one update in buffer_ and hands them to the sink at flush(). The cursor's
 * place, the look and the cursor's visibility are remembered as last sent, and moveTo(), setLook()
 * and showCursor() add bytes only for a difference. Callers move and set the look before writing
 * or clearing, since put() and the clearing methods use whatever is current. After forget() the
 * remembered state counts as unknown, and the next calls send it anew.
 */
#include "terminal/terminal_output.h"

#include <utf8proc.h>

#include <climits>
#include <cwchar>

#include "base/cp437.h"
#include "console/keys.h"

namespace lexbrio {
namespace {

// What a terminal lacking `ch` shows nearest to it: the one character it is made of without
// its marks (ą is a, a fullwidth A is A), else "?".
char32_t nearestForm(char32_t ch) {
    utf8proc_int32_t parts[4];
    int lastBoundClass = 0;
    const auto options =
        static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT | UTF8PROC_STRIPMARK);
    const utf8proc_ssize_t count = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(ch), parts,
                                                           4, options, &lastBoundClass);
    // More than one part, or an error (a negative count), gives "?": the fi ligature is f and i,
    // so it has no single form.
    return count == 1 ? static_cast<char32_t>(parts[0]) : U'?';
}

}  // namespace

TerminalOutput::TerminalOutput(TerminalCapabilities caps, int columns, ByteSink sink)
    : caps_(std::move(caps)), sink_(std::move(sink)), columns_(columns) {
    // Room for an update at once, rather than growing to it from nothing.
    buffer_.reserve(kUpdateBytes);
    // Both capabilities are needed, else no colour is sent at all. The parameter `caps` has been
    // moved from, so caps_ is read.
    const bool colours = !caps_.foreground.empty() && !caps_.background.empty();
    depth_ = colours ? depthForColours(caps_.colours) : ColourDepth::none;
}

void TerminalOutput::emit(const std::string& capability, int parameter) {
    buffer_ += expandCapability(capability, parameter);
}

void TerminalOutput::forget() {
    place_ = {};
    lookKnown_ = false;
    cursorShown_ = -1;
}

void TerminalOutput::moveTo(int row, int col, std::string_view rewrite) {
    if (place_.known() && place_ == CursorPlace{row, col}) {
        return;  // mostly so: cells are written one after another
    }
    buffer_ += planCursorMove(caps_, place_, {row, col}, rewrite);
    place_ = {row, col};
}

void TerminalOutput::setLook(const CellLook& look) {
    if (lookIs(look)) {
        return;
    }
    // Unknown: any attribute may be on, so the first look starts with all of them off.
    CellLook current = lookKnown_ ? look_ : CellLook{-2, -2, true, false, true};
    // Bold and reverse have no off switch of their own here, so all attributes go off, and the
    // colours with them: -2 has them sent again. From bold 7 on 0 to plain 7 on 0 goes sgr0, then
    // setaf 7 and setab 0.
    if ((current.bold && !look.bold) || (current.reverse && !look.reverse)) {
        emit(caps_.attributesOff);
        current = CellLook{-2, -2, false, false, false};
    }
    if (look.bold && !current.bold) {
        emit(caps_.bold);
    }
    if (look.reverse && !current.reverse) {
        emit(caps_.reverse);
    }
    if (depth_ != ColourDepth::none) {
        if (look.fg != current.fg) {
            emit(caps_.foreground, look.fg);
        }
        if (look.bg != current.bg) {
            emit(caps_.background, look.bg);
        }
    }
    look_ = look;
    lookKnown_ = true;
}

bool TerminalOutput::appendInLocale(wchar_t glyph) {
    char bytes[MB_LEN_MAX];
    // A fresh state each time, so that no glyph depends on the one before.
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(bytes, glyph, &state);
    if (length == static_cast<std::size_t>(-1)) {
        return false;
    }
    buffer_.append(bytes, length);
    return true;
}

void TerminalOutput::appendEncoded(wchar_t glyph, bool wide) {
    if (caps_.utf8) {
        appendUtf8(buffer_, static_cast<char32_t>(glyph));
    } else if (!appendInLocale(glyph)) {
        const char32_t nearest = wide ? U'?' : nearestForm(static_cast<char32_t>(glyph));
        if (nearest == U'?' || !appendInLocale(static_cast<wchar_t>(nearest))) {
            buffer_ += '?';
        }
        if (wide) {
            buffer_ += ' ';  // the narrow "?" leaves the second cell
        }
    }
}

void TerminalOutput::putText(const std::string& ascii) {
    for (const char c : ascii) {
        put(static_cast<wchar_t>(c));
    }
}

void TerminalOutput::clearScreen() {
    emit(caps_.clearScreen);
    place_ = {0, 0};
}

bool TerminalOutput::clearToEndOfLine() {
    // Without a known place or look it would be unclear what is cleared and in which colour. put()
    // makes the place unknown at the right margin: with 80 columns, after writing column 79.
    if (caps_.clearToEol.empty() || place_.row < 0 || !lookKnown_ || !clearsWithBackground()) {
        return false;
    }
    emit(caps_.clearToEol);
    return true;
}

bool TerminalOutput::eraseCharacters(int count) {
    if (caps_.eraseChars.empty() || place_.row < 0 || !lookKnown_ || !clearsWithBackground()) {
        return false;
    }
    emit(caps_.eraseChars, count);
    return true;
}

void TerminalOutput::showCursor(bool visible) {
    const int state = visible ? 1 : 0;
    // -1, unknown, equals neither state, so the first call after forget() sends whichever is asked
    // for.
    if (state != cursorShown_) {
        emit(visible ? caps_.cursorNormal : caps_.cursorInvisible);
        cursorShown_ = state;
    }
}

void TerminalOutput::ringBell() {
    if (caps_.ringBell.empty()) {
        buffer_ += static_cast<char>(kBell);
    } else {
        emit(caps_.ringBell);
    }
}

void TerminalOutput::flush() {
    if (!buffer_.empty()) {
        sink_(buffer_);
    }
    buffer_.clear();
}

}  // namespace lexbrio
