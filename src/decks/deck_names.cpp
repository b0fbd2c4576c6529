/*
 * Finds the parent that deck names share, level by level, and folds the names of a deck's rows
 * into one as they come.
 */
#include "decks/deck_names.h"

#include <algorithm>

namespace lexbrio {

std::string_view commonParentDeck(std::string_view a, std::string_view b) {
    std::size_t common = 0;  // the length of the common parent in `a`
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(a.find("::", at), a.size());
        // The prefix must end at a level of `b` too: "Pol" is no parent of "Polish".
        if (end > b.size() || a.substr(0, end) != b.substr(0, end) ||
            (end < b.size() && b.substr(end, 2) != "::")) {
            break;
        }
        common = end;
        if (end == a.size()) {
            break;
        }
        at = end + 2;
    }
    return a.substr(0, common);
}

void DeckNames::take(std::string_view name, int rowLine) {
    if (line == 0) {
        line = rowLine;
        common = name;
    } else if (name != common) {
        several = true;
        // The parent is a prefix of `common`, so shortening it is enough.
        common.resize(commonParentDeck(common, name).size());
    }
}

}  // namespace lexbrio
