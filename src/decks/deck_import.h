// A deck's words made into list files: 50 words a list, each list numbered by its place in the
// whole deck, so that an import of part of the words makes the very files a whole one would.
// No file is touched.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "decks/deck_reader.h"
#include "wordlist/word_list.h"

namespace lexbrio {

// Words `first` to `last` of a deck, counted from 1, both included.
struct WordRange {
    std::size_t first = 1;
    std::size_t last = 0;
    bool operator==(const WordRange&) const = default;
};

// The lists that `wordCount` words make.
int listsFor(std::size_t wordCount);

// The list that word `word` (from 1) goes to, from 1.
int listOfWord(std::size_t word);

// The file name of list `number` (from 1) of NAME: NAME.DAT, NAME-2.DAT, NAME-3.DAT...
std::string listFileName(std::string_view name, int number);

// The title of list `number` of `lists`: the deck's title (a word text) as it stands when
// the words make one list, else "TITLE (2/3)", the title cut by cells so that the whole is what
// a list file holds.
std::string listTitle(std::string_view title, int number, int lists);

struct ImportedList {
    int number = 1;  // its place among the deck's lists, from 1
    WordList list;
};

// The lists that hold the deck's words of `range` (cut to the words there are; each of them
// one the reading kept), numbered among all the lists its words make, and titled from the
// deck's title as it stands (an empty one too), or from `nameTitle` (a word text) when the
// deck has none.
std::vector<ImportedList> importedLists(const DeckReading& deck, std::string_view nameTitle,
                                        WordRange range);

// The title several lists are exported under: T for the lists of one import, titled
// "T (1/3)", "T (2/3)"...; else the first list's own.
std::string deckTitle(std::span<const WordList> lists);

}  // namespace lexbrio
