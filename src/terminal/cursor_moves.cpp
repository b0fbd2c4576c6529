/*
 * Expands each usable move into the bytes it would send and keeps the shortest; unless the start
 * is known and on the target row, the absolute address is the only candidate.
 */
#include "terminal/cursor_moves.h"

namespace lexbrio {

std::string planCursorMove(const TerminalCapabilities& caps, CursorPlace from, CursorPlace to,
                           std::string_view rewrite) {
    // Two unknown places also compare equal, so without known() an unknown cursor would pass for
    // one already in place.
    if (from == to && from.known()) {
        return {};
    }
    std::string best;
    bool found = false;
    // In order of preference; a later one must be shorter to win.
    auto consider = [&](std::string candidate) {
        if (!found || candidate.size() < best.size()) {
            best = std::move(candidate);
            found = true;
        }
    };
    const bool sameRow = from.known() && from.row == to.row;
    if (sameRow && to.col == 0 && !caps.carriageReturn.empty()) {
        consider(expandCapability(caps.carriageReturn));
    }
    if (sameRow && to.col > from.col && !caps.cursorRight.empty()) {
        consider(expandCapability(caps.cursorRight, to.col - from.col));
    }
    if (!caps.cursorAddress.empty()) {
        consider(expandCapability(caps.cursorAddress, to.row, to.col));
    }
    // From column 10 to 12 the rewrite must hold exactly 2 bytes; the default empty one never
    // matches, as the distance here is at least 1.
    if (sameRow && to.col > from.col &&
        rewrite.size() == static_cast<std::size_t>(to.col - from.col)) {
        consider(std::string(rewrite));
    }
    return best;
}

}  // namespace lexbrio
