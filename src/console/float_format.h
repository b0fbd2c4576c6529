// The one way the score and the percentage are written, whatever the locale.
#pragma once

#include <string>

namespace lexbrio {

// Plain decimal: six decimals, then trailing zeros and a trailing point dropped (2.5, 83.333336).
std::string formatFloat(float value);

}  // namespace lexbrio
