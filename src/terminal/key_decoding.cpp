#include "terminal/key_decoding.h"

#include <langinfo.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/ascii.h"
#include "base/cp437.h"
#include "console/keys.h"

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
// The most a modifier parameter can say (xterm's 1 + Shift, Alt, Ctrl, Meta).
constexpr int kLargestModifier = 16;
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

// The numbers of a parameter string such as "1;5" (an empty one is 1); sub-parameters after
// ':' are left out. Nothing when it holds more than digits and separators, as the private
// forms (mouse reports, answers to queries) do.
std::optional<std::vector<int>> numbersOf(std::string_view parameters) {
    std::vector<int> numbers;
    if (parameters.empty()) {
        return numbers;
    }
    int value = 0;
    bool any = false;
    bool inSub = false;
    for (const char c : parameters) {
        if (isAsciiDigit(c)) {
            if (!inSub) {
                value = value * 10 + (c - '0');
                any = true;
                if (value > 9999) {
                    return std::nullopt;
                }
            }
        } else if (c == ';') {
            numbers.push_back(any ? value : 1);
            value = 0;
            any = false;
            inSub = false;
        } else if (c == ':') {
            inSub = true;
        } else {
            return std::nullopt;
        }
    }
    numbers.push_back(any ? value : 1);
    return numbers;
}

bool isModifier(int value) {
    return value >= 1 && value <= kLargestModifier;
}

// A key of letter form (ESC [ B, ESC [ 1 ; 5 B, ESC O B, ESC O 5 B): no parameters, 1 with a
// modifier, or the modifier alone.
bool letterParameters(const std::vector<int>& numbers) {
    switch (numbers.size()) {
        case 0:
            return true;
        case 1:
            return isModifier(numbers[0]);
        case 2:
            return numbers[0] == 1 && isModifier(numbers[1]);
        default:
            return false;
    }
}

std::optional<std::uint8_t> letterKey(char final) {
    switch (final) {
        case 'A':
        case 'a':  // rxvt: Shift (after CSI) or Ctrl (after SS3)
            return scan::kUp;
        case 'B':
        case 'b':
            return scan::kDown;
        case 'C':
        case 'c':
            return scan::kRight;
        case 'D':
        case 'd':
            return scan::kLeft;
        case 'H':
            return scan::kHome;
        case 'F':
            return scan::kEnd;
        case 'E':  // the keypad's 5, xterm
        case 'G':  // and the Linux console
            return scan::kKeypadCentre;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return scan::functionKey(final - 'P' + 1);
        default:
            return std::nullopt;
    }
}

// ESC [ n ~, and rxvt's ESC [ n ^ (Ctrl), $ (Shift) and @ (both).
std::optional<std::uint8_t> numberedKey(int number) {
    switch (number) {
        case 1:
        case 7:
            return scan::kHome;
        case 2:
            return scan::kInsert;
        case 3:
            return scan::kDelete;
        case 4:
        case 8:
            return scan::kEnd;
        case 5:
            return scan::kPageUp;
        case 6:
            return scan::kPageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return scan::functionKey(number - 10);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return scan::functionKey(number - 11);
        case 23:
        case 24:
            return scan::functionKey(number - 12);
        default:
            return std::nullopt;
    }
}

bool isNumberedFinal(char final) {
    return final == '~' || final == '^' || final == '$' || final == '@';
}

// st's keys with keypad transmit off: Insert and Delete, alone and with Shift or Ctrl, and
// Home and End with Shift or Ctrl, each sent as the control the key would have a terminal do.
// (Ctrl+Delete's ESC [ M is the start of a mouse report; see expire().)
std::optional<std::uint8_t> stKey(std::string_view parameters, char final) {
    struct Form {
        std::string_view parameters;
        char final;
        std::uint8_t key;
    };
    static constexpr Form kForms[] = {
        {"4", 'h', scan::kInsert}, {"4", 'l', scan::kInsert}, {"", 'L', scan::kInsert},
        {"", 'P', scan::kDelete},  {"2", 'K', scan::kDelete}, {"2", 'J', scan::kHome},
        {"", 'K', scan::kEnd},     {"", 'J', scan::kEnd},
    };
    for (const Form& form : kForms) {
        if (form.parameters == parameters && form.final == final) {
            return form.key;
        }
    }
    return std::nullopt;
}

std::optional<Key> csiKey(std::string_view parameters, char final) {
    if (const auto key = stKey(parameters, final)) {
        return extended(*key);
    }
    const auto numbers = numbersOf(parameters);
    if (!numbers) {
        return std::nullopt;
    }
    if (isNumberedFinal(final)) {
        if (numbers->empty() || numbers->size() > 2) {
            return std::nullopt;
        }
        if (const auto key = numberedKey((*numbers)[0])) {
            return extended(*key);
        }
        return std::nullopt;
    }
    if (!letterParameters(*numbers)) {
        return std::nullopt;
    }
    if (const auto key = letterKey(final)) {
        return extended(*key);
    }
    return std::nullopt;
}

// The keypad in application mode: ESC O p is 0, ESC O M is Enter, and so on.
std::optional<Key> keypadKey(char final) {
    static constexpr char kKeypad[] = "*+,-./0123456789";  // ESC O j to ESC O y
    if (final >= 'j' && final <= 'y') {
        return character(static_cast<std::uint8_t>(kKeypad[final - 'j']));
    }
    if (final == 'M') {
        return character(kEnter);
    }
    if (final == 'X') {
        return character('=');
    }
    return std::nullopt;
}

std::optional<Key> ss3Key(std::string_view parameters, char final) {
    const auto numbers = numbersOf(parameters);
    if (!numbers || !letterParameters(*numbers)) {
        return std::nullopt;
    }
    if (const auto key = letterKey(final)) {
        return extended(*key);
    }
    if (numbers->empty()) {
        return keypadKey(final);
    }
    return std::nullopt;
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
        return outsideCodePage();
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
        // ESC [ [ A to ESC [ [ E: F1 to F5.
        if (final >= 'A' && final <= 'E') {
            decoded = extended(scan::functionKey(final - 'A' + 1));
        }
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
    auto append = [&] {
        if (sequence_.size() < kLongestSequence) {
            sequence_.push_back(static_cast<char>(byte));
        } else {
            overlong_ = true;
        }
    };
    // A byte that cannot belong to the sequence under way ends it unfinished: CAN and SUB
    // cancel it, Esc starts another, anything else is a key of its own.
    auto abandon = [&] {
        reset();
        if (byte != kCancel && byte != kSubstitute) {
            ground(byte, out);
        }
    };
    switch (state_) {
        case State::ground:
            ground(byte, out);
            return;
        case State::utf8:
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
            return;
        case State::escape:
            startEscape(byte, out);
            return;
        case State::csi:
            if (byte == '[' && sequence_.size() == 2) {
                state_ = State::linuxFunction;
                append();
            } else if (byte == '$' && sequence_.size() > 2 &&
                       sequence_.find_first_not_of("0123456789;", 2) == std::string::npos) {
                // rxvt's Shift form (ESC [ 2 $) ends with what is otherwise an intermediate.
                append();
                finishSequence(out);
            } else if (isParameterOrIntermediate(byte)) {
                append();
            } else if (isFinal(byte)) {
                append();
                finishSequence(out);
            } else {
                abandon();
            }
            return;
        case State::ss3:
            if (isParameterOrIntermediate(byte)) {
                append();
            } else if (isFinal(byte)) {
                append();
                finishSequence(out);
            } else {
                abandon();
            }
            return;
        case State::linuxFunction:
            if (isFinal(byte)) {
                append();
                finishSequence(out);
            } else {
                abandon();
            }
            return;
        case State::string:
            if (byte == kStringEndBell) {
                reset();
            } else if (byte == kEscape) {
                state_ = State::stringEscape;
            } else if (byte == kCancel || byte == kSubstitute) {
                reset();
            } else {
                overlong_ = true;  // content: more than the introducer was seen
            }
            return;
        case State::stringEscape:
            reset();
            if (byte != '\\') {
                // Not the string terminator: that Esc begins something new.
                state_ = State::escape;
                sequence_.assign(1, static_cast<char>(kEscape));
                startEscape(byte, out);
            }
            return;
        case State::mouse:
            takeMouseByte(byte, out);
            return;
    }
}

}  // namespace lexbrio
