// The cheapest bytes that take the terminal's cursor from one cell to another.
#pragma once

#include <string>
#include <string_view>

#include "terminal/terminal_capabilities.h"

namespace lexbrio {

// A cell of the terminal, 0-based; -1 where the terminal's cursor is not known.
struct CursorPlace {
    int row = -1;
    int col = -1;
    bool known() const { return row >= 0 && col >= 0; }
    bool operator==(const CursorPlace&) const = default;
};

// The fewest bytes that move the cursor from `from` to `to`: its address, a move right, a
// carriage return, or `rewrite`, which the caller may offer for a move right on one row: the
// bytes that write the cells from `from` up to `to` again as the terminal shows them, one
// byte a cell. Of equal lengths a move wins. Empty when the cursor is there already (or the
// terminal has no way to get there). The cost of a move is the length of what this gives, so
// the choice and the bytes sent cannot disagree.
std::string planCursorMove(const TerminalCapabilities& caps, CursorPlace from, CursorPlace to,
                           std::string_view rewrite = {});

}  // namespace lexbrio
