// Turning what curses reads into the PC keyboard's keys.
#pragma once

#include <curses.h>

#include <optional>

#include "console/backend.h"

namespace lexbrio {

struct DecodedKey {
    std::optional<Key> key;  // nothing: the event is not a key the PC had
    bool bell = false;       // a typed character that code page 437 lacks
    bool operator==(const DecodedKey&) const = default;
};

// One event of get_wch: `value` is a key code when `isKeyCode` (get_wch said KEY_CODE_YES),
// otherwise a typed character.
DecodedKey decodeKey(wint_t value, bool isKeyCode);

}  // namespace lexbrio
