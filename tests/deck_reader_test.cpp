// Decks of every shape people publish, read into words: what the reader found (the plan) and
// what it changed, grouped as the import command tells it.
#include "decks/deck_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/deck_changes.h"
#include "support/files.h"
#include "support/word_lists.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

// The path is built under the LEXBRIO_FIXTURES folder, and the file comes back as bytes rather
// than as text of one encoding. That matters because the fixtures differ in encoding (UTF-8,
// UTF-16LE, Windows-1252) and finding it is part of what the reader is tested for.
std::string deckFixture(const std::string& name) {
    return fileBytes(std::filesystem::path(LEXBRIO_FIXTURES) / "decks" / name);
}

std::vector<int> linesOf(const DeckReading& read) {
    std::vector<int> lines;
    for (const DeckWord& word : read.words) {
        lines.push_back(word.line);
    }
    return lines;
}

// Each case states the whole plan for one fixture as well as its words, so a change in how columns
// or separators are chosen shows up even where the words happen to come out the same.
// foreign_first.tsv pins a guess that goes the wrong way round: with no names to go by, columns 1
// and 2 are taken as English and foreign, and "A che ora?" lands in the English text. The plan
// marks it as guessed.
TEST(ReadDeck, FindsTheColumnsSeparatorAndTextsOfEachShape) {
    const struct {
        const char* file;
        TextEncoding encoding;
        // A string and not a single character, because notes.txt is split at " - ", three
        // characters long. The spaces count: "arc-en-ciel" in the same deck has hyphens of its own
        // and must stay one text.
        std::string separator;
        SeparatorSource source;
        // A column is its number, counted from 1, and its name. Number 0 means the deck has no
        // such column, and an empty name means that nothing in the deck names it.
        DeckColumn english, foreign, plural;
        // True in the cases whose columns carry no name, false where names in the deck chose them.
        bool guessed;
        int headerRowLine;
        std::string title;
        TitleSource titleSource;
        std::vector<Word> words;  // code page 437
        std::vector<int> lines;
        // One sentence for each kind of change; an empty list means that the deck was read without
        // any change to tell of.
        std::vector<std::string> summaries;
    } cases[] = {
        {.file = "anki_meta_columns.txt",
         .encoding = TextEncoding::utf8,
         .separator = "\t",
         .source = SeparatorSource::header,
         .english = {4, ""},
         .foreign = {5, ""},
         .plural = {0, ""},
         .guessed = true,
         .headerRowLine = 0,
         .title = "Italian::Greetings",
         .titleSource = TitleSource::deckColumn,
         .words = {{"Good morning", "Buongiorno", ""},
                   {"See you soon", "A presto", ""},
                   {"What time?", "A che ora?", ""}},
         .lines = {7, 8, 9},
         .summaries = {"1 sound reference removed", "3 formatting tags removed"}},
        {.file = "header_row.csv",
         .encoding = TextEncoding::utf8,
         .separator = ",",
         .source = SeparatorSource::detected,
         .english = {5, "word_translation"},
         .foreign = {1, "word"},
         .plural = {0, ""},
         .guessed = false,
         .headerRowLine = 1,
         .title = "",
         .titleSource = TitleSource::none,
         .words = {{"dog", "Hund", ""}, {"cat", "Katze", ""}, {"street", "Stra\u00DFe", ""}},
         .lines = {2, 3, 4},
         .summaries = {}},
        {.file = "frequency.psv",
         .encoding = TextEncoding::utf8,
         .separator = "|",
         .source = SeparatorSource::detected,
         .english = {5, "word_en"},
         .foreign = {3, "word_de"},
         .plural = {4, "word_pl_de"},
         .guessed = false,
         .headerRowLine = 0,
         .title = "",
         .titleSource = TitleSource::none,
         .words = {{"the", "der, die, das", ""},
                   {"dog", "Hund", "Hunde"},
                   {"year", "Jahr", "Jahre"}},
         .lines = {2, 3, 4},
         .summaries = {}},
        {.file = "foreign_first.tsv",
         .encoding = TextEncoding::utf8,
         .separator = "\t",
         .source = SeparatorSource::detected,
         .english = {1, ""},
         .foreign = {2, ""},
         .plural = {3, ""},
         .guessed = true,
         .headerRowLine = 0,
         .title = "",
         .titleSource = TitleSource::none,
         .words = {{"A che ora?", "At what time?", "general"},
                   {"Dov'\u00E8 il bagno?", "Where is the bathroom?", "general"}},
         .lines = {1, 2},
         .summaries = {}},
        {.file = "unicode_text.txt",
         .encoding = TextEncoding::utf16le,
         .separator = "\t",
         .source = SeparatorSource::detected,
         .english = {1, "English"},
         .foreign = {2, "Spanish"},
         .plural = {0, ""},
         .guessed = false,
         .headerRowLine = 1,
         .title = "",
         .titleSource = TitleSource::none,
         .words = {{"dog", "perro", ""}, {"year", "a\u00F1o", ""}, {"heart", "coraz\u00F3n", ""}},
         .lines = {2, 3, 4},
         .summaries = {}},
        {.file = "cyrillic.tsv",
         .encoding = TextEncoding::utf8,
         .separator = "\t",
         .source = SeparatorSource::detected,
         .english = {1, ""},
         .foreign = {2, ""},
         .plural = {0, ""},
         .guessed = true,
         .headerRowLine = 0,
         .title = "",
         .titleSource = TitleSource::none,
         .words = {{"dog", "\u0441\u043E\u0431\u0430\u043A\u0430", ""},
                   {"cat", "\u043A\u043E\u0448\u043A\u0430", ""},
                   {"house", "\u0434\u043E\u043C", ""}},
         .lines = {1, 2, 3},
         .summaries = {}},
        {.file = "windows1252.csv",
         .encoding = TextEncoding::windows1252,
         .separator = ";",
         .source = SeparatorSource::detected,
         .english = {1, ""},
         .foreign = {2, ""},
         .plural = {0, ""},
         .guessed = true,
         .headerRowLine = 0,
         .title = "",
         .titleSource = TitleSource::none,
         .words = {{"coffee", "caf\u00E9", ""},
                   {"it is", "c\u2019est", ""},
                   {"it is true", "\u00C8 vero", ""},
                   {"Easter", "P\u00E2ques", ""}},
         .lines = {1, 2, 3, 4},
         .summaries = {}},
        {.file = "notes.txt",
         .encoding = TextEncoding::utf8,
         .separator = " - ",
         .source = SeparatorSource::notesProgram,
         .english = {1, ""},
         .foreign = {2, ""},
         .plural = {0, ""},
         .guessed = true,
         .headerRowLine = 0,
         .title = "",
         .titleSource = TitleSource::none,
         .words = {{"chien", "dog", ""}, {"chat", "cat", ""}, {"arc-en-ciel", "rainbow", ""}},
         .lines = {1, 2, 3},
         .summaries = {}},
        {.file = "cr_only.tsv",
         .encoding = TextEncoding::utf8,
         .separator = "\t",
         .source = SeparatorSource::detected,
         .english = {1, ""},
         .foreign = {2, ""},
         .plural = {0, ""},
         .guessed = true,
         .headerRowLine = 0,
         .title = "",
         .titleSource = TitleSource::none,
         .words = {{"dog", "chien", ""}, {"cat", "chat", ""}, {"horse", "cheval", ""}},
         .lines = {1, 2, 3},
         .summaries = {}},
        {.file = "zero_byte.tsv",
         .encoding = TextEncoding::utf8,
         .separator = "\t",
         .source = SeparatorSource::detected,
         .english = {1, ""},
         .foreign = {2, ""},
         .plural = {0, ""},
         .guessed = true,
         .headerRowLine = 0,
         .title = "",
         .titleSource = TitleSource::none,
         .words = {{"dog", "chien", ""}, {"cat", "chat", ""}},
         .lines = {1, 2},
         .summaries = {"1 zero byte removed (line 1)"}},
    };
    for (const auto& c : cases) {
        // The cases share the same assertions, so without the trace a failure would not say which
        // fixture it came from.
        SCOPED_TRACE(c.file);
        const DeckReading read = readDeck(deckFixture(c.file));
        // ASSERT ends the whole test at the first deck that is refused, since the plan and words
        // of a failed reading would only add misleading failures. The cases after it are then not
        // run.
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(read.encoding, c.encoding);
        EXPECT_EQ(read.layout.separator, c.separator);
        EXPECT_EQ(read.layout.separatorSource, c.source);
        EXPECT_EQ(read.layout.english, c.english);
        EXPECT_EQ(read.layout.foreign, c.foreign);
        EXPECT_EQ(read.layout.plural, c.plural);
        EXPECT_EQ(read.layout.columnsGuessed, c.guessed);
        EXPECT_EQ(read.layout.headerRowLine, c.headerRowLine);
        EXPECT_EQ(read.title, c.title);
        EXPECT_EQ(read.titleSource, c.titleSource);
        EXPECT_EQ(wordsOf(read), c.words);
        EXPECT_EQ(linesOf(read), c.lines);
        EXPECT_EQ(summariesOf(read), c.summaries);
        // Every case here expects words, so this comes down to expecting false. It matters most
        // for cyrillic.tsv: without the pcLetters option its Cyrillic texts count as showable.
        EXPECT_EQ(read.unshowableScript, c.words.empty());
        EXPECT_FALSE(read.layout.ownExport);
    }
}

// The plan says where the names that chose the columns stand; a comment line names nothing.
TEST(ReadDeck, SaysWhereTheColumnNamesComeFrom) {
    // The third and fourth decks both open with a "#" line that splits into as many fields as the
    // rows below it: "#rank|word_en|word_fr" into three at "|", "# My list, by me" into two at the
    // comma. The number of fields therefore cannot tell names from a remark, and the fourth deck
    // must not take its columns from that line.
    const struct {
        const char* text;
        ColumnNamesSource source;
    } cases[] = {
        {"#separator:tab\n#columns:English\tFrench\ndog\tchien\n", ColumnNamesSource::columnsLine},
        {"English,French\ndog,chien\ncat,chat\n", ColumnNamesSource::headerRow},
        {"#rank|word_en|word_fr\n1|dog|chien\n2|cat|chat\n", ColumnNamesSource::nameLine},
        {"# My list, by me\ndog,chien\ncat,chat\n", ColumnNamesSource::none},
        {"dog\tchien\ncat\tchat\n", ColumnNamesSource::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DeckReading read = readDeck(c.text);
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(read.layout.columnNamesSource, c.source);
        // When the user gives no columns, guessed and "no names found" are the same fact, and the
        // plan must not let them drift apart.
        EXPECT_EQ(read.layout.columnsGuessed, c.source == ColumnNamesSource::none);
    }
}

// With --columns 2,1 a deck with the foreign word first reads the right way round.
TEST(ReadDeck, TakesTheColumnsTheUserGives) {
    DeckOptions options;
    // The order is English, foreign, plural, and each is given by number with an empty name.
    // Leaving the plural as nullopt means no plural column at all: the third column of this deck,
    // which the guess reads as a plural "general", must not come back into the words.
    options.columns = ColumnsChoice{{2, ""}, {1, ""}, std::nullopt};
    const DeckReading read = readDeck(deckFixture("foreign_first.tsv"), options);
    EXPECT_EQ(wordsOf(read),
              (std::vector<Word>{{"At what time?", "A che ora?", ""},
                                 {"Where is the bathroom?", "Dov'\u00E8 il bagno?", ""}}));
    // The columns still have no names, but a choice made by the user is not a guess.
    EXPECT_FALSE(read.layout.columnsGuessed);

    // Number 0 with a name asks for the column by its name. "WORD_EN" differs in case from the
    // deck's "word_en" on purpose: the match ignores case, and the layout reports the deck's own
    // spelling together with the number it found, 5.
    options.columns = ColumnsChoice{{0, "WORD_EN"}, {0, "word_de"}, ColumnRef{0, "word_pl_de"}};
    const DeckReading named = readDeck(deckFixture("frequency.psv"), options);
    EXPECT_EQ(named.layout.english, (DeckColumn{5, "word_en"}));
    EXPECT_EQ(wordsOf(named)[1], (Word{"dog", "Hund", "Hunde"}));
}

TEST(ReadDeck, LeavesOutWordsWithoutTheirTextsAndTellsWhy) {
    const std::string deck =
        "dog\tchien\n"
        "\tno English\n"                                   // 2
        "alone\t\n"                                        // 3
        " \t \n"                                           // 4: a blank row, nothing to tell
        "[sound:a.mp3]\tson\n"                             // 5: nothing left of the English
        "cat\t\xD0\xBA\xD0\xBE\xD1\x88\xD0\xBA\xD0\xB0\n"  // 6: no letter the PC shows
        "dogs\tchiens\t\xD0\xBF\xD1\x81\xD1\x8B\n"         // 7: nor in the plural
        "Tokyo\tTokyo \xE6\x9D\xB1\xE4\xBA\xAC\n";         // 8: two letters the PC lacks
    const std::vector<std::string> leftOutForTheirTexts = {
        "2: word left out: no English text",
        "3: word left out: no foreign text",
        "5: word left out: no English text",
    };
    const DeckReading read = readDeck(deck);
    EXPECT_EQ(wordsOf(read), (std::vector<Word>{{"dog", "chien", ""},
                                                {"cat", "\u043A\u043E\u0448\u043A\u0430", ""},
                                                {"dogs", "chiens", "\u043F\u0441\u044B"},
                                                {"Tokyo", "Tokyo \u6771\u4EAC", ""}}));
    EXPECT_EQ(changesOf(read), leftOutForTheirTexts);
    // Cyrillic and Chinese letters are kept as they are when pcLetters is off, so no script is
    // unshowable here.
    EXPECT_FALSE(read.unshowableScript);

    // For the classic program a text with a letter it cannot show is left out, never kept
    // with "?".
    DeckOptions pcLetters;
    pcLetters.pcLetters = true;
    const DeckReading classic = readDeck(deck, pcLetters);
    EXPECT_EQ(wordsOf(classic), (std::vector<Word>{{"dog", "chien", ""}, {"dogs", "chiens", ""}}));
    std::vector<std::string> changes = leftOutForTheirTexts;
    // Appending keeps the list in line order, 2, 3, 5 and then 6, 7, 8, which is the order
    // changesOf is expected to give.
    changes.insert(changes.end(), {
                                      "6: word left out: written in letters the PC cannot show",
                                      "7: plural left empty: written in letters the PC cannot show",
                                      "8: word left out: written in letters the PC cannot show",
                                  });
    EXPECT_EQ(changesOf(classic), changes);
    EXPECT_FALSE(classic.unshowableScript) << "some words are left";
}

// Characters no text may hold leave their text out, told by the kind of script.
TEST(ReadDeck, LeavesOutTextsWithCharactersNoTextHoldsByTheirKind) {
    const DeckReading read = readDeck(
        "#deck:\u05E2\u05D1\u05E8\u05D9\u05EA\n"
        "house\t\u05D1\u05D9\u05EA\n"               // 2: Hebrew
        "turtle\t\u017C\u00F3\u0142w \U0001F422\n"  // 3: an emoji
        "water\tpani\t\u092A\u093E\u0928\u0940\n"   // 4: Devanagari vowel signs
        "sun\t\u0634\u0645\u0633\n"                 // 5: Arabic
        "dog\tpies\n");
    EXPECT_EQ(wordsOf(read), (std::vector<Word>{{"water", "pani", ""}, {"dog", "pies", ""}}));
    EXPECT_EQ(read.titleSource, TitleSource::none);
    // Written out in full while the other two reasons come from refusalReason, so this test pins
    // the wording of this one and follows any change in the others.
    const std::string rightToLeft = "a right-to-left script, which Lexbrio cannot show yet";
    EXPECT_EQ(
        changesOf(read),
        (std::vector<std::string>{
            "1: title left out: written in " + rightToLeft,
            "2: word left out: written in " + rightToLeft,
            "3: word left out: written in " + std::string(refusalReason(Refusal::emoji)),
            "4: plural left empty: written in " + std::string(refusalReason(Refusal::unjoinedMark)),
            "5: word left out: written in " + rightToLeft,
        }));
    EXPECT_EQ(summariesOf(read),
              (std::vector<std::string>{
                  "2 words left out: written in " + rightToLeft + " (lines 2, 5)",
                  "1 word left out: written in " + std::string(refusalReason(Refusal::emoji)) +
                      " (line 3)",
                  "1 plural left empty: written in " +
                      std::string(refusalReason(Refusal::unjoinedMark)) + " (line 4)",
                  "title left out: written in " + rightToLeft + " (line 1)",
              }));
    EXPECT_EQ(read.refusedScript, Refusal::none) << "some words are left";

    // When no word is left and the reason is the same for all of them, the reading names that
    // reason as a whole, so that an empty result can be explained.
    const DeckReading none = readDeck("house\t\u05D1\u05D9\u05EA\nwater\t\u05DE\u05D9\u05DD\n");
    EXPECT_TRUE(none.words.empty());
    EXPECT_EQ(none.refusedScript, Refusal::rightToLeft);
}

// An import keeps only the words it can write, and each change only when it tells each; every
// word is still counted, and what the reading changed is grouped for all of them.
TEST(ReadDeck, KeepsOnlyTheWordsAskedForAndTellsOfThemAll) {
    const std::string deck =
        "one\tun\n"
        "\tno English\n"
        "two\tdeux " +
        std::string(30, 'x') +
        "\n"
        "three\ttrois\n"
        "four\tquatre\n"
        "five\tcinq " +
        std::string(30, 'y') + "\n";
    const DeckReading all = readDeck(deck);
    ASSERT_EQ(all.words.size(), 5u);
    const struct {
        const char* what;
        // The first and last word to keep, counted from 1 and both included, then whether to keep
        // each change. {2, 3} holds two words. {4, 99} stops at word 5 and holds two. {6, 9}
        // begins after the last word and holds none, yet firstKept is still 6.
        KeptReading kept;
        std::size_t firstKept;
        std::size_t held;
    } cases[] = {
        {"a window in the middle", {2, 3, true}, 2, 2},
        {"from the first", {1, 1, true}, 1, 1},
        {"past the end", {4, 99, true}, 4, 2},
        {"beyond every word", {6, 9, true}, 6, 0},
        {"the changes by kind alone", {1, 5, false}, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DeckReading read = readDeck(deck, {}, c.kept);
        // The count covers the whole deck whatever the window, so a caller can tell how many words
        // there are without holding them.
        EXPECT_EQ(read.wordCount, 5u);
        EXPECT_EQ(read.firstKept, c.firstKept);
        ASSERT_EQ(read.words.size(), c.held);
        // word() takes the number of a word in the whole deck, not its place in read.words. With
        // the window {2, 3}, word(2) is the first word held and has to match all.words[1], hence
        // the number - 1 on the other side.
        for (std::size_t number = c.firstKept; number < c.firstKept + c.held; ++number) {
            EXPECT_EQ(std::string(read.word(number).entry.english),
                      std::string(all.words[number - 1].entry.english));
            EXPECT_EQ(read.word(number).line, all.words[number - 1].line);
        }
        // With eachChange set, the changes of the whole deck are told, also those of words outside
        // the window. A part that tells only its own changes needs the fourth field of
        // KeptReading.
        EXPECT_EQ(changesOf(read), c.kept.eachChange ? changesOf(all) : std::vector<std::string>{});
        // The groups must be the same when eachChange is false and the changes themselves are not
        // kept, so the reader cannot depend on the kept list to build them.
        EXPECT_EQ(read.changeGroups, groupChanges(all.changes));
    }
}

// The limits are 26 characters for a text and 80 for a title. The first row goes over in all three
// texts. The second sits exactly at the limit: a dash and 25 letters make 26 characters but 28
// bytes in UTF-8, so a cut that counted bytes would shorten it.
TEST(ReadDeck, CutsTextsAndTitleToWhatAListFileHolds) {
    const std::string longText(30, 'x');
    const std::string deck = "#deck:" + std::string(90, 'T') + "\n" + longText + "\t" + longText +
                             "\t" + longText + "\n" + "\xE2\x80\x94" + std::string(25, 'y') +
                             "\tb\n";
    const DeckReading read = readDeck(deck);
    EXPECT_EQ(read.title, std::string(80, 'T'));
    EXPECT_EQ(read.titleLine, 1);
    EXPECT_EQ(wordsOf(read),
              (std::vector<Word>{{std::string(26, 'x'), std::string(26, 'x'), std::string(26, 'x')},
                                 {"\u2014" + std::string(25, 'y'), "b", ""}}));
    EXPECT_EQ(summariesOf(read), (std::vector<std::string>{
                                     "3 texts cut to 26 characters (line 2)",
                                     "title cut to 80 characters (line 1)",
                                 }));

    // The nearest form of the dash takes two cells, and the text is cut after it.
    DeckOptions pcLetters;
    pcLetters.pcLetters = true;
    const DeckReading classic = readDeck(deck, pcLetters);
    EXPECT_EQ(wordsOf(classic),
              (std::vector<Word>{{std::string(26, 'x'), std::string(26, 'x'), std::string(26, 'x')},
                                 {"--" + std::string(24, 'y'), "b", ""}}));
    EXPECT_EQ(summariesOf(classic),
              (std::vector<std::string>{
                  "4 texts cut to 26 characters (lines 2, 3)",
                  "title cut to 80 characters (line 1)",
                  "1 character the PC cannot show replaced by its nearest form",
              }));
}

// The case "#html:false keeps them" expects both the tag and the entity untouched, so a header's
// word outweighs what the texts look like. Pictures are the exception: they are removed under
// #html:false too, the space left behind them is trimmed, and the source of the HTML rule is still
// none. A "<" followed by a space does not count as a tag.
TEST(ReadDeck, RemovesHtmlWhenTheHeaderSaysOrTheTextsPlainlyHoldIt) {
    const struct {
        const char* what;
        std::string text;
        // Where the decision to remove HTML came from, not whether anything was removed: the
        // picture case changes a text and still expects none.
        HtmlSource html;
        // The expected first word. In the first case &nbsp; turns into a plain space, so
        // "le&nbsp;chien" becomes "le chien" and can be compared like any other text.
        Word word;
    } cases[] = {
        {"#html:true",
         "#html:true\n<b>dog</b>\tle&nbsp;chien &amp; co\n",
         HtmlSource::header,
         {"dog", "le chien & co", ""}},
        {"tags in a text",
         "dog<br>\tchien\ncat\t<div>chat</div>\n",
         HtmlSource::detected,
         {"dog", "chien", ""}},
        {"#html:false keeps them",
         "#html:false\ndog<br>\t&amp;\n",
         HtmlSource::none,
         {"dog<br>", "&amp;", ""}},
        {"a < in a text is no tag", "a < b\tc > d\n", HtmlSource::none, {"a < b", "c > d", ""}},
        {"pictures go whatever the header",
         "#html:false\ndog <img src=\"dog.jpg\">\tchien\n",
         HtmlSource::none,
         {"dog", "chien", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DeckReading read = readDeck(c.text);
        EXPECT_EQ(read.html, c.html);
        // Must be an ASSERT: calling front() on an empty vector is undefined behaviour, so the
        // test has to stop here if no word was read.
        ASSERT_FALSE(read.words.empty());
        EXPECT_EQ(wordsOf(read).front(), c.word);
    }
}

TEST(ReadDeck, TellsOfWhatTheFileItselfGotWrong) {
    const DeckReading read = readDeck("a,\"b\nc,d\n");
    EXPECT_EQ(wordsOf(read), (std::vector<Word>{{"a", "b c,d", ""}}));
    EXPECT_EQ(changesOf(read), (std::vector<std::string>{
                                   "1: a quoted text has no closing quote: it runs to the end of "
                                   "the file",
                                   "1: foreign text: 2 line breaks within texts replaced by "
                                   "spaces",
                               }));

    // The literal is split after \xBF and after \xFF because a hex escape takes in every hex digit
    // that follows: the "d" of "dog" and the "e" of "en" would otherwise become part of it. The
    // byte order mark at the start must not end up in the first word, and the byte FF, which
    // cannot occur in UTF-8, costs one character and not the whole word.
    const DeckReading broken = readDeck(
        "\xEF\xBB\xBF"
        "dog\tchi\xFF"
        "en\n");
    EXPECT_EQ(wordsOf(broken), (std::vector<Word>{{"dog", "chi?en", ""}}));
    EXPECT_EQ(summariesOf(broken),
              std::vector<std::string>{"1 character that could not be read replaced by \"?\" "
                                       "(line 1)"});
}

TEST(ReadDeck, ASeparatorItCannotReadIsAnErrorUnlessTheUserGivesOne) {
    // "Tilde" is neither one character nor one of the names in the message. The reader stops with
    // the line number and does not try to detect a separator in place of the one the deck asked
    // for.
    const DeckReading read = readDeck("#separator:Tilde\na~b\n");
    EXPECT_EQ(read.error,
              "line 1: a separator \"Tilde\" it cannot read (one character, or tab, comma, "
              "semicolon, pipe, colon or space)");
    EXPECT_TRUE(read.words.empty());

    DeckOptions options;
    // The user's separator takes the place of the header's, so the header value that cannot be
    // read no longer matters. The "#separator" line is still treated as a header and does not
    // become a word.
    options.separator = '~';
    const DeckReading given = readDeck("#separator:Tilde\na~b\n", options);
    EXPECT_EQ(given.error, "");
    EXPECT_EQ(wordsOf(given), (std::vector<Word>{{"a", "b", ""}}));
}

// The count and the lines are separate values: 312 cut texts come with five lines here. At most
// three lines are shown by default, and "..." follows only if there are more, so exactly three
// lines end without it. Some kinds, such as nearestForm and sound, show no lines even when given
// some, and a cut title shows no count because a deck has one title.
TEST(ChangeSummary, CountsWithThousandsAndGivesTheFirstLines) {
    const struct {
        DeckChangeKind kind;
        long long count;
        std::vector<int> lines;
        std::string summary;
    } cases[] = {
        {DeckChangeKind::textCut,
         312,
         {2, 3, 5, 8, 13},
         "312 texts cut to 26 characters (lines 2, 3, 5, ...)"},
        {DeckChangeKind::textCut, 3, {2, 3, 5}, "3 texts cut to 26 characters (lines 2, 3, 5)"},
        {DeckChangeKind::noForeign, 1, {7}, "1 word left out: no foreign text (line 7)"},
        {DeckChangeKind::noForeign,
         40,
         {7, 9, 11, 12},
         "40 words left out: no foreign text (lines 7, 9, 11, ...)"},
        {DeckChangeKind::nearestForm,
         1204,
         {1, 2},
         "1,204 characters the PC cannot show replaced by their nearest form"},
        {DeckChangeKind::sound, 88, {1}, "88 sound references removed"},
        {DeckChangeKind::titleCut, 1, {4}, "title cut to 80 characters (line 4)"},
        {DeckChangeKind::zeroByte, 1234567, {1}, "1,234,567 zero bytes removed (line 1)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(changeSummary({c.kind, c.count, c.lines}), c.summary);
    }
    // The second argument raises the number of lines shown. With 5 all five appear, and the "..."
    // goes because nothing is left out.
    EXPECT_EQ(changeSummary({DeckChangeKind::textCut, 5, {1, 2, 3, 4, 5}}, 5),
              "5 texts cut to 26 characters (lines 1, 2, 3, 4, 5)");
}

TEST(ChangeSummary, GroupsByKindSummingCountsAndLines) {
    const std::vector<DeckChange> changes = {
        {DeckChangeKind::nearestForm, 2, 3, Form::foreign, false},
        {DeckChangeKind::textCut, 2, 1, Form::english, false},
        {DeckChangeKind::textCut, 2, 1, Form::foreign, false},
        {DeckChangeKind::nearestForm, 5, 1, Form::english, false},
        {DeckChangeKind::noForeign, 9, 1, std::nullopt, false},
        {DeckChangeKind::nearestForm, 1, 4, std::nullopt, true},
    };
    // Counts are added up, 3 + 1 + 4 = 8, and lines are sorted with repeats dropped: {1, 2, 5},
    // and {2} for two texts cut on the same line. The groups have an order of their own by kind,
    // since nearestForm comes first in the input and last here.
    EXPECT_EQ(groupChanges(changes),
              (std::vector<DeckChangeGroup>{{DeckChangeKind::noForeign, 1, {9}},
                                            {DeckChangeKind::textCut, 2, {2}},
                                            {DeckChangeKind::nearestForm, 8, {1, 2, 5}}}));
}

// The text concerned goes into the sentence in two ways: as its subject for a cut ("foreign text
// cut to ..."), or in front with a colon where characters or references are counted. A change that
// belongs to no text and not to the title has no such part, as with zero bytes or a word left out.
TEST(ChangeText, SaysWhichTextAndHowMany) {
    const struct {
        DeckChange change;
        std::string text;
    } cases[] = {
        {{DeckChangeKind::textCut, 1, 1, Form::foreign, false},
         "foreign text cut to 26 characters"},
        {{DeckChangeKind::nearestForm, 1, 2, Form::english, false},
         "English text: 2 characters the PC cannot show replaced by their nearest form"},
        {{DeckChangeKind::nearestForm, 1, 1, std::nullopt, true},
         "title: 1 character the PC cannot show replaced by its nearest form"},
        {{DeckChangeKind::sound, 1, 1, Form::plural, false},
         "plural text: 1 sound reference removed"},
        {{DeckChangeKind::zeroByte, 1, 3, std::nullopt, false}, "3 zero bytes removed"},
        {{DeckChangeKind::noEnglish, 1, 1, std::nullopt, false}, "word left out: no English text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(changeText(c.change), c.text);
    }
}

}  // namespace

// Decks shaped as learners publish them: a spreadsheet with an id, a chapter, an article and a
// course column; an Anki export of two decks with a note's example below the word; pairs
// typed with a slash and gender marks; German nouns with their plural endings.
TEST(ReadDeck, ReadsDecksAsLearnersHaveThem) {
    DeckOptions stripped;
    stripped.stripMarks = true;
    // Used with german_plurals.tsv, which is also read with default options, so the two cases show
    // the same endings once made into plurals and once left alone.
    DeckOptions asTheyStand;
    asTheyStand.pluralsAsTheyStand = true;
    // Naming the columns is what lets cloze notes through: the same fixture is refused when read
    // without options, as the refusal test further down checks.
    DeckOptions reversed;
    reversed.columns = ColumnsChoice{{2, ""}, {1, ""}, std::nullopt};
    // Picks columns by names that hold a slash and spaces, and puts German texts in the English
    // place. The reader follows the choice and does not weigh whether the column suits its role.
    DeckOptions sheetColumns;
    sheetColumns.columns = ColumnsChoice{{0, "ger"}, {0, "type / model"}, std::nullopt};
    const struct {
        const char* what;
        const char* file;
        DeckOptions options;
        DeckColumn english, foreign, plural;
        std::string separator;
        int headerRowLine;
        // Numbers of the columns in which gender marks such as "(m)" or "(f)" were found. The list
        // is the same whether the marks are kept or stripped: it says where they stand, not what
        // was done to them.
        std::vector<int> marked;
        PluralRule plurals;
        std::vector<Word> words;
        // In the two cloze cases the gap is filled before the text is measured: "Die
        // Krankenpflegerin hilft" is exactly 26 characters, what the cut leaves of the filled
        // sentence.
        std::vector<std::string> summaries;
    } cases[] = {
        {.what = "numbers, codes, one value and nothing passed over; the names in German",
         .file = "spreadsheet_export.csv",
         .options = {},
         .english = {5, "Englisch"},
         .foreign = {4, "Deutsch"},
         .plural = {0, ""},
         .separator = ",",
         .headerRowLine = 1,
         .marked = {},
         .plurals = PluralRule::asTheyStand,
         .words = {{"dog", "Hund", ""},
                   {"cat", "Katze", ""},
                   {"house", "Haus", ""},
                   {"table", "Tisch", ""},
                   {"street", "Stra\u00DFe", ""},
                   {"year", "Jahr", ""}},
         .summaries = {"1 word left out: the same as an earlier one (line 8)"}},
        {.what = "a header row of names with punctuation over numbers",
         .file = "course_sheet.csv",
         .options = sheetColumns,
         .english = {4, "ger"},
         .foreign = {6, "type / model"},
         .plural = {0, ""},
         .separator = ",",
         .headerRowLine = 1,
         .marked = {},
         .plurals = PluralRule::asTheyStand,
         .words = {{"Guten Morgen", "A1 / oral", ""},
                   {"Gute Nacht", "A1 / oral", ""},
                   {"der Bahnhof", "A2 / written", ""},
                   {"die Fahrkarte", "A2 / written", ""}},
         .summaries = {}},
        {.what = "a long note keeps its first line; a cloze gap its answer",
         .file = "anki_two_decks.txt",
         .options = {},
         .english = {1, ""},
         .foreign = {2, ""},
         .plural = {0, ""},
         .separator = "\t",
         .headerRowLine = 0,
         .marked = {},
         .plurals = PluralRule::asTheyStand,
         .words = {{"bread", "chleb (m)", ""},
                   {"water", "woda (f)", ""},
                   {"street", "ulica (f)", ""},
                   {"The nurse helps.", "Die Krankenpflegerin hilft", ""},
                   {"house", "dom (m)", ""}},
         .summaries = {"1 text cut to 26 characters (line 8)",
                       "2 notes longer than 26 characters kept to their first line (lines 5, 6)"}},
        {.what = "a slash once a line; the marks told",
         .file = "pairs_with_marks.txt",
         .options = {},
         .english = {1, ""},
         .foreign = {2, ""},
         .plural = {0, ""},
         .separator = "/",
         .headerRowLine = 0,
         .marked = {1},
         .plurals = PluralRule::asTheyStand,
         .words = {{"adres (m)", "address", ""},
                   {"administracja (f)", "administration", ""},
                   {"biuro (n)", "office", ""},
                   {"drzwi (pl)", "door", ""},
                   {"gazeta (f)", "newspaper", ""},
                   {"kot (m)", "cat", ""}},
         .summaries = {}},
        {.what = "the marks stripped",
         .file = "pairs_with_marks.txt",
         .options = stripped,
         .english = {1, ""},
         .foreign = {2, ""},
         .plural = {0, ""},
         .separator = "/",
         .headerRowLine = 0,
         .marked = {1},
         .plurals = PluralRule::asTheyStand,
         .words = {{"adres", "address", ""},
                   {"administracja", "administration", ""},
                   {"biuro", "office", ""},
                   {"drzwi", "door", ""},
                   {"gazeta", "newspaper", ""},
                   {"kot", "cat", ""}},
         .summaries = {}},
        {.what = "plurals made from their endings",
         .file = "german_plurals.tsv",
         .options = {},
         .english = {3, "Englisch"},
         .foreign = {1, "Substantiv"},
         .plural = {2, "Plural"},
         .separator = "\t",
         .headerRowLine = 1,
         .marked = {},
         .plurals = PluralRule::fromEndings,
         .words = {{"address", "Adresse", "Adressen"},
                   {"tree", "Baum", "B\u00E4ume"},
                   {"doctor", "Arzt", "\u00C4rzte"},
                   {"room", "Zimmer", "Zimmer"},
                   {"teacher (f)", "Lehrerin", "Lehrerinnen"},
                   {"milk", "Milch", ""},
                   {"car", "Auto", "Autos"}},
         .summaries = {}},
        {.what = "plural endings kept as they stand",
         .file = "german_plurals.tsv",
         .options = asTheyStand,
         .english = {3, "Englisch"},
         .foreign = {1, "Substantiv"},
         .plural = {2, "Plural"},
         .separator = "\t",
         .headerRowLine = 1,
         .marked = {},
         .plurals = PluralRule::endingsKept,
         .words = {{"address", "Adresse", "-n"},
                   {"tree", "Baum", "\u00A8-e"},
                   {"doctor", "Arzt", "\u00A8-e"},
                   {"room", "Zimmer", "-"},
                   {"teacher (f)", "Lehrerin", "-nen"},
                   {"milk", "Milch", "(S.g.)"},
                   {"car", "Auto", "-s"}},
         .summaries = {}},
        {.what = "nouns as dictionaries write them: the foreign word and its plural",
         .file = "german_nouns.tsv",
         .options = {},
         .english = {2, ""},
         .foreign = {1, ""},
         .plural = {0, ""},
         .separator = "\t",
         .headerRowLine = 0,
         .marked = {},
         .plurals = PluralRule::fromNouns,
         .words = {{"man", "der Mann", "die M\u00E4nner"},
                   {"life", "das Leben", "die Leben"},
                   {"woman", "die Frau", "die Frauen"},
                   {"tree", "der Baum", "die B\u00E4ume"},
                   {"father", "der Vater", "die V\u00E4ter"}},
         .summaries = {}},
        {.what = "cloze notes taken with --columns, each gap filled",
         .file = "cloze_notes.txt",
         .options = reversed,
         .english = {2, ""},
         .foreign = {1, ""},
         .plural = {0, ""},
         .separator = "\t",
         .headerRowLine = 0,
         .marked = {},
         .plurals = PluralRule::asTheyStand,
         .words = {{"The nurse helps.", "Die Krankenpflegerin hilft", ""},
                   {"I am hungry.", "Ich habe Hunger.", ""},
                   {"That is my house.", "Das ist mein Haus.", ""}},
         .summaries = {"1 text cut to 26 characters (line 1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DeckReading read = readDeck(deckFixture(c.file), c.options);
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(read.layout.english, c.english);
        EXPECT_EQ(read.layout.foreign, c.foreign);
        EXPECT_EQ(read.layout.plural, c.plural);
        EXPECT_EQ(read.layout.separator, c.separator);
        EXPECT_EQ(read.layout.headerRowLine, c.headerRowLine);
        // Compared as a list of column numbers, which need not be the foreign column:
        // pairs_with_marks.txt has its marks in column 1, which the guess takes as English.
        EXPECT_EQ(read.layout.markedColumns, c.marked);
        EXPECT_EQ(read.layout.pluralRule, c.plurals);
        EXPECT_EQ(wordsOf(read), c.words);
        EXPECT_EQ(summariesOf(read), c.summaries);
    }
}

// What cannot be a word list is refused with the reason and the way on.
TEST(ReadDeck, RefusesWhatCannotBeAWordListAndSaysWhatWould) {
    // Each message ends with a --columns value that would work, English first. In the second case
    // column 1 holds codes, so the words in column 2 are offered as English and the codes as
    // foreign: 2,1. In the third the deck names its columns, so the advice uses the names instead
    // of numbers.
    const struct {
        const char* what;
        std::string text;
        std::string error;
    } cases[] = {
        {"cloze notes", deckFixture("cloze_notes.txt"),
         "cloze notes are sentences with gaps, not word pairs; --columns E,F takes them, each "
         "gap filled with its answer"},
        {"codes beside the only column of words", "A20001,Hund\nA20002,Katze\nA20003,Haus\n",
         "no column is left for the foreign words: column 1 holds numbers or codes, column 2 "
         "holds words; --columns 2,1 takes them"},
        {"a foreign language named and no English", "Wort;Spanisch\nHund;perro\nKatze;gato\n",
         "the names give a foreign language (column 2, \"Spanisch\", Spanish) and no column is "
         "English; --columns Wort,Spanisch takes column 1 as English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DeckReading read = readDeck(c.text);
        EXPECT_EQ(read.error, c.error);
        // A refusal must not leave words behind that a caller might import in spite of the error.
        EXPECT_TRUE(read.words.empty());
    }
}

// A word the same in all three forms as an earlier one is left out before it is counted, so
// that --words numbers the words a whole import writes; and a part tells only its own changes.
TEST(ReadDeck, LeavesOutRepeatsAndAPartTellsItsOwnChanges) {
    std::string deck;
    for (int n = 1; n <= 12; ++n) {
        deck += "w" + std::to_string(n) + "\tf" + std::to_string(n) + "\n";
        if (n % 3 == 0) {
            deck += "w" + std::to_string(n) + "\tf" + std::to_string(n) + "\n";  // an example row
            deck += "w" + std::to_string(n) + "\n";                              // too short
        }
    }
    const DeckReading all = readDeck(deck);
    EXPECT_EQ(all.wordCount, 12u);
    // Grouped by kind in a fixed order: the short rows come first here although a repeat is the
    // first thing dropped in the file. Each group has four lines and shows three.
    EXPECT_EQ(summariesOf(all),
              (std::vector<std::string>{
                  "4 words left out: their rows have fewer than the deck's 2 fields (lines 5, 10, "
                  "15, ...)",
                  "4 words left out: the same as earlier ones (lines 4, 9, 14, ...)"}));
    const DeckReading part = readDeck(deck, {}, {4, 6, true, true});
    EXPECT_EQ(part.wordCount, 12u);
    EXPECT_EQ(wordsOf(part),
              (std::vector<Word>{{"w4", "f4", ""}, {"w5", "f5", ""}, {"w6", "f6", ""}}));
    EXPECT_EQ(changesOf(part),
              (std::vector<std::string>{"9: word left out: the same as an earlier one",
                                        "10: word left out: its row has 1 field, the deck's 2"}));
    // The groups follow the part as well, with counts of 1 instead of 4, unlike a window without
    // the fourth field, whose groups cover the whole deck.
    EXPECT_EQ(summariesOf(part),
              (std::vector<std::string>{
                  "1 word left out: its row has fewer than the deck's 2 fields (line 10)",
                  "1 word left out: the same as an earlier one (line 9)"}));
}

// One deck, or one parent deck with its subdecks, titles the lists; decks apart do not.
TEST(ReadDeck, TitlesByTheDecksCommonParent) {
    const struct {
        // The deck name of each of the three rows. In the fourth case "Polish Town" starts with
        // the same letters as "Polish::Food" but is no subdeck of "Polish", so the names must be
        // compared part by part between the "::" and not as plain text.
        const char* decks[3];
        std::string title;
        TitleSource source;
        // Tells a missing title apart: the rows do name decks, but these have no parent in common.
        bool apart;
    } cases[] = {
        {{"Polish", "Polish", "Polish"}, "Polish", TitleSource::deckColumn, false},
        {{"Polish::Food", "Polish::Town", "Polish"}, "Polish", TitleSource::deckColumn, false},
        {{"Polish::Food::Fruit", "Polish::Food", "Polish::Food::Veg"},
         "Polish::Food",
         TitleSource::deckColumn,
         false},
        {{"Polish::Food", "Polish Town", "Polish::Food"}, "", TitleSource::none, true},
        {{"Polnisch::Essen", "Stadt", "Stadt"}, "", TitleSource::none, true},
    };
    for (const auto& c : cases) {
        // The middle name differs from case to case, so it is enough to identify the one that
        // failed.
        SCOPED_TRACE(c.decks[1]);
        // The header gives both the separator and the deck column, so column 3 is read as deck
        // names and cannot be mistaken for plurals.
        std::string deck = "#separator:tab\n#deck column:3\n";
        for (int i = 0; i < 3; ++i) {
            deck += "e" + std::to_string(i) + "\tf" + std::to_string(i) + "\t" + c.decks[i] + "\n";
        }
        const DeckReading read = readDeck(deck);
        EXPECT_EQ(read.title, c.title);
        EXPECT_EQ(read.titleSource, c.source);
        EXPECT_EQ(read.decksApart, c.apart);
    }
    // Parts are compared whole: "B" and "BC" differ, which leaves "A". A deck that is itself the
    // parent of the other is the answer, as "A::B" is for "A::B::C". With no first part in common,
    // as for "AB" and "A", the result is empty.
    EXPECT_EQ(commonParentDeck("A::B", "A::BC"), "A");
    EXPECT_EQ(commonParentDeck("A::B", "A::B::C"), "A::B");
    EXPECT_EQ(commonParentDeck("AB", "A"), "");
}

// Rows that end at a character of their own, as a flashcard site lets its users choose.
TEST(ReadDeck, ReadsRowsEndedByTheRecordSeparator) {
    // With a record separator set, a line break no longer ends a row: it is a break within a text
    // and becomes a space, so "chat" and "noir" form one foreign text. The "|" at the very end
    // closes the last row and does not open an empty fourth one.
    DeckOptions options;
    options.separator = ';';
    options.recordSeparator = '|';
    const DeckReading read = readDeck("dog;chien|cat;chat\nnoir|horse;cheval|", options);
    EXPECT_EQ(wordsOf(read),
              (std::vector<Word>{
                  {"dog", "chien", ""}, {"cat", "chat noir", ""}, {"horse", "cheval", ""}}));
}
