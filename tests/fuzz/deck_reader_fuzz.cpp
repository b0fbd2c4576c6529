// Feeds any bytes to the deck reader and checks what it promises: no crash or stray access (the
// sanitizers); words and a title that a list file holds as they are; changes that add up in
// their groups. And the round trip: for the list Load reads from the same bytes, and for a list
// built straight from them, export's text reads back as that very list.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "base/unicode_text.h"
#include "decks/deck_reader.h"
#include "decks/flashcards.h"
#include "support/word_lists.h"
#include "wordlist/list_file.h"
#include "wordlist/word_list.h"

namespace {

using namespace lexbrio;
using lexbrio::testing::readListBytes;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "deck reader fuzz: %s\n", what);
    std::abort();
}

// A text as a list file holds it: zero-terminated within `limit`, and every byte one that reads
// back.
// Within `cells` cells and their room, UTF-8, and every byte one a list file holds.
bool storable(const char* text, int cells) {
    const std::size_t length = ::strnlen(text, static_cast<std::size_t>(utf8Room(cells)) + 1);
    const std::string_view view(text, length);
    return length <= static_cast<std::size_t>(utf8Room(cells)) && cellsOf(view) <= cells &&
           isUtf8(view) && std::all_of(view.begin(), view.end(), listFileCanHold);
}

// The options a user could give, chosen by the first byte, so that their paths are fuzzed too.
DeckOptions optionsFrom(std::string_view input) {
    DeckOptions options;
    if (input.empty()) {
        return options;
    }
    const auto choice = static_cast<unsigned char>(input[0]);
    options.headerRow = static_cast<HeaderRow>(choice % 3);
    constexpr char kSeparators[] = {'\t', ',', ';', '|', ':', ' '};
    if ((choice >> 2) % 8 < 6) {
        options.separator = kSeparators[(choice >> 2) % 8];
    }
    constexpr const char* kColumns[] = {"2,1", "1,2,3", "English,Foreign,Plural", "3,1,-"};
    if ((choice >> 5) < 4) {
        std::string error;
        options.columns = parseColumnsChoice(kColumns[choice >> 5], error);
    }
    // The second byte: the marks and plurals as they stand, rows ended by another character.
    if (input.size() > 1) {
        const auto more = static_cast<unsigned char>(input[1]);
        options.stripMarks = (more & 1) != 0;
        options.pluralsAsTheyStand = (more & 2) != 0;
        constexpr char kRowEnds[] = {';', '|', '~'};
        if (((more >> 2) & 3) < 3) {
            options.recordSeparator = kRowEnds[(more >> 2) & 3];
        }
        options.learnerLanguage = (more & 16) != 0 ? "de" : "";
    }
    return options;
}

// A part of the deck, as --words reads it, holds the very words the whole reading numbers so,
// and tells no more changes than the whole does.
void checkPart(std::string_view input, const DeckOptions& options, const DeckReading& whole) {
    if (!whole.error.empty() || whole.wordCount == 0) {
        return;
    }
    const std::size_t first = 1 + input.size() % whole.wordCount;
    const std::size_t last = first + input.size() % 7;
    const DeckReading part = readDeck(std::string(input), options, {first, last, true, true});
    if (part.wordCount != whole.wordCount) {
        fail("a part counts the deck's words otherwise");
    }
    const std::size_t end = std::min(last, whole.wordCount);
    if (part.words.size() != end - first + 1) {
        fail("a part keeps other words than its own");
    }
    for (std::size_t number = first; number <= end; ++number) {
        const WordEntry& mine = part.word(number).entry;
        const WordEntry& theirs = whole.word(number).entry;
        if (std::strcmp(mine.english, theirs.english) != 0 ||
            std::strcmp(mine.foreign, theirs.foreign) != 0 ||
            std::strcmp(mine.plural, theirs.plural) != 0) {
            fail("a part's word differs from the whole deck's word of its number");
        }
    }
    if (part.changes.size() > whole.changes.size()) {
        fail("a part tells more changes than the whole deck");
    }
}

void checkReading(const DeckReading& read) {
    if (!read.error.empty()) {
        if (!read.words.empty() || !read.changes.empty()) {
            fail("a deck that cannot be read gave words or changes");
        }
        return;
    }
    if (!storable(read.title.c_str(), kStoredTitleLength) ||
        read.title.size() != ::strlen(read.title.c_str())) {
        fail("a title a list file does not hold as it is");
    }
    int line = 0;
    for (const DeckWord& word : read.words) {
        if (!storable(word.entry.english, kMaxTextLength) ||
            !storable(word.entry.foreign, kMaxTextLength) ||
            !storable(word.entry.plural, kMaxTextLength)) {
            fail("a text a list file does not hold as it is");
        }
        if (word.line <= line) {
            fail("words out of line order");
        }
        line = word.line;
    }
    long long total = 0;
    for (const DeckChange& change : read.changes) {
        if (change.count < 1) {
            fail("a change of nothing");
        }
        total += change.count;
    }
    if (read.changeGroups != groupChanges(read.changes)) {
        fail("the changes grouped as they came differ from the changes grouped at the end");
    }
    for (const DeckChangeGroup& group : read.changeGroups) {
        total -= group.count;
        if (group.lines.empty() || changeSummary(group).empty()) {
            fail("a group without lines or words");
        }
    }
    if (total != 0) {
        fail("the groups do not add up to the changes");
    }
}

std::string wordsText(const std::vector<DeckWord>& words) {
    std::string text;
    for (const DeckWord& word : words) {
        text += word.entry.english + std::string("|") + word.entry.foreign + "|" +
                word.entry.plural + "\n";
    }
    return text;
}

std::string wordsText(const WordList& list, int times) {
    std::string text;
    for (int time = 0; time < times; ++time) {
        for (int i = 0; i < list.wordCount; ++i) {
            const WordEntry& entry = list.entries[i];
            text += entry.english + std::string("|") + entry.foreign + "|" + entry.plural + "\n";
        }
    }
    return text;
}

// Export's text of `list` (twice over, in the form for several lists, when `twice`) reads back
// as the list itself: the same title, the same words, nothing changed.
void checkRoundTrip(const WordList& list, bool twice) {
    const std::vector<WordList> lists(twice ? 2 : 1, list);
    const DeckReading read = readDeck(flashcardText(lists, list.title));
    if (!read.error.empty() || !read.layout.ownExport) {
        fail("export's text is not read as export's own");
    }
    if (read.title != list.title) {
        fail("the title does not read back as written");
    }
    if (wordsText(read.words) != wordsText(list, twice ? 2 : 1)) {
        fail("the words do not read back as written");
    }
    if (!read.changes.empty()) {
        fail("reading export's text changed something");
    }
}

// A list taken straight from the bytes: texts between zero bytes, each byte a list file holds.
WordList listFrom(std::string_view input) {
    WordList list;
    std::vector<std::string> texts(1);
    for (const char c : input) {
        if (c == '\0') {
            texts.emplace_back();
        } else {
            texts.back() += listFileCanHold(c) ? c : '.';
        }
    }
    // The bytes as code page 437 characters, as a classic list holds them.
    setText(list.title, cp437TextToUtf8(texts[0]), kMaxTitleLength);
    for (std::size_t i = 1; i + 1 < texts.size() && list.wordCount < kMaxWords; i += 3) {
        WordEntry& entry = list.entries[list.wordCount++];
        setText(entry.english, cp437TextToUtf8(texts[i]), kMaxTextLength);
        setText(entry.foreign, cp437TextToUtf8(texts[i + 1]), kMaxTextLength);
        setText(entry.plural, i + 2 < texts.size() ? cp437TextToUtf8(texts[i + 2]) : "",
                kMaxTextLength);
    }
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkReading(readDeck(std::string(input)));
    const DeckOptions options = optionsFrom(input);
    const DeckReading read = readDeck(std::string(input), options);
    checkReading(read);
    checkPart(input, options, read);

    WordList loaded;
    if (readListBytes(loaded, input).whole()) {
        checkRoundTrip(loaded, false);
    }
    const WordList built = listFrom(input);
    if (built.wordCount > 0) {
        checkRoundTrip(built, size % 2 == 1);
    }
    return 0;
}
