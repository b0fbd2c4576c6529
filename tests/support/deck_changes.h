// What a deck reading gave and changed, as values a test compares: its words, a line per
// change, and the summaries the import command prints.
#pragma once

#include <string>
#include <vector>

#include "decks/deck_reader.h"
#include "support/word_lists.h"

namespace lexbrio::testing {

inline std::vector<Word> wordsOf(const DeckReading& read) {
    std::vector<Word> words;
    for (const DeckWord& word : read.words) {
        words.push_back({word.entry.english, word.entry.foreign, word.entry.plural});
    }
    return words;
}

// "LINE: what changed", one per change, in line order.
inline std::vector<std::string> changesOf(const DeckReading& read) {
    std::vector<std::string> changes;
    for (const DeckChange& change : read.changes) {
        changes.push_back(std::to_string(change.line) + ": " + changeText(change));
    }
    return changes;
}

// One summary line per kind of change.
inline std::vector<std::string> summariesOf(const DeckReading& read) {
    std::vector<std::string> lines;
    for (const DeckChangeGroup& group : groupChanges(read.changes)) {
        lines.push_back(changeSummary(group));
    }
    return lines;
}

}  // namespace lexbrio::testing
