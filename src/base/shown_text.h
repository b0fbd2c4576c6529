// Text from outside the program (file names, the names in a deck's header), made fit to print
// on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace lexbrio {

// `bytes` as UTF-8 that a terminal shows and never obeys: well-formed characters stay as they
// are; control characters (C0, DEL and C1: an escape byte would start a terminal command) and
// bytes that are no UTF-8 become "?".
std::string shownText(std::string_view bytes);

}  // namespace lexbrio
