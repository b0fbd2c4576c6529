#include "terminal/key_decoding.h"

#include <langinfo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

#include "base/cp437.h"
#include "console/keys.h"
#include "terminal/escape_sequence_keys.h"

namespace lexbrio {
namespace {

// What terminals send for Backspace, besides the 8 of Ctrl+H.
constexpr std::uint8_t kDeleteByte = 127;
// The C1 control CSI as one byte, which stands for ESC [.
constexpr unsigned char kEightBitCsi = 0x9B;
// Controls that cancel an escape sequence under way (CAN, SUB).
constexpr unsigned char kCancel = 0x18;
constexpr unsigned char kSubstitute = 0x1A;
// A string sequence (OSC and the like) may also end with the bell.
constexpr unsigned char kStringEndBell = kBell;
// What an answer to the cursor colour question starts with, after ESC ].
constexpr std::string_view kCursorColourAnswer = "12;";
constexpr auto kDefaultEscapeDelay = std::chrono::milliseconds(50);

Key extended(std::uint8_t scanCode) {
    return Key{.extended = true, .code = scanCode};
}
Key character(std::uint8_t code) {
    return Key{.code = code};
}
Key outsideCodePage() {
    return Key{.outsideCodePage = true};
}

bool isFinal(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}
bool isParameterOrIntermediate(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x3F;
}

// A colour as terminals name it ("rgb:ffff/0000/0000", "#aaaaaa", "grey"): nothing that would
// be more than a colour when it is sent back.
bool isColourName(std::string_view text) {
    return !text.empty() && text != "?" && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == ':' || c == '/' || c == '#' || c == '.';
    });
}

}  // namespace

Key decodeCharacter(char32_t value) {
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
    const int byte = unicodeToCp437(value);
    if (byte < 0) {
        Key key = outsideCodePage();
        const bool isCharacter = value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        key.character = isCharacter ? value : 0;
        return key;
    }
    Key key = character(static_cast<std::uint8_t>(byte));
    // The glyph of a control code (the PC shows one for each), not the control key.
    key.glyph = byte < ' ';
    return key;
}

CharacterSet CharacterSet::ofLocale() {
    CharacterSet set;
    const char* codeset = nl_langinfo(CODESET);
    if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) {
        return set;
    }
    set.utf8 = false;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const wint_t wide = std::btowc(byte);
        set.upperHalf[static_cast<std::size_t>(byte - 0x80)] =
            wide == WEOF ? kNone : static_cast<char32_t>(wide);
    }
    return set;
}

std::chrono::milliseconds escapeDelayFrom(const char* value) {
    if (value == nullptr || *value == '\0') {
        return kDefaultEscapeDelay;
    }
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    if (*end != '\0' || ms < 0 || ms > 60000) {
        return kDefaultEscapeDelay;
    }
    return std::chrono::milliseconds(ms);
}

KeyDecoder::KeyDecoder(std::chrono::milliseconds escapeDelay, std::vector<KeySequence> terminalKeys,
                       CharacterSet characters)
    : escapeDelay_(escapeDelay), terminalKeys_(std::move(terminalKeys)), characters_(characters) {}

std::vector<Key> KeyDecoder::feed(std::string_view bytes, Clock::time_point now) {
    std::vector<Key> out;
    if (state_ != State::ground && now - lastByte_ >= escapeDelay_) {
        out = expire();
    }
    for (const char c : bytes) {
        take(static_cast<unsigned char>(c), out);
    }
    if (!bytes.empty()) {
        lastByte_ = now;
    }
    return out;
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const {
    if (state_ == State::ground) {
        return std::nullopt;
    }
    return lastByte_ + escapeDelay_;
}

std::vector<Key> KeyDecoder::expire() {
    std::vector<Key> out;
    // An Esc before an Esc that started nothing was an Esc of its own.
    switch (state_) {
        case State::ground:
            return out;
        case State::escape:
            if (altEscape_) {
                out.push_back(character(kEscape));
            }
            out.push_back(character(kEscape));
            break;
        case State::csi:
        case State::ss3:
        case State::string:
            // Esc and one more character: Alt with that key, not the start of a sequence.
            if (sequence_.size() == 2 && !overlong_) {
                if (altEscape_) {
                    out.push_back(character(kEscape));
                }
                if (eightBit_) {
                    out.push_back(outsideCodePage());  // a lone 0x9B is no character either
                } else {
                    out.push_back(character(kEscape));
                    out.push_back(decodeCharacter(static_cast<unsigned char>(sequence_[1])));
                }
            }
            break;
        case State::utf8:
            out.push_back(outsideCodePage());
            break;
        case State::mouse:
            // Nothing of a report came after ESC [ M: st's Ctrl+Delete.
            if (remaining_ == 3 && !mouseLead_) {
                out.push_back(extended(scan::kDelete));
            }
            break;
        case State::linuxFunction:
        case State::stringEscape:
            break;
    }
    reset();
    return out;
}

void KeyDecoder::reset() {
    state_ = State::ground;
    sequence_.clear();
    stringBody_.clear();
    overlong_ = false;
    altEscape_ = false;
    eightBit_ = false;
    mouseLead_ = false;
    remaining_ = 0;
}

std::optional<Key> KeyDecoder::terminalKey(std::string_view bytes) const {
    for (const KeySequence& entry : terminalKeys_) {
        if (entry.bytes == bytes) {
            return entry.key;
        }
    }
    return std::nullopt;
}

void KeyDecoder::ground(unsigned char byte, std::vector<Key>& out) {
    if (byte == kEscape) {
        state_ = State::escape;
        sequence_.assign(1, static_cast<char>(byte));
        return;
    }
    if (byte < 0x80) {
        out.push_back(decodeCharacter(byte));
        return;
    }
    if (!characters_.utf8) {
        const char32_t ch = characters_.upperHalf[byte - 0x80];
        out.push_back(ch == CharacterSet::kNone ? outsideCodePage() : decodeCharacter(ch));
        return;
    }
    if (byte == kEightBitCsi) {  // no UTF-8 byte can stand alone there
        state_ = State::csi;
        sequence_ = "\x1b[";
        eightBit_ = true;
        return;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        remaining_ = 1;
        codePoint_ = byte & 0x1Fu;
        minimum_ = 0x80;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        remaining_ = 2;
        codePoint_ = byte & 0x0Fu;
        minimum_ = 0x800;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        remaining_ = 3;
        codePoint_ = byte & 0x07u;
        minimum_ = 0x10000;
    } else {
        out.push_back(outsideCodePage());  // a stray continuation byte or no UTF-8 at all
        return;
    }
    state_ = State::utf8;
}

void KeyDecoder::startEscape(unsigned char byte, std::vector<Key>& out) {
    switch (byte) {
        case '[':
            state_ = State::csi;
            break;
        case 'O':
            state_ = State::ss3;
            break;
        case ']':  // OSC
        case 'P':  // DCS
        case 'X':  // SOS
        case '^':  // PM
        case '_':  // APC
            state_ = State::string;
            break;
        case kEscape:
            // Esc before a key's sequence is Alt with that key; of three Escs the first is
            // Esc alone.
            if (altEscape_) {
                out.push_back(character(kEscape));
            }
            altEscape_ = true;
            return;
        default: {
            sequence_.push_back(static_cast<char>(byte));
            const auto key = terminalKey(sequence_);
            const bool alt = altEscape_;
            reset();
            if (key) {
                out.push_back(*key);
                return;
            }
            if (alt) {
                out.push_back(character(kEscape));
            }
            out.push_back(character(kEscape));
            ground(byte, out);
            return;
        }
    }
    sequence_.push_back(static_cast<char>(byte));
}

void KeyDecoder::finishSequence(std::vector<Key>& out) {
    const State kind = state_;
    const std::string sequence = sequence_;
    const bool overlong = overlong_;
    reset();
    if (overlong) {
        return;
    }
    if (const auto key = terminalKey(sequence)) {
        out.push_back(*key);
        return;
    }
    const std::string_view body = std::string_view(sequence).substr(2);
    const char final = body.back();
    const std::string_view parameters = body.substr(0, body.size() - 1);
    std::optional<Key> decoded;
    if (kind == State::linuxFunction) {
        decoded = linuxFunctionKey(final);
    } else if (kind == State::ss3) {
        decoded = ss3Key(parameters, final);
    } else if (body == "M") {
        // An X10 mouse report: three characters follow (button, column, row).
        state_ = State::mouse;
        remaining_ = 3;
        return;
    } else {
        decoded = csiKey(parameters, final);
    }
    if (decoded) {
        out.push_back(*decoded);
    }
}

// A mouse report's three characters are single bytes, or in a UTF-8 locale (xterm's mode 1005)
// two-byte UTF-8 characters for coordinates past 95. A lead byte without its continuation was
// a single byte after all, and what follows is the next character, or no part of the report.
void KeyDecoder::takeMouseByte(unsigned char byte, std::vector<Key>& out) {
    if (mouseLead_) {
        mouseLead_ = false;
        if ((byte & 0xC0) == 0x80) {
            if (remaining_ == 0) {
                reset();
            }
            return;
        }
        if (remaining_ == 0) {
            reset();
            ground(byte, out);
            return;
        }
    }
    --remaining_;
    if (characters_.utf8 && byte >= 0xC2 && byte <= 0xDF) {
        mouseLead_ = true;
        return;
    }
    if (remaining_ == 0) {
        reset();
    }
}

void KeyDecoder::take(unsigned char byte, std::vector<Key>& out) {
    switch (state_) {
        case State::ground:
            ground(byte, out);
            return;
        case State::utf8:
            takeUtf8(byte, out);
            return;
        case State::escape:
            startEscape(byte, out);
            return;
        case State::csi:
        case State::ss3:
        case State::linuxFunction:
            takeSequenceByte(byte, out);
            return;
        case State::string:
            takeStringByte(byte);
            return;
        case State::stringEscape:
            takeStringEscape(byte, out);
            return;
        case State::mouse:
            takeMouseByte(byte, out);
            return;
    }
}

void KeyDecoder::takeUtf8(unsigned char byte, std::vector<Key>& out) {
    if ((byte & 0xC0) != 0x80) {
        out.push_back(outsideCodePage());  // the character was cut short
        reset();
        ground(byte, out);
        return;
    }
    codePoint_ = (codePoint_ << 6) | (byte & 0x3Fu);
    if (--remaining_ == 0) {
        const bool valid = codePoint_ >= minimum_ && codePoint_ <= 0x10FFFF &&
                           !(codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF);
        out.push_back(valid ? decodeCharacter(codePoint_) : outsideCodePage());
        reset();
    }
}

// A byte of CSI, SS3 or the Linux console's ESC [ [: parameters and intermediates are held,
// a final byte completes the sequence.
void KeyDecoder::takeSequenceByte(unsigned char byte, std::vector<Key>& out) {
    if (state_ == State::csi && byte == '[' && sequence_.size() == 2) {
        state_ = State::linuxFunction;
        hold(byte);
    } else if (state_ == State::csi && byte == '$' && sequence_.size() > 2 &&
               sequence_.find_first_not_of("0123456789;", 2) == std::string::npos) {
        // rxvt's Shift form (ESC [ 2 $) ends with what is otherwise an intermediate.
        hold(byte);
        finishSequence(out);
    } else if (state_ != State::linuxFunction && isParameterOrIntermediate(byte)) {
        hold(byte);
    } else if (isFinal(byte)) {
        hold(byte);
        finishSequence(out);
    } else {
        abandon(byte, out);
    }
}

// The body of OSC, DCS and the like, which ends with ST (ESC \) or BEL and is no key.
void KeyDecoder::takeStringByte(unsigned char byte) {
    if (byte == kStringEndBell) {
        finishString();
    } else if (byte == kCancel || byte == kSubstitute) {
        reset();
    } else if (byte == kEscape) {
        state_ = State::stringEscape;
    } else {
        overlong_ = true;  // content: more than the introducer was seen
        if (stringBody_.size() <= kLongestSequence) {
            stringBody_.push_back(static_cast<char>(byte));
        }
    }
}

// The byte after an Esc in a string: the backslash of ST ends it; anything else makes that Esc
// the start of something new.
void KeyDecoder::takeStringEscape(unsigned char byte, std::vector<Key>& out) {
    if (byte == '\\') {
        finishString();
        return;
    }
    reset();
    state_ = State::escape;
    sequence_.assign(1, static_cast<char>(kEscape));
    startEscape(byte, out);
}

// A whole string sequence: an OSC that answers the cursor colour question is kept; the rest
// (other answers, the question itself echoed back) are dropped.
void KeyDecoder::finishString() {
    const std::string_view body = stringBody_;
    if (sequence_ == "\x1b]" && body.size() <= kLongestSequence &&
        body.starts_with(kCursorColourAnswer) &&
        isColourName(body.substr(kCursorColourAnswer.size()))) {
        cursorColour_ = std::string(body.substr(kCursorColourAnswer.size()));
    }
    reset();
}

std::optional<std::string> KeyDecoder::takeCursorColour() {
    return std::exchange(cursorColour_, std::nullopt);
}

void KeyDecoder::hold(unsigned char byte) {
    if (sequence_.size() < kLongestSequence) {
        sequence_.push_back(static_cast<char>(byte));
    } else {
        overlong_ = true;
    }
}

// A byte that cannot belong to the sequence under way ends it unfinished: CAN and SUB cancel
// it, Esc starts another, anything else is a key of its own.
void KeyDecoder::abandon(unsigned char byte, std::vector<Key>& out) {
    reset();
    if (byte != kCancel && byte != kSubstitute) {
        ground(byte, out);
    }
}

}  // namespace lexbrio
