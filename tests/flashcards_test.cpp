// Lists as flashcard text: what export writes, and that the deck reader gives back from it the
// very list that Load read.
#include "decks/flashcards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decks/deck_reader.h"
#include "support/deck_changes.h"
#include "support/word_lists.h"
#include "wordlist/list_file.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

TEST(FlashcardText, IsTheHeaderThenATabbedLineAWordInUtf8) {
    const WordList list = makeList("Caf\x82s", {{"coffee", "caf\x82", "caf\x82s"},
                                                {"sheep", "mouton", ""},
                                                {"#1 tab\there", "say \"hi\"", "x"}});
    EXPECT_EQ(flashcardText(list),
              "#separator:tab\n#html:false\n#columns:English\tForeign\tPlural\n"
              "#deck:Caf\xC3\xA9s\n"
              "coffee\tcaf\xC3\xA9\tcaf\xC3\xA9s\n"
              "sheep\tmouton\t\n"
              "\"#1 tab\xE2\x97\x8Bhere\"\t\"say \"\"hi\"\"\"\tx\n");
}

// Several lists, such as the parts of one import, written back as one deck under one title.
TEST(FlashcardText, WritesSeveralListsAsOneDeck) {
    const std::vector<WordList> parts = {numberedList(50, "Big (1/2)"),
                                         numberedList(3, "Big (2/2)")};
    const std::string text = flashcardText(parts, "Big");
    EXPECT_TRUE(
        text.starts_with("#separator:tab\n#html:false\n#columns:English\tForeign\tPlural\n"
                         "#deck:Big\ne1\tf1\tp1\n"))
        << text;

    const DeckReading read = readDeck(text);
    std::vector<Word> expected = numberedWords(50);
    for (const Word& word : numberedWords(3)) {
        expected.push_back(word);
    }
    EXPECT_EQ(wordsOf(read), expected);
    EXPECT_EQ(read.title, "Big");
    EXPECT_EQ(read.changes, std::vector<DeckChange>{});
}

// A list file Load reads with an empty first English text: its count stands alone on line 2,
// and the lines after it (two too many) do not fit the shape of a count on a line of its own.
constexpr std::string_view kEmptyFirstEnglish = "T\r\n2\r\nf1\r\np1\r\ne2\r\nf2\r\n\r\n\r\n\r\n";

// For each list file Load accepts, export and then the deck reader give back the list Load
// read: every text as it stands, the title too.
TEST(FlashcardText, ReadsBackAsTheListLoadRead) {
    const std::string longTitle(80, 'T');
    const std::string full(26, 'x');
    const struct {
        const char* what;
        std::string file;  // the list file's bytes
        Word first = {};   // when given, what Load reads as the first word
    } cases[] = {
        {"accents and an empty plural",
         listFileBytes(makeList("Caf\x82s", {{"coffee", "caf\x82", "caf\x82s"}, {"a", "b", ""}}))},
        {"texts of spaces",
         listFileBytes(makeList("Spaces", {{" ", " ", " "}, {"a", "  b ", ""}}))},
        {"a title with spaces at either end", listFileBytes(makeList("  Pets ", {{"a", "b", ""}}))},
        {"a title of 80 characters", listFileBytes(makeList(longTitle, {{"a", "b", ""}}))},
        {"an empty title", listFileBytes(makeList("", {{"a", "b", ""}}))},
        {"an empty foreign text", listFileBytes(makeList("T", {{"a", "", "c"}, {"d", "e", ""}}))},
        {"an empty English text after the first",
         listFileBytes(makeList("T", {{"a", "b", ""}, {"", "f", "p"}}))},
        {"a word with no text at all",
         listFileBytes(makeList("T", {{"a", "b", ""}, {"", "", ""}}))},
        {"an empty first English text", std::string(kEmptyFirstEnglish), {"", "f1", "p1"}},
        {"texts of 26 characters", listFileBytes(makeList("T", {{full, full, full}}))},
        {"texts beginning with # or a quote",
         listFileBytes(makeList("#T", {{"#a", "#b", "#c"}, {"\"a", "\"b\"", "\""}}))},
        {"tabs and other control bytes",
         listFileBytes(
             makeList("\t\x01", {{"a\tb", "\x1b[0m", "\x7f\x08"}, {"\x0b", "\x0c", ""}}))},
        {"the no-break space and other glyphs at either end",
         listFileBytes(makeList("\xff"
                                "T\xff",
                                {{"\xff"
                                  "a\xff",
                                  "\u2588\u2591", "\xe0\xe1"}}))},
        {"words that look like a header row and markup",
         listFileBytes(makeList(
             "T", {{"English", "Foreign", "Plural"}, {"[sound:a.mp3]", "<br>b", "&amp;"}}))},
        {"words that look like Anki's header lines",
         listFileBytes(makeList("T", {{"#separator:comma", "#deck:x", "#html:true"}}))},
        {"a list file in UTF-8",
         "\xEF\xBB\xBF"
         "Caf\xC3\xA9\r\n1d\xC3\xA9j\xC3\xA0\r\nvu\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WordList loaded;
        ASSERT_TRUE(readListBytes(loaded, c.file).whole());
        if (c.first != Word{}) {
            ASSERT_EQ(wordsOf(loaded).front(), c.first);
        }
        const DeckReading read = readDeck(flashcardText(loaded));
        EXPECT_EQ(read.error, "");
        EXPECT_TRUE(read.layout.ownExport);
        EXPECT_EQ(read.titleSource, TitleSource::deckHeader);
        EXPECT_EQ(read.title, std::string(loaded.title));
        EXPECT_EQ(wordsOf(read), wordsOf(loaded));
        EXPECT_EQ(changesOf(read), std::vector<std::string>{});
    }
}

}  // namespace
