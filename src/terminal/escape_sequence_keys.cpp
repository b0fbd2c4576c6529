#include "terminal/escape_sequence_keys.h"

#include <cstdint>
#include <vector>

#include "base/ascii.h"
#include "console/keys.h"

namespace lexbrio {
namespace {

// The most a modifier parameter can say (xterm's 1 + Shift, Alt, Ctrl, Meta).
constexpr int kLargestModifier = 16;

Key extended(std::uint8_t scanCode) {
    return Key{.extended = true, .code = scanCode};
}
Key character(std::uint8_t code) {
    return Key{.code = code};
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
        char parameters[2];  // in place: a pointer would be relocated at every start
        char final;
        std::uint8_t key;
    };
    static constexpr Form kForms[] = {
        {"4", 'h', scan::kInsert}, {"4", 'l', scan::kInsert}, {"", 'L', scan::kInsert},
        {"", 'P', scan::kDelete},  {"2", 'K', scan::kDelete}, {"2", 'J', scan::kHome},
        {"", 'K', scan::kEnd},     {"", 'J', scan::kEnd},
    };
    for (const Form& form : kForms) {
        if (std::string_view(form.parameters) == parameters && form.final == final) {
            return form.key;
        }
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

}  // namespace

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

std::optional<Key> linuxFunctionKey(char final) {
    if (final >= 'A' && final <= 'E') {
        return extended(scan::functionKey(final - 'A' + 1));
    }
    return std::nullopt;
}

}  // namespace lexbrio
