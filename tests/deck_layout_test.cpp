// How a deck's layout is found: the separator, the header row and the columns of the three
// forms, and the user's choices where the file leaves them open.
#include "decks/deck_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace lexbrio;

namespace {

// A separator has to split the rows evenly. In "1|art|der, die" the pipe gives three fields on
// both rows, the comma splits just the first. The notes forms need their blanks, so the hyphens in
// "arc-en-ciel" don't count, and a slash is considered after commas: "dog,chien/chienne" is split
// at the comma.
TEST(DeckLayout, FindsTheSeparatorAsASpreadsheetDoes) {
    const struct {
        const char* what;
        std::string text;
        // A string and not a character, because the notes forms " - " and " = " are three
        // characters long.
        std::string separator;
        SeparatorSource source;
    } cases[] = {
        {"tabs", "dog\tchien, le\ncat\tchat, le\n", "\t", SeparatorSource::detected},
        {"pipes before commas", "1|art|der, die\n2|noun|Hund\n", "|", SeparatorSource::detected},
        {"semicolons", "dog;chien\ncat;chat\n", ";", SeparatorSource::detected},
        {"commas, quotes respected", "\"chien, le\",dog\nchat,cat\n", ",",
         SeparatorSource::detected},
        {"blank lines and header lines do not count", "#deck:D\n\ndog,chien\n\ncat,chat\n", ",",
         SeparatorSource::detected},
        {"a notes program's dash", "chien - dog\narc-en-ciel - rainbow\n", " - ",
         SeparatorSource::notesProgram},
        {"a notes program's equals sign", "chien = dog\nchat = cat\n", " = ",
         SeparatorSource::notesProgram},
        {"a notes program before commas in the texts", "Hund, der - dog\nKatze, die - cat\n", " - ",
         SeparatorSource::notesProgram},
        {"two dashes on a line are no notes list, and nothing splits", "a - b - c\nd - e\n", "\t",
         SeparatorSource::none},
        {"rows of different lengths: the one that splits most", "a,b\nc\nd,e,f\n", ",",
         SeparatorSource::likeliest},
        {"the header's separator", "#separator:Semicolon\na,b;c\n", ";", SeparatorSource::header},
        {"a slash once a line", "adres (m)/address\nbiuro (n)/office\n", "/",
         SeparatorSource::notesProgram},
        {"commas before a slash", "dog,chien/chienne\ncat,chat/chatte\n", ",",
         SeparatorSource::detected},
        {"one text a line: none", "dog\ncat\n", "\t", SeparatorSource::none},
        {"the header's own character", "#separator:/\na/b\n", "/", SeparatorSource::header},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DeckLayout layout = readDeckLayout(c.text, {});
        // Finding no separator is not an error: such a file is read as one column.
        EXPECT_EQ(layout.error, "");
        EXPECT_EQ(layout.separator, c.separator);
        EXPECT_EQ(layout.separatorSource, c.source);
    }
}

TEST(DeckLayout, TheSeparatorOptionWinsAndTheHeadersOwnIsKept) {
    DeckOptions options;
    options.separator = ',';
    // The option and the header disagree on purpose. Split at the comma the row is "a" and "b\tc";
    // split at the tab it would be "a,b" and "c".
    const DeckLayout layout = readDeckLayout("#separator:tab\na,b\tc\n", options);
    EXPECT_EQ(layout.separator, ",");
    EXPECT_EQ(layout.separatorSource, SeparatorSource::option);
    // The header's own choice is reported beside the one in use, so a caller can still see that
    // they differ.
    EXPECT_EQ(layout.headerSeparator, '\t');
    const std::vector<DelimitedRecord> rows = deckRows(layout);
    // Fatal, because rows[0] is read next. The single row also shows that the # line is not
    // counted as data.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b\tc"}));
}

// On `automatic` a known name such as "English" or "my_word" makes the first row a header, unless
// another field looks like content: "le chien!" or the number 1 rules it out. Where #columns: has
// already given the names, a first row repeating them is data. `present` and `absent` overrule all
// this.
TEST(DeckLayout, TakesAFirstRowOfNamesForAHeaderRow) {
    const struct {
        std::string text;
        HeaderRow option;
        int headerRowLine;
    } cases[] = {
        {"English,French\ndog,chien\n", HeaderRow::automatic, 1},
        {"word,examples,word_audio\nHund,Der Hund.,[sound:a.mp3]\n", HeaderRow::automatic, 1},
        {"my_word,other\na,b\n", HeaderRow::automatic, 1},
        {"Front\tBack\t\ndog\tchien\t\n", HeaderRow::automatic, 1},
        {"\n\nGerman - English\nHund - dog\n", HeaderRow::automatic, 3},
        {"chien,dog,chiens\nchat,cat,chats\n", HeaderRow::automatic, 0},
        {"dog food,Hundefutter\ncat,Katze\n", HeaderRow::automatic, 0},
        {"English,le chien!\na,b\n", HeaderRow::automatic, 0},
        {"1,word\n2,words\n", HeaderRow::automatic, 0},
        {"#columns:English,French\nEnglish,French\n", HeaderRow::automatic, 0},
        {"chien,dog\nchat,cat\n", HeaderRow::present, 1},
        {"English,French\ndog,chien\n", HeaderRow::absent, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DeckOptions options;
        options.headerRow = c.option;
        const DeckLayout layout = readDeckLayout(c.text, options);
        EXPECT_EQ(layout.headerRowLine, c.headerRowLine);
        if (c.headerRowLine > 0) {
            const std::vector<DelimitedRecord> rows = deckRows(layout);
            // Rows carry their line in the file, so the header is looked for by line and not by
            // its text, which a data row might repeat.
            EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [&](const DelimitedRecord& r) {
                return r.line == c.headerRowLine;
            })) << "the header row is no data row";
        }
    }
}

// Names decide first, and the content can rule a column out: in "English,code,word" the codes 17
// and 18 are passed over and the foreign column is 3. "pl" depends on its neighbours: beside
// word_de, word_pl_de is the plural, but word_pl with no other foreign column is a language of its
// own.
TEST(DeckLayout, ChoosesTheColumnsByTheirNames) {
    const struct {
        const char* what;
        std::string text;
        // Column numbers count from 1; 0 means that the deck has no such column.
        int english, foreign, plural;
        // True when the names did not settle both English and foreign. "Foreign,Other" names just
        // one, so English is taken as the next column and the result still counts as a guess.
        bool guessed;
    } cases[] = {
        {"Anki's meta columns are no texts",
         "#separator:tab\n#guid column:1\n#notetype column:2\n#deck column:3\n#tags column:6\n"
         "g\tBasic\tD\tdog\tchien\ttag\n",
         4, 5, 0, true},
        {"a header row: English by its translation, foreign the first word column",
         "word,examples,word_audio,word_search,word_translation,example_translation\n"
         "Hund,Der Hund.,[sound:hund.mp3],hund,dog,The dog.\n",
         5, 1, 0, false},
        {"a # line of names: language codes and a plural",
         "#frequency_rank|part_of_speech|word_de|word_pl_de|word_en|example_de\n"
         "1|art|der|die|the|Der Mann.\n",
         5, 3, 4, false},
        {"#columns:, in any letter case", "#columns:PLURAL\tforeign\tEnglish\nchiens\tchien\tdog\n",
         3, 2, 1, false},
        {"two-letter codes", "de,en\nHund,dog\n", 2, 1, 0, false},
        {"a language by its name", "Spanish;English\nperro;dog\n", 2, 1, 0, false},
        {"numbers are no words", "English,code,word\ndog,17,Hund\ncat,18,Katze\n", 1, 3, 0, false},
        {"sound is no word", "en,clip,word\ndog,[sound:a.mp3],Hund\n", 1, 3, 0, false},
        {"word_pl with no other foreign column is Polish", "word_en,word_pl\ndog,pies\n", 1, 2, 0,
         false},
        {"names that decide nothing: in order", "Front\tBack\tExtra\ndog\tchien\tnote\n", 1, 2, 0,
         true},
        {"a foreign name alone: English the next", "Foreign,Other\nchien,dog\n", 2, 1, 0, true},
        {"no names: the first three", "a\tb\tc\td\n", 1, 2, 3, true},
        {"no names, one column", "a\nb\n", 1, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DeckLayout layout = readDeckLayout(c.text, {});
        EXPECT_EQ(layout.error, "");
        EXPECT_EQ(layout.english.number, c.english);
        EXPECT_EQ(layout.foreign.number, c.foreign);
        EXPECT_EQ(layout.plural.number, c.plural);
        EXPECT_EQ(layout.columnsGuessed, c.guessed);
    }
}

TEST(DeckLayout, ALineOfNamesNamesTheColumnsAndACommentDoesNot) {
    // Both # lines here split into two parts at their file's separator, just as many as the rows
    // have columns. The number of parts alone therefore can't tell names from a remark.
    EXPECT_EQ(readDeckLayout("#word|word_en\nHund|dog\n", {}).columnNames,
              (std::vector<std::string>{"word", "word_en"}));
    EXPECT_EQ(readDeckLayout("# My list, by me\ndog,Hund\n", {}).columnNames,
              std::vector<std::string>{});
}

// The first row repeats the column names, but in a file with this header it is a word of the list.
// Taking it for a header row would lose that word when an exported list is read back.
TEST(DeckLayout, KnowsExportsOwnHeader) {
    const DeckLayout own = readDeckLayout(
        "#separator:tab\n#html:false\n#columns:English\tForeign\tPlural\n#deck:T\n"
        "English\tForeign\tPlural\n",
        {});
    EXPECT_TRUE(own.ownExport);
    EXPECT_EQ(own.headerRowLine, 0) << "a word, not a header row";
    EXPECT_EQ(own.html, false);
    EXPECT_EQ(own.deck, "T");
    // Column names alone, without the other header lines and the plural, don't make a file an own
    // export.
    EXPECT_FALSE(readDeckLayout("#columns:English\tForeign\nEnglish\tForeign\n", {}).ownExport);
}

// The order is English, foreign, plural. A ColumnRef holds either a number from 1 or a name, with
// number 0 marking a name, which is why "0,1" is refused. "-" means no plural and is accepted in
// the third place, not the first. 99999999999 is too large for a 32-bit int and is refused, not
// wrapped.
TEST(ColumnsChoice, ReadsNumbersNamesAndNoPlural) {
    const struct {
        std::string text;
        std::optional<ColumnsChoice> choice;
    } cases[] = {
        {"2,1", ColumnsChoice{{2, ""}, {1, ""}, std::nullopt}},
        {"2,1,-", ColumnsChoice{{2, ""}, {1, ""}, std::nullopt}},
        {"1, 2, 3", ColumnsChoice{{1, ""}, {2, ""}, ColumnRef{3, ""}}},
        {"word_en,word_de,word_pl_de",
         ColumnsChoice{{0, "word_en"}, {0, "word_de"}, ColumnRef{0, "word_pl_de"}}},
        {"1", std::nullopt},
        {"1,2,3,4", std::nullopt},
        {"0,1", std::nullopt},
        {"-,1", std::nullopt},
        {",2", std::nullopt},
        {"99999999999,1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(parseColumnsChoice(c.text, error), c.choice);
        // A choice and an error exclude each other: a refused text must also say why.
        EXPECT_EQ(error.empty(), c.choice.has_value()) << error;
    }
}

// Parsing a choice can't tell whether the columns exist; that is settled here, against the file.
// Two fields a row leave no column 3, and a name can be looked up only where the file has names. A
// wrong name is answered with the list of those there are.
TEST(ColumnsChoice, NamesAColumnTheFileHasOrSaysWhyNot) {
    const struct {
        std::string text;
        ColumnsChoice choice;
        std::string error;
    } cases[] = {
        {"a,b\nc,d\n",
         {{3, ""}, {1, ""}, std::nullopt},
         "there is no column 3: no row has more than 2"},
        {"a,b\nc,d\n",
         {{0, "English"}, {1, ""}, std::nullopt},
         "the columns have no names: give their numbers, from 1"},
        {"English,French\ndog,chien\n",
         {{0, "English"}, {0, "German"}, std::nullopt},
         "no column is named \"German\"; the names are: English, French"},
    };
    for (const auto& c : cases) {
        DeckOptions options;
        options.columns = c.choice;
        EXPECT_EQ(readDeckLayout(c.text, options).error, c.error);
    }
}

// Names are matched in any letter case and with blanks around them ignored, so " space " is found.
TEST(SeparatorNamed, KnowsAnkisNamesAndTheCharacters) {
    EXPECT_EQ(separatorNamed("Tab"), '\t');
    // A lone tab is the separator itself and must not be trimmed away as a blank.
    EXPECT_EQ(separatorNamed("\t"), '\t');
    EXPECT_EQ(separatorNamed("PIPE"), '|');
    EXPECT_EQ(separatorNamed(" space "), ' ');
    EXPECT_EQ(separatorNamed(";"), ';');
    // An unknown name gives nullopt; it is not cut down to its first letter.
    EXPECT_EQ(separatorNamed("Tilde"), std::nullopt);
    EXPECT_EQ(separatorName("\t"), "tab");
    // A separator without a name of its own is shown in quotes, which keeps its blanks visible.
    EXPECT_EQ(separatorName(" - "), "\" - \"");
}

}  // namespace

// Columns that hold no words are passed over wherever another holds words: numbers and codes,
// one value on every row, nothing; when all look alike, the first ones stand.
TEST(DeckLayout, PassesOverColumnsThatHoldNoWords) {
    std::string course;
    // Builds rows such as "Deutsch A1", "dog", "Hund". The first column consists of letters but
    // has the same value on all the rows, so it is passed over and the words are columns 2 and 3.
    for (const char* word :
         {"dog\tHund", "cat\tKatze", "house\tHaus", "tree\tBaum", "year\tJahr"}) {
        course += std::string("Deutsch A1\t") + word + "\n";
    }
    // Digits alone don't decide: "A20001" is a code, while "hao3" is a word with its tone. A
    // fitting name doesn't save a column either: the one called English holds 1 and 2, so English
    // moves to column 2. Where all the columns are numbers, none is better than another and the
    // first three are taken.
    const struct {
        const char* what;
        std::string text;
        // 0 again means no such column, also for one named Plural that is empty on every row.
        int english, foreign, plural;
        // An empty plural leaves this false, since English and German were still found by name.
        // Passing over the column named English makes it true.
        bool guessed;
    } cases[] = {
        {"a row id and a chapter filled in some rows",
         "A20001,1.1,dog,Hund\nA20002,,cat,Katze\nA20003,,house,Haus\n", 3, 4, 0, true},
        {"a course repeated on every row", course, 2, 3, 0, true},
        {"a plural column empty in every row", "English\tGerman\tPlural\ndog\tHund\t\n", 1, 2, 0,
         false},
        {"a column named English holding numbers", "English,Word,Other\n1,Hund,dog\n2,Katze,cat\n",
         2, 3, 0, true},
        {"pinyin's tone numbers are words", "hao3,good\nni3,you\n", 1, 2, 0, true},
        {"all alike: the first three", "1,2,3\n4,5,6\n", 1, 2, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DeckLayout layout = readDeckLayout(c.text, {});
        EXPECT_EQ(layout.error, "");
        EXPECT_EQ(layout.english.number, c.english);
        EXPECT_EQ(layout.foreign.number, c.foreign);
        EXPECT_EQ(layout.plural.number, c.plural);
        EXPECT_EQ(layout.columnsGuessed, c.guessed);
    }
}

// A first row of words over numbers, codes or longer texts names the columns, with spaces and
// punctuation in the names; a row of words over words does not.
TEST(DeckLayout, AHeaderRowOfWordsStandsOverNumbersAndSentences) {
    // With "chapt" over 1 the first row differs in kind from the rows below, so it is taken for
    // names; "dog,chien" over "cat,chat" does not differ. The literal with "schläft" is cut in two
    // after \xA4 because the f that follows is a hex digit and would be read as part of the
    // escape.
    const struct {
        const char* what;
        std::string text;
        int headerRowLine;
    } cases[] = {
        {"names over numbers",
         "chapt,sec,keywords,ger,English / US\n1,1,greeting,Hallo,hello\n2,1,travel,Zug,train\n",
         1},
        {"names over sentences",
         "Wort\tSatz\nHund\tDer Hund bellt die ganze Nacht.\nKatze\tDie Katze schl\xC3\xA4"
         "ft den ganzen Tag.\n",
         1},
        {"words over words", "dog,chien\ncat,chat\n", 0},
        {"a number first in the first row", "2 dogs,deux chiens\n3 cats,trois chats\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DeckLayout layout = readDeckLayout(c.text, {});
        EXPECT_EQ(layout.error, "");
        EXPECT_EQ(layout.headerRowLine, c.headerRowLine);
    }
    // Uses the first case again, so that one has to stay at the head of the table.
    const DeckLayout named = readDeckLayout(cases[0].text, {});
    EXPECT_EQ(named.columnNames,
              (std::vector<std::string>{"chapt", "sec", "keywords", "ger", "English / US"}));
    // chapt and sec hold numbers and keywords is not a language, so the foreign column is "ger",
    // the fourth. The name of the fifth keeps its blanks and slash and is still recognised as
    // English.
    EXPECT_EQ(named.foreign, (DeckColumn{4, "ger"}));
    EXPECT_EQ(named.english, (DeckColumn{5, "English / US"}));
}
