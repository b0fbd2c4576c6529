// Turning the terminal's key events into the PC keyboard's keys.
#pragma once

#include <optional>

#include "console/backend.h"

namespace lexbrio {

struct DecodedKey {
    std::optional<Key> key;  // nothing: the event is not a key the PC had
    bool bell = false;       // a typed character that code page 437 lacks
    bool operator==(const DecodedKey&) const = default;
};

// A typed character, by its code point.
DecodedKey decodeCharacter(char32_t character);

// A key the terminal library recognised, by its key code (curses' KEY_ numbers).
DecodedKey decodeKeyCode(int keyCode);

}  // namespace lexbrio
