// Anki's deck names, "::" between a deck and its subdeck: the title of the words of several
// decks is the name of their common parent, if they have one.
#pragma once

#include <string>
#include <string_view>

namespace lexbrio {

// The common parent of two deck names: of "Polish::Food" and "Polish::Town" it is "Polish",
// of a deck and its subdeck the deck; empty when they have none.
std::string_view commonParentDeck(std::string_view a, std::string_view b);

// The decks of a deck's rows, one row at a time.
struct DeckNames {
    int line = 0;        // the first row's; 0: no row yet
    std::string common;  // the one deck of every row, or their common parent; empty: none
    bool several = false;

    void take(std::string_view name, int rowLine);
};

}  // namespace lexbrio
