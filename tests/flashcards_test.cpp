// Lists as flashcard text: what export writes and what import reads, and that one gives back
// the other.
#include "wordlist/flashcards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/assertions.h"
#include "support/word_lists.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

std::vector<Word> wordsOf(const FlashcardWords& read) {
    std::vector<Word> words;
    for (const WordEntry& entry : read.words) {
        words.push_back({entry.english, entry.foreign, entry.plural});
    }
    return words;
}

std::vector<std::string> notesOf(const FlashcardWords& read) {
    std::vector<std::string> notes;
    for (const FlashcardNote& note : read.notes) {
        notes.push_back(std::to_string(note.line) + ": " + note.message);
    }
    return notes;
}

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

TEST(ReadFlashcards, ReadsTabsCommasQuotesAndHeaders) {
    const struct {
        const char* what;
        std::string text;
        std::string title;
        std::vector<Word> words;
    } cases[] = {
        {"tab-separated, three columns",
         "dog\tchien\tchiens\nsheep\tmouton\t\n",
         "",
         {{"dog", "chien", "chiens"}, {"sheep", "mouton", ""}}},
        {"two columns: no plural", "dog\tchien\n", "", {{"dog", "chien", ""}}},
        {"comma-separated when no line holds a tab",
         "dog,\"le, chien\",chiens\n",
         "",
         {{"dog", "le, chien", "chiens"}}},
        {"a tab anywhere makes it tab-separated", "a,b\tc\n", "", {{"a,b", "c", ""}}},
        {"the header's separator wins", "#separator:comma\na\tb,c\n", "", {{"a\tb", "c", ""}}},
        {"a byte-order mark, CR LF and blank lines",
         "\xEF\xBB\xBF#deck:Pets\r\n\r\ndog\tchien\r\n\r\n",
         "Pets",
         {{"dog", "chien", ""}}},
        {"UTF-8 becomes code page 437",
         "#deck:\xC3\x89t\xC3\xA9\ncaf\xC3\xA9\tcaf\xC3\xA9\n",
         "\x90t\x82",
         {{"caf\x82", "caf\x82", ""}}},
        {"HTML when the header says so",
         "#html:true\n<b>dog</b>\tle&nbsp;chien &amp; co<br>x\n",
         "",
         {{"dog", "le chien & co x", ""}}},
        {"no HTML otherwise", "<b>dog</b>\t&amp;\n", "", {{"<b>dog</b>", "&amp;", ""}}},
        {"other headers are skipped",
         "#notetype:Basic\n#columns:Front\tBack\na\tb\n",
         "",
         {{"a", "b", ""}}},
        {"a # after the first word is a word",
         "a\tb\n#c\td\n",
         "",
         {{"a", "b", ""}, {"#c", "d", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FlashcardWords read = readFlashcards(c.text);
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.title, c.title);
        EXPECT_EQ(wordsOf(read), c.words);
        EXPECT_EQ(notesOf(read), std::vector<std::string>{});
    }
}

TEST(ReadFlashcards, NotesEveryChangeWithItsLine) {
    const std::string longText(30, 'x');
    const FlashcardWords read = readFlashcards(
        "#deck:T\n"
        "euro \xE2\x82\xAC\tok\n"  // 2
        "a\t\"two\nlines\"\n"      // 3-4
        "go \xE2\x86\x92\tb\n"     // 5
        + longText + "\t" + longText + "\t" + longText +
        "\n"              // 6
        "alone\n"         // 7
        "\tno English\n"  // 8
        "a\t\tc\n"        // 9
        "a\tb\tc\td\n");  // 10
    EXPECT_EQ(wordsOf(read),
              (std::vector<Word>{{"euro ?", "ok", ""},
                                 {"a", "two lines", ""},
                                 {"go  ", "b", ""},
                                 {std::string(25, 'x'), std::string(25, 'x'), std::string(26, 'x')},
                                 {"a", "b", "c"}}));
    EXPECT_EQ(notesOf(read), (std::vector<std::string>{
                                 "2: English text: characters outside code page 437 became \"?\"",
                                 "3: foreign text: a line break or byte 26 became a space",
                                 "5: English text: a line break or byte 26 became a space",
                                 "6: English text cut to 25 characters",
                                 "6: foreign text cut to 25 characters",
                                 "6: plural text cut to 26 characters",
                                 "7: left out: a word needs an English and a foreign text",
                                 "8: left out: no English text",
                                 "9: left out: no foreign text",
                                 "10: columns after the third left out",
                             }));
}

TEST(ReadFlashcards, ASeparatorItCannotReadIsAnError) {
    const FlashcardWords read = readFlashcards("#separator:Tilde\na~b\n");
    EXPECT_EQ(read.error,
              "line 1: a separator \"Tilde\" it cannot read (tab, comma, semicolon, pipe, colon or "
              "space)");
    EXPECT_TRUE(read.words.empty());
}

// What export writes, import reads back as the same words and title.
TEST(Flashcards, ExportThenImportGivesTheSameList) {
    const std::vector<WordList> lists = {
        makeList("Caf\x82s et \x94", {{"coffee", "caf\x82", "caf\x82s"}, {"sheep", "mouton", ""}}),
        numberedList(50, "Fifty"),
        makeList("Odd", {{"#hash", "\"quoted\"", "tab\there"}, {" space", "\x01\x7f\xff", ""}}),
    };
    for (const WordList& list : lists) {
        SCOPED_TRACE(list.title);
        const FlashcardWords read = readFlashcards(flashcardText(list));
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(notesOf(read), std::vector<std::string>{});
        EXPECT_EQ(read.title, list.title);
        WordList back = makeList(read.title, wordsOf(read));
        EXPECT_TRUE(sameWordList(back, list));
    }
}

}  // namespace
