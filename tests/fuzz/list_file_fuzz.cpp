// Feeds any bytes to the list file reader, in memory, and checks what it promises: no crash or
// stray access (the sanitizers), a list left exactly as it was unless the bytes held a whole
// list, and a whole list within the word list's limits that reads back as written; and that
// export then import gives back the bytes of that list saved.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/unicode_text.h"
#include "decks/deck_import.h"
#include "decks/deck_reader.h"
#include "decks/flashcards.h"
#include "support/word_lists.h"
#include "wordlist/list_format.h"
#include "wordlist/list_utf8.h"
#include "wordlist/word_list.h"

namespace {

using namespace lexbrio;
using lexbrio::testing::filledWordList;
using lexbrio::testing::readListBytes;
using lexbrio::testing::wordListDifference;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "list file fuzz: %s\n", what);
    std::abort();
}

// Zero-terminated within the room of `cells` cells, and within those cells.
bool storedWithin(const char* text, int cells) {
    const auto room = static_cast<std::size_t>(utf8Room(cells));
    const std::size_t length = ::strnlen(text, room + 1);
    return length <= room && cellsOf(std::string_view(text, length)) <= cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const WordList before = filledWordList();
    WordList list = before;
    const ReadResult result =
        readListBytes(list, std::string_view(reinterpret_cast<const char*>(data), size));
    if (!result.whole()) {
        if (!wordListDifference(list, before).empty()) {
            fail("a read that was not whole changed the word list");
        }
        if (result.reason.empty()) {
            fail("a damaged file gave no reason");
        }
        if (result.outcome == ReadOutcome::cannotOpen ||
            result.outcome == ReadOutcome::notOrdinaryFile ||
            result.outcome == ReadOutcome::tooLarge) {
            fail("bytes in memory were refused as a file");
        }
        return 0;
    }

    if (list.wordCount < 1 || list.wordCount > kMaxWords) {
        fail("wordCount outside 1 to 50");
    }
    if (list.loadNesting != before.loadNesting) {
        fail("loadNesting changed");
    }
    if (!storedWithin(list.title, kMaxTitleLength)) {
        fail("title longer than 80 cells");
    }
    for (const WordEntry& entry : list.entries) {
        if (!storedWithin(entry.english, kMaxTextLength) ||
            !storedWithin(entry.foreign, kMaxTextLength) ||
            !storedWithin(entry.plural, kMaxTextLength)) {
            fail("text longer than 26 cells");
        }
    }

    // What the program writes of a list it read, it reads back the same; except that code
    // page 437 bytes which happen to form UTF-8 beyond ASCII are read as UTF-8, by rule. A list
    // written in UTF-8 (one with a character beyond code page 437) always reads back. The
    // program only ever writes lists whose first English text is not empty (Create ends on an
    // empty one, import leaves such words out); a file read with an empty one, written back,
    // would have its count alone on its line.
    if (list.entries[0].english[0] == '\0') {
        return 0;
    }
    const std::string written = listFileBytes(list);
    WordList again = before;
    if (!readListBytes(again, written).whole()) {
        fail("a list read from a file does not read back whole");
    }
    const bool codePage437 = fitsCodePage437(list);
    if (codePage437 && isUtf8ListData(written)) {
        return 0;
    }
    if (!wordListDifference(again, list).empty()) {
        fail("a list read from a file does not read back as written");
    }

    // Export, then import as the command does, without files: the very bytes of the list saved.
    const DeckReading deck = readDeck(flashcardText(list));
    if (!deck.error.empty() || !deck.changes.empty()) {
        fail("export's text does not read back unchanged");
    }
    const std::vector<ImportedList> lists =
        importedLists(deck, "the file's name", WordRange{1, deck.words.size()});
    if (lists.size() != 1 || listFileBytes(lists.front().list) != written) {
        fail("export then import does not give back the list file");
    }
    return 0;
}
