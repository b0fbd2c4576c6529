// The PC keys that terminals' escape sequences stand for, in every form they send them: the
// tables of the key decoder, apart from its state machine.
#pragma once

#include <optional>
#include <string_view>

#include "console/backend.h"

namespace lexbrio {

// ESC [ <parameters> <final>: the cursor, editing and function keys in xterm's, rxvt's, st's
// and the Linux console's forms, with or without a modifier; nothing for any other sequence.
std::optional<Key> csiKey(std::string_view parameters, char final);

// ESC O <parameters> <final>: the cursor and function keys, and the keypad in application mode.
std::optional<Key> ss3Key(std::string_view parameters, char final);

// ESC [ [ <final>: the Linux console's F1 to F5.
std::optional<Key> linuxFunctionKey(char final);

}  // namespace lexbrio
