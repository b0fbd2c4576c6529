/*
 * Splits a deck's words into numbered lists and, the other way, recovers the shared title from
 * such lists. A word's place in the whole deck decides its list, and the total in the titles
 * counts the whole deck too, so importing a range keeps both. The suffix that listTitle appends is
 * the form partOf parses, so the two must change together.
 */
#include "decks/deck_import.h"

#include <algorithm>
#include <optional>

#include "base/ascii.h"
#include "base/unicode_text.h"

namespace lexbrio {
namespace {

std::string partSuffix(int number, int lists) {
    return " (" + std::to_string(number) + "/" + std::to_string(lists) + ")";
}

struct PartTitle {
    std::string_view title;
    int number = 0;
    int lists = 0;
};

// A number as listTitle writes it: digits without a leading zero.
std::optional<int> writtenNumber(std::string_view digits) {
    // Six digits at most keep the number built below within an int.
    if (!allAsciiDigits(digits) || digits.size() > 6 || digits[0] == '0') {
        return std::nullopt;
    }
    int number = 0;
    for (const char c : digits) {
        number = number * 10 + (c - '0');
    }
    return number;
}

// "T (2/3)" taken apart; none for a title of another form.
std::optional<PartTitle> partOf(std::string_view title) {
    if (!title.ends_with(')')) {
        return std::nullopt;
    }
    const std::size_t open = title.rfind(" (");
    const std::size_t slash = title.rfind('/');
    if (open == std::string_view::npos || slash == std::string_view::npos || slash < open) {
        return std::nullopt;
    }
    // In "T (2/3)" `open` is 1 and `slash` is 4: one character from 3 is "2", and one from 5 is
    // "3".
    const auto number = writtenNumber(title.substr(open + 2, slash - open - 2));
    const auto lists = writtenNumber(title.substr(slash + 1, title.size() - slash - 2));
    if (!number || !lists || *number > *lists) {
        return std::nullopt;
    }
    return PartTitle{title.substr(0, open), *number, *lists};
}

}  // namespace

int listsFor(std::size_t wordCount) {
    // Rounds up: at 50 words a list, 100 words make 2 lists, 101 make 3 and none make 0.
    return static_cast<int>((wordCount + kMaxWords - 1) / kMaxWords);
}

int listOfWord(std::size_t word) {
    // The lists that the words up to this one make: word 50 gives 1, word 51 gives 2.
    return listsFor(word);
}

std::string listFileName(std::string_view name, int number) {
    std::string file(name);
    if (number > 1) {
        file += '-';
        file += std::to_string(number);
    }
    return file + ".DAT";
}

std::string listTitle(std::string_view title, int number, int lists) {
    if (lists == 1) {
        return std::string(title);
    }
    const std::string suffix = partSuffix(number, lists);
    // The suffix's cells come off the limit first, so the cut falls on the title and not on the
    // number.
    return std::string(cutToCells(title, kStoredTitleLength - cellsOf(suffix))) + suffix;
}

std::vector<ImportedList> importedLists(const DeckReading& deck, std::string_view nameTitle,
                                        WordRange range) {
    const std::string_view title = deck.titleSource == TitleSource::none ? nameTitle : deck.title;
    std::vector<ImportedList> lists;
    const int all = listsFor(deck.wordCount);
    const std::size_t last = std::min(range.last, deck.wordCount);
    for (std::size_t word = std::max<std::size_t>(range.first, 1); word <= last; ++word) {
        const int number = listOfWord(word);
        // Words come in ascending order, so comparing with the last list is enough: words 40 to 60
        // give list 1 with 11 words and list 2 with 10.
        if (lists.empty() || lists.back().number != number) {
            ImportedList& made = lists.emplace_back();
            made.number = number;
            setText(made.list.title, listTitle(title, number, all), kMaxTitleLength);
        }
        WordList& list = lists.back().list;
        list.entries[list.wordCount++] = deck.word(word).entry;
    }
    return lists;
}

std::string deckTitle(std::span<const WordList> lists) {
    if (lists.empty()) {
        return {};
    }
    const std::string_view first = lists.front().title;
    if (lists.size() == 1) {
        return std::string(first);
    }
    const std::optional<PartTitle> part = partOf(first);
    // More lists than the total cannot all be parts of one import; fewer can, as when some are
    // exported without the rest.
    if (!part || static_cast<std::size_t>(part->lists) < lists.size()) {
        return std::string(first);
    }
    for (const WordList& list : lists) {
        const std::optional<PartTitle> other = partOf(list.title);
        if (!other || other->title != part->title || other->lists != part->lists) {
            return std::string(first);
        }
    }
    return std::string(part->title);
}

}  // namespace lexbrio
