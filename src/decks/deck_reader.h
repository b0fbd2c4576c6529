// Decks, as flashcard programs, spreadsheets and notes programs keep word lists, read into
// words: the file's bytes in; the words, how they were found and what the reading changed out.
// No file is touched.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/unicode_text.h"
#include "base/word_forms.h"
#include "decks/deck_layout.h"
#include "decks/deck_names.h"
#include "decks/text_encoding.h"
#include "wordlist/word_list.h"

namespace lexbrio {

enum class TitleSource {
    none,        // the deck has no title: the list takes its name from elsewhere
    deckHeader,  // a #deck: line
    deckColumn,  // Anki's deck column: the one deck of every row, or their common parent
};

enum class HtmlSource {
    none,      // the texts are plain text
    header,    // a #html:true line
    detected,  // no #html: line, but the texts hold tags such as <br> or <div>
};

// What the reading changed or left out, by kind: in the order a summary tells them, the words
// left out first.
enum class DeckChangeKind {
    noEnglish,         // a word left out: no English text
    noForeign,         // a word left out: no foreign text
    shortRow,          // a word left out: its row has fewer fields than the deck's others
    repeat,            // a word left out: the same in all three forms as an earlier one
    unshowableWord,    // a word left out: its English or foreign text has no letter the PC shows
    unshowablePlural,  // a plural left empty for the same reason
    unshowableTitle,   // the title left out for the same reason
    refusedWord,       // a word left out: its English or foreign text holds a character no
                       // text may hold, with no nearest form (`refusal` says why)
    refusedPlural,     // a plural left empty for the same reason
    refusedTitle,      // the title left out for the same reason
    textCut,           // a text cut to what a list file holds
    firstLine,         // a note too long for a list kept to its first line
    titleCut,          // the title cut to what a list file holds
    unclosedQuote,     // a quoted text never closed: it runs to the end of the file
    questionMark,      // characters the PC cannot show, with no nearest form: "?"
    unreadable,        // bytes that are no character in the file's encoding: "?"
    zeroByte,          // zero bytes (characters of code 0) left out
    nearestForm,       // characters the PC cannot show, replaced by their nearest form
    lineBreak,         // line breaks within a text, replaced by spaces
    controlCharacter,  // control characters a list file cannot hold, replaced by spaces
    sound,             // [sound:...] references removed
    picture,           // pictures (<img ...>) removed
    formatting,        // HTML tags removed
};

struct DeckChange {
    DeckChangeKind kind = DeckChangeKind::textCut;
    int line = 0;
    int count = 1;                    // the characters, references or tags it is about
    std::optional<Form> form;         // the text it is in, when it is in a word's text
    bool inTitle = false;             // it is in the title
    Refusal refusal = Refusal::none;  // for the refused kinds
    int rowFields = 0;                // for shortRow: the fields of its row
    int deckFields = 0;               // and of the deck's longest rows
    bool operator==(const DeckChange&) const = default;
};

// The changes of one kind.
struct DeckChangeGroup {
    DeckChangeKind kind = DeckChangeKind::textCut;
    long long count = 0;     // the changes, or the characters, references or tags they are about
    std::vector<int> lines;  // every line it happened on, once each, in order
    Refusal refusal = Refusal::none;  // for the refused kinds: one group for each reason
    int deckFields = 0;               // for shortRow: the fields of the deck's longest rows
    bool operator==(const DeckChangeGroup&) const = default;
};

struct DeckWord {
    WordEntry entry;  // word texts, each within what a list file holds
    int line = 0;     // the line its row starts on
};

struct DeckReading {
    std::string error;  // why the deck cannot be read at all; then nothing else is set

    TextEncoding encoding = TextEncoding::utf8;
    bool byteOrderMark = false;
    // How the words were found: the separator, the columns, the header row. Its rows have
    // become the words: its `data` is empty.
    DeckLayout layout;
    HtmlSource html = HtmlSource::none;
    std::string title;  // a word text, within what a list file holds
    TitleSource titleSource = TitleSource::none;
    int titleLine = 0;
    // Anki's deck column names several decks: the title is their common parent's, or, when
    // they have none (`decksApart`), the lists take their name from elsewhere.
    bool severalDecks = false;
    bool decksApart = false;

    std::size_t wordCount = 0;        // every word the deck holds
    std::vector<DeckWord> words;      // the words kept: `firstKept` on, as KeptReading says
    std::size_t firstKept = 1;        // the number of `words[0]` among all, from 1
    std::vector<DeckChange> changes;  // in line order; empty unless KeptReading::eachChange
    std::vector<DeckChangeGroup> changeGroups;  // every change by kind, as groupChanges has them
    // No word is left, and words were left out because the PC cannot show their letters.
    bool unshowableScript = false;
    // No word is left, and words were left out for this reason (the first word's).
    Refusal refusedScript = Refusal::none;

    // Word `number` of the deck, from 1: one of the words kept.
    const DeckWord& word(std::size_t number) const { return words[number - firstKept]; }
};

// What a reading holds: every word is read, counted and its changes grouped, but only words
// `first` to `last` (from 1) are kept, and each change only when asked, so that an import
// holds no more than it writes and tells.
struct KeptReading {
    std::size_t first = 1;
    std::size_t last = static_cast<std::size_t>(-1);
    bool eachChange = true;
    // The changes told are those of the words kept alone (and of the rows left out among
    // them), as an import of part of a deck tells them.
    bool changesOfKeptOnly = false;
};

// What the command says when no word is left for that reason.
inline constexpr std::string_view kUnshowableScriptMessage =
    "its texts are in a script the PC's character set cannot show";

// Reads a deck: UTF-8, UTF-16 or Windows-1252; separated by tabs, commas, semicolons or pipes
// (with quotes as spreadsheets write them) or by a notes program's sign; with Anki's header
// lines, a header row or neither. Export's own text reads back as the very list it came from.
// The deck is held once, in the memory of `bytes`, while it is read.
DeckReading readDeck(std::string bytes, const DeckOptions& options = {}, KeptReading kept = {});

// The changes by kind, in the order of the kinds.
std::vector<DeckChangeGroup> groupChanges(const std::vector<DeckChange>& changes);

// One line for a kind of change: "312 texts cut to 26 characters (lines 2, 3, 5, ...)", with
// at most `shownLines` line numbers; changes that only tidy a text ("88 sound references
// removed") give no lines.
std::string changeSummary(const DeckChangeGroup& group, std::size_t shownLines = 3);

// One change, for a line of its own: "foreign text cut to 26 characters".
std::string changeText(const DeckChange& change);

}  // namespace lexbrio
