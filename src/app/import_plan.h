// What import tells before it writes: the plan (the separator, the columns, the header row,
// the title, the words and their lists), the words as a dry run would store them, and what the
// reading changed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "decks/deck_import.h"
#include "decks/deck_reader.h"

namespace lexbrio {

struct ImportPlan {
    const DeckReading& read;
    const std::string& shownFile;
    const std::vector<ImportedList>& lists;
    const std::vector<std::string>& paths;
    std::size_t first = 1;  // the words imported, from 1
    std::size_t last = 0;
    bool someWords = false;           // --words chose them
    std::string madeDirectory;        // the directory the import makes for them, shown; or empty
    std::vector<std::string> beside;  // an earlier import's lists that this one leaves
};

// What the plan tells of the deck alone: the file, the separator, the columns, the header row,
// the shapes of the texts; for a deck refused before its lists are named, too.
std::string layoutText(const DeckReading& read, const std::string& shownFile);

// The plan, a line for each thing it tells.
std::string planText(const ImportPlan& plan);

// The first words of `first` to `last` as a list file would hold them, for a dry run.
std::string storedWordsText(const DeckReading& read, std::size_t first, std::size_t last);

// What the reading of `shownFile` changed: a line for each kind, and before them with
// `verbose` one for each change.
std::string changesText(const DeckReading& read, const std::string& shownFile, bool verbose);

}  // namespace lexbrio
