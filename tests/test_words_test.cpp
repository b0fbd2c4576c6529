#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "activities/test_words.h"
#include "console/colours.h"
#include "support/headless.h"
#include "support/word_lists.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

constexpr int kPageSize = 21;  // words a page of Test holds on a 25-row screen
constexpr int kFirstColumnRow = 4;
constexpr int kForeignLeft = 28;
constexpr int kPluralLeft = 55;

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// The typed lines, two per word (foreign, plural), with a key at each page break.
KeyScript answering(const std::vector<std::string>& answers) {
    KeyScript script;
    for (std::size_t k = 0; k < answers.size(); ++k) {
        const std::size_t word = k / 2;
        if (k % 2 == 0 && word != 0 && word % kPageSize == 0) {
            script.key(' ');
        }
        script.line(answers[k]);
    }
    return script;
}

// The right answers to words 1..`count` of a numbered list.
std::vector<std::string> rightAnswers(int count) {
    std::vector<std::string> answers;
    for (int n = 1; n <= count; ++n) {
        answers.push_back(numberedWord(n).foreign);
        answers.push_back(numberedWord(n).plural);
    }
    return answers;
}

// Row `row` of the columns holds word `n` with both answers marked right.
void expectMarkedRight(int n, int row) {
    const int screenRow = kFirstColumnRow + row - 1;
    EXPECT_EQ(rowAt(screenRow), padded(numberedWord(n).english, 27) +
                                    padded(numberedWord(n).foreign, 27) + numberedWord(n).plural)
        << "word " << n << dump();
    EXPECT_TRUE(colourAt(1, screenRow, 2, kGreen));
    EXPECT_TRUE(colourAt(kForeignLeft, screenRow, 2, kLightBlue));
    EXPECT_TRUE(colourAt(kPluralLeft, screenRow, 2, kMagenta));
}

// LC_NUMERIC set, for one test, to a locale that writes a decimal comma, as the terminal
// program's setlocale takes on from a user's environment. When the system has none installed,
// the one the build made with localedef (LEXBRIO_TEST_LOCALES) serves.
class DecimalCommaLocale {
  public:
    DecimalCommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"}) {
            if (use(name)) {
                return;
            }
        }
        ::setenv("LOCPATH", LEXBRIO_TEST_LOCALES, 1);
        use("de_DE.UTF-8");
    }
    ~DecimalCommaLocale() {
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
    }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool active() const { return active_; }

  private:
    bool use(const char* name) {
        active_ = std::setlocale(LC_NUMERIC, name) != nullptr &&
                  std::string(std::localeconv()->decimal_point) == ",";
        return active_;
    }

    bool active_ = false;
};

}  // namespace

// The score line for every row of the float format's examples, and for a list without words;
// also under a locale whose decimal point is a comma.
class TestScore : public ::testing::TestWithParam<bool> {};

TEST_P(TestScore, ScoreLineWritesScoreAndPercentageInTheShortFloatFormat) {
    std::optional<DecimalCommaLocale> comma;
    if (GetParam()) {
        comma.emplace();
        if (!comma->active()) {
            GTEST_SKIP() << "no locale with a decimal comma can be had here";
        }
    }
    const struct {
        int words;
        int wrong;
        const char* line;
    } cases[] = {
        {3, 0, "You got 3 out of 3, which is 100%."},
        {3, 1, "You got 2.5 out of 3, which is 83.333336%."},
        {3, 2, "You got 2 out of 3, which is 66.666664%."},
        {3, 6, "You got 0 out of 3, which is 0%."},
        {6, 1, "You got 5.5 out of 6, which is 91.666664%."},
        {7, 1, "You got 6.5 out of 7, which is 92.85714%."},
        {11, 2, "You got 10 out of 11, which is 90.909088%."},
        {50, 1, "You got 49.5 out of 50, which is 99%."},
        {50, 99, "You got 0.5 out of 50, which is 1%."},
        {0, 0, "You got 0 out of 0, which is 0%."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.words << " words, " << c.wrong << " wrong");
        // An empty list first runs Load: a list file for its chooser to offer, and Esc.
        ScratchDirectory directory;
        directory.write("OTHER.DAT", "Other\r\n1a\r\nb\r\nc\r\n");
        WordList list = numberedList(c.words);
        std::vector<std::string> answers = rightAnswers(c.words);
        for (int k = 0; k < c.wrong; ++k) {
            answers[static_cast<std::size_t>(k)] = "wrong";
        }
        KeyScript script = c.words == 0 ? KeyScript{}.escape() : answering(answers);
        attachHeadless(script.down().key(' '));

        EXPECT_EQ(testWords(list), 0);

        EXPECT_EQ(rowAt(1), c.line) << dump();
        EXPECT_TRUE(colourAt(1, 1, static_cast<int>(std::string(c.line).size()), kLightBlue));
        EXPECT_EQ(rowAt(2), "Hit a key to return to menu.");
        EXPECT_TRUE(colourAt(1, 2, 28, kLightCyan));
        for (int row = 3; row <= 25; ++row) {
            EXPECT_EQ(rowAt(row), "") << dump();
        }
        EXPECT_EQ(screen().bellCount, 2 * c.wrong);
        EXPECT_EQ(list.loadNesting, 0);
        EXPECT_EQ(readKey(), ' ') << "the arrow that ended the score was read whole";
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, TestScore, ::testing::Bool(), [](const auto& testCase) {
    return std::string(testCase.param ? "DecimalComma" : "C");
});

enum class Prompt { foreign, plural };
enum class Outcome { right, wrong, quit };

// One word; the answer under test goes to one prompt, the other prompt is answered right.
TEST(TestComparison, ComparesCharactersInNfcWithOnlyAToZFolded) {
    const struct {
        const char* what;
        std::string stored;
        std::string answer;
        bool same;
    } cases[] = {
        {"a letter and a combining mark against the letter composed", "caf\u00E9", "cafe\u0301",
         true},
        {"the case of a-z", "Zolw", "zOLW", true},
        {"the case of other letters", "\u017C\u00F3\u0142w", "\u017B\u00D3\u0141W", false},
        {"an accent left off", "\u017C\u00F3\u0142w", "zolw", false},
        {"Greek case", "\u03C3\u03C0\u03AF\u03C4\u03B9", "\u03A3\u03A0\u038A\u03A4\u0399", false},
        {"no letter spelt out", "Stra\u00DFe", "Strasse", false},
        {"wide characters", "\u65E5\u672C", "\u65E5\u672C", true},
        {"a fullwidth letter", "A", "\uFF21", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameIgnoringCase(c.answer, c.stored), c.same) << c.what;
    }
}

TEST(TestComparison, AnswersMatchOnEqualLengthWithOnlyAToZFolded) {
    const std::string word26 = "abcdefghijklmnopqrstuvwxyz";
    const struct {
        const char* name;
        Prompt prompt;
        std::string stored;
        std::string answer;
        Outcome outcome;
    } cases[] = {
        {"same text", Prompt::foreign, "Haus", "Haus", Outcome::right},
        {"case of a-z", Prompt::foreign, "Haus", "hAUS", Outcome::right},
        {"case of a-z, plural", Prompt::plural, "Hauser", "HAUSER", Outcome::right},
        {"space before", Prompt::foreign, "Haus", " Haus", Outcome::wrong},
        {"space after", Prompt::plural, "Hauser", "Hauser ", Outcome::wrong},
        {"shorter", Prompt::foreign, "Haus", "Hau", Outcome::wrong},
        {"accent, equal code", Prompt::foreign, "\x82t\x82", "\x82t\x82", Outcome::right},
        {"accent, other case", Prompt::foreign, "\x82t\x82", "\x90t\x82", Outcome::wrong},
        {"accent, unaccented", Prompt::plural, "\x82t\x82s", "etes", Outcome::wrong},
        {"first 26 of a longer answer", Prompt::foreign, word26, word26 + "xyz", Outcome::right},
        {"longer answer, shorter text", Prompt::plural, "abc", "abc" + word26, Outcome::wrong},
        {"empty against empty", Prompt::plural, "", "", Outcome::right},
        {"empty against text", Prompt::plural, "Hauser", "", Outcome::wrong},
        {"empty foreign answer", Prompt::foreign, "Haus", "", Outcome::wrong},
        {"quit at foreign", Prompt::foreign, "Haus", "quit", Outcome::quit},
        {"QUIT at foreign", Prompt::foreign, "Haus", "QUIT", Outcome::quit},
        {"Quit at foreign", Prompt::foreign, "Haus", "Quit", Outcome::quit},
        {"quit at plural", Prompt::plural, "Hauser", "quit", Outcome::quit},
        {"QUIT at plural", Prompt::plural, "Hauser", "QUIT", Outcome::quit},
        {"qUIt at plural", Prompt::plural, "Hauser", "qUIt", Outcome::quit},
        {"quit with a space", Prompt::foreign, "Haus", "quit ", Outcome::wrong},
        {"stored quit", Prompt::foreign, "quit", "quit", Outcome::right},
        {"stored QUIT answered quit", Prompt::plural, "QUIT", "quit", Outcome::right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WordList list;
        const bool foreign = c.prompt == Prompt::foreign;
        addWord(list, {"house", foreign ? c.stored : "Haus", foreign ? "Hauser" : c.stored});
        KeyScript script;
        script.line(foreign ? c.answer : "Haus");
        if (!(foreign && c.outcome == Outcome::quit)) {
            script.line(foreign ? "Hauser" : c.answer);
        }
        if (c.outcome != Outcome::quit) {
            script.key(' ');
        }
        // A quit that did not end the test would run out of keys and throw.
        attachHeadless(script);

        EXPECT_EQ(testWords(list), 0);

        switch (c.outcome) {
            case Outcome::right:
                EXPECT_EQ(rowAt(1), "You got 1 out of 1, which is 100%.");
                EXPECT_EQ(screen().bellCount, 0);
                break;
            case Outcome::wrong:
                EXPECT_EQ(rowAt(1), "You got 0.5 out of 1, which is 50%.");
                EXPECT_EQ(screen().bellCount, 2);
                break;
            case Outcome::quit:
                EXPECT_EQ(rowAt(4).substr(0, 5), "house") << "no score screen" << dump();
                EXPECT_EQ(headless().script.keys.size(), 0U);
                break;
        }
    }
}

// Word 1: foreign right, plural wrong. Word 2: foreign wrong, plural right. Word 3: quit.
TEST(TestMarks, EachAnswerIsMarkedOnItsWordsRowAndInTheCorner) {
    WordList list;
    addWord(list, {"dog", "Hund", "Hunde"});
    addWord(list, {"cat", "Katze", "Katzen"});
    addWord(list, {"cow", "Kuh", "Kuehe"});
    attachHeadless(answering({"hund", "Hundes", "Katz", "KATZEN", "Quit"}));

    EXPECT_EQ(testWords(list), 0);

    EXPECT_EQ(rowAt(4), padded("dog", 27) + padded("Hund", 27) + "Hunde") << dump();
    EXPECT_TRUE(colourAt(1, 4, 3, kGreen));
    EXPECT_TRUE(colourAt(kForeignLeft, 4, 4, kLightBlue));
    EXPECT_TRUE(colourAt(kPluralLeft, 4, 5, kRed));
    EXPECT_EQ(rowAt(5), padded("cat", 27) + padded("Katze", 27) + "Katzen");
    EXPECT_TRUE(colourAt(kForeignLeft, 5, 5, kRed));
    EXPECT_TRUE(colourAt(kPluralLeft, 5, 6, kMagenta));
    // The third word's prompt in the column's colour, the typed answer after it.
    EXPECT_EQ(rowAt(6), padded("cow", 27) + "3.Quit");
    EXPECT_TRUE(colourAt(kForeignLeft, 6, 2, kLightBlue));
    // The latest verdict, right after a wrong one, covers "Incorrect!" completely.
    EXPECT_EQ(textAt(1, 1, 10), "Correct!  ");
    EXPECT_TRUE(colourAt(1, 1, 10, kGreen));
    EXPECT_EQ(screen().bellCount, 4);
    EXPECT_EQ(foreignColumn.foreground(), kBlue);
    EXPECT_EQ(mainWindow.foreground(), kGreen);
}

// Answers typed in other scripts, wide characters and a combining mark too, are taken and
// marked right, each form at its column.
TEST(TestMarks, AnswersInOtherScriptsAreTypedAndMarkedAtTheirColumns) {
    WordList list;
    addWord(list, {"turtle", "\u017C\u00F3\u0142w", "\u017C\u00F3\u0142wie"});
    addWord(list, {"Japan", "\u65E5\u672C", "\u65E5\u672C\u56FD"});
    addWord(list, {"coffee", "caf\u00E9", "caf\u00E9s"});
    attachHeadless(KeyScript()
                       .characters("\u017C\u00F3\u0142w")
                       .enter()
                       .characters("\u017C\u00F3\u0142wie")
                       .enter()
                       .characters("\u65E5\u672C")
                       .enter()
                       .characters("\u65E5\u672C\u56FD")
                       .enter()
                       .characters("cafe\u0301")
                       .enter()
                       .line("quit"));

    EXPECT_EQ(testWords(list), 0);

    const std::string rows[][3] = {{"turtle", "\u017C\u00F3\u0142w", "\u017C\u00F3\u0142wie"},
                                   {"Japan", "\u65E5\u672C", "\u65E5\u672C\u56FD"}};
    for (int i = 0; i < 2; ++i) {
        const int row = 4 + i;
        EXPECT_EQ(screen().utf8Text(1, row, 27), padded(rows[i][0], 27)) << dump();
        EXPECT_EQ(screen().utf8Text(kForeignLeft, row, 27).find(rows[i][1]), 0U) << dump();
        EXPECT_EQ(screen().utf8Text(kPluralLeft, row, 26).find(rows[i][2]), 0U) << dump();
        EXPECT_TRUE(colourAt(kForeignLeft, row, 4, kLightBlue));
        EXPECT_TRUE(colourAt(kPluralLeft, row, 6, kMagenta));
    }
    EXPECT_EQ(screen().utf8Text(kForeignLeft, 6, 4), "caf\u00E9")
        << "the typed e and mark, composed";
    EXPECT_TRUE(colourAt(kForeignLeft, 6, 4, kLightBlue));
    EXPECT_EQ(screen().bellCount, 0);
}

TEST(TestMarks, WrongAnswerRingsTwiceAndARightOneNever) {
    WordList list;
    addWord(list, {"dog", "Hund", "Hunde"});
    addWord(list, {"cat", "Katze", "Katzen"});
    const struct {
        std::vector<std::string> answers;
        long bells;
        const char* corner;
        int colour;
    } cases[] = {
        {{"Hund"}, 0, "Correct!  ", kGreen},
        {{"Hunt"}, 2, "Incorrect!", kRed},
        {{"Hund", "Hunde", "Katze"}, 0, "Correct!  ", kGreen},
        {{"Hund", "Hunde", "Kater"}, 2, "Incorrect!", kRed},
        {{"Hunt", "Hunde"}, 2, "Correct!  ", kGreen},
        {{"Hunt", "x", "Kater"}, 6, "Incorrect!", kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.answers.size() << " answers, " << c.bells << " bells");
        attachHeadless(answering(c.answers));
        // The script runs out at the next prompt: the screen shows the marks so far.
        EXPECT_THROW(testWords(list), InputEnded);
        EXPECT_EQ(screen().bellCount, c.bells);
        EXPECT_EQ(textAt(1, 1, 10), c.corner) << dump();
        EXPECT_TRUE(colourAt(1, 1, 10, c.colour));
    }
}

// Quit at the plural prompt: the foreign answer stays marked, no score and no key wait.
TEST(TestMarks, QuitAtThePluralPromptAfterTheForeignFormWasMarked) {
    WordList list;
    addWord(list, {"dog", "Hund", "Hunde"});
    addWord(list, {"cat", "Katze", "Katzen"});
    attachHeadless(answering({"Hunt", "QUIT"}));

    EXPECT_EQ(testWords(list), 0);

    EXPECT_EQ(rowAt(4), padded("dog", 27) + padded("Hund", 27) + "1.QUIT") << dump();
    EXPECT_TRUE(colourAt(kForeignLeft, 4, 4, kRed));
    EXPECT_TRUE(colourAt(kPluralLeft, 4, 2, kMagenta));
    EXPECT_EQ(textAt(1, 1, 10), "Incorrect!");
    EXPECT_EQ(rowAt(5), "");
    EXPECT_EQ(screen().bellCount, 2);
    EXPECT_EQ(pluralColumn.foreground(), kBlue);
    EXPECT_EQ(mainWindow.foreground(), kLightCyan);
}

// A full page of 21 words, quitting at the last plural prompt, leaves the whole page in view.
TEST(TestPaging, TwentyOneWordsStandOnRowsOneToTwentyOne) {
    WordList list = numberedList(21);
    std::vector<std::string> answers = rightAnswers(21);
    answers.back() = "quit";
    attachHeadless(answering(answers));

    EXPECT_EQ(testWords(list), 0);

    for (int n = 1; n <= 20; ++n) {
        expectMarkedRight(n, n);
    }
    EXPECT_EQ(rowAt(24), padded(numberedWord(21).english, 27) +
                             padded(numberedWord(21).foreign, 27) + "21.quit");
    EXPECT_EQ(rowAt(25), "");
    EXPECT_EQ(textAt(37, 1, 7), "Numbers") << dump();
    EXPECT_EQ(rowAt(3), padded("English", 27) + padded("Foreign", 27) + "Plural");
}

// Fifty words: pages of 21, 21 and 8, each word with its number on its own row.
TEST(TestPaging, FiftyWordsPageWithEveryWordOnItsOwnRow) {
    const struct {
        int first;
        int last;
        bool atPause;
    } pages[] = {{1, 21, true}, {22, 42, true}, {43, 50, false}};
    for (const auto& page : pages) {
        SCOPED_TRACE(::testing::Message() << "page from word " << page.first);
        WordList list = numberedList(50);
        std::vector<std::string> answers = rightAnswers(page.last);
        if (!page.atPause) {
            answers.back() = "quit";  // ends with the last page still on the screen
        }
        attachHeadless(answering(answers));

        if (page.atPause) {
            EXPECT_THROW(testWords(list), InputEnded);
            EXPECT_EQ(rowAt(2), "Next page. Hit a key");
            EXPECT_TRUE(colourAt(1, 2, 20, kRed));
        } else {
            EXPECT_EQ(testWords(list), 0);
            EXPECT_EQ(rowAt(2), "");
        }

        const int lastMarked = page.atPause ? page.last : page.last - 1;
        for (int n = page.first; n <= lastMarked; ++n) {
            expectMarkedRight(n, n - page.first + 1);
        }
        if (!page.atPause) {
            EXPECT_EQ(rowAt(kFirstColumnRow + page.last - page.first),
                      padded(numberedWord(50).english, 27) + padded(numberedWord(50).foreign, 27) +
                          "50.quit");
        }
        for (int row = page.last - page.first + 2; row <= 22; ++row) {
            EXPECT_EQ(rowAt(kFirstColumnRow + row - 1), "") << "row " << row << dump();
        }
        EXPECT_EQ(textAt(37, 1, 7), "Numbers");
        // Not in the red of the page break message.
        EXPECT_TRUE(colourAt(37, 1, 7, kLightCyan));
    }
}

// The key that ends the page break is used up whole: an arrow or function key leaves no scan
// code behind to be typed into the next answer.
TEST(TestPaging, AnyKeyAtThePageBreakLeavesTheNextAnswerAlone) {
    const struct {
        const char* name;
        KeyScript key;
    } keys[] = {
        {"space", KeyScript().key(' ')},
        {"down arrow", KeyScript().down()},
        {"F1", KeyScript().extended(scan::kF1)},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        WordList list = numberedList(22);
        KeyScript script;
        for (const std::string& answer : rightAnswers(21)) {
            script.line(answer);
        }
        script.keys.insert(script.keys.end(), k.key.keys.begin(), k.key.keys.end());
        script.line(numberedWord(22).foreign).line(numberedWord(22).plural).key(' ');
        attachHeadless(script);

        EXPECT_EQ(testWords(list), 0);

        EXPECT_EQ(rowAt(1), "You got 22 out of 22, which is 100%.") << dump();
        EXPECT_EQ(screen().bellCount, 0);
    }
}

// A 26-character plural fills the Plural column: the next word's prompts stay on its row.
TEST(TestPaging, PluralFillingItsColumnKeepsTheNextWordOnItsRow) {
    const std::string wide(26, 'w');
    WordList list;
    addWord(list, {"one", "un", wide});
    addWord(list, {"two", "deux", wide});
    addWord(list, {"three", "trois", "trois"});
    attachHeadless(answering({"un", wide, "deux", "x", "trois", "quit"}));

    EXPECT_EQ(testWords(list), 0);

    EXPECT_EQ(rowAt(4), padded("one", 27) + padded("un", 27) + wide) << dump();
    EXPECT_EQ(rowAt(5), padded("two", 27) + padded("deux", 27) + wide);
    EXPECT_TRUE(colourAt(kPluralLeft, 5, 26, kRed));
    EXPECT_EQ(rowAt(6), padded("three", 27) + padded("trois", 27) + "3.quit");
}

// The line input's echo is not held to its column. A long answer that runs on to the rows
// below leaves nothing there once marked, and one that makes Enter scroll the whole screen
// from its last row gets the page drawn again in place.
TEST(TestPaging, LongAnswersLeaveThePageInPlace) {
    const std::string runsOn(60, 'x');  // from column 30, nine characters reach the next row
    WordList list;
    addWord(list, {"one", "un", "uns"});
    addWord(list, {"two", "deux", "deux"});
    attachHeadless(answering({runsOn, std::string(30, 'y'), "quit"}));

    EXPECT_EQ(testWords(list), 0);

    EXPECT_EQ(rowAt(4), padded("one", 27) + padded("un", 27) + "uns") << dump();
    EXPECT_TRUE(colourAt(kForeignLeft, 4, 2, kRed));
    EXPECT_TRUE(colourAt(kPluralLeft, 4, 3, kRed));
    EXPECT_EQ(rowAt(5), padded("two", 27) + "2.quit");
    EXPECT_EQ(rowAt(6), "");
}

TEST(TestPaging, ALongAnswerOnThePagesLastRowKeepsThePageInPlace) {
    // "21." leaves 23 columns of the Plural column, so a right plural of 26 runs on to the
    // screen's last row, where Enter scrolls the whole screen; so does a foreign answer of 55.
    const std::string wide(26, 'w');
    struct Case {
        const char* name;
        bool longForeign;
    };
    for (const Case c : {Case{"a full plural", false}, Case{"a long wrong foreign answer", true}}) {
        WordList list = numberedList(kPageSize + 1);
        setText(list.entries[kPageSize - 1].plural, wide.c_str(), kMaxTextLength);
        std::vector<std::string> answers = rightAnswers(kPageSize);
        answers[5] = "wrong";  // word 3's plural: its red mark must survive a redraw
        answers[2 * kPageSize - 2] =
            c.longForeign ? std::string(55, 'z') : numberedWord(kPageSize).foreign;
        answers.back() = wide;
        attachHeadless(answering(answers));

        EXPECT_THROW(testWords(list), InputEnded) << c.name;  // the script ends at the break

        EXPECT_EQ(textAt(1, 1, 10), "Correct!  ") << c.name << dump();
        EXPECT_EQ(textAt(1, 2, 20), "Next page. Hit a key") << c.name;
        EXPECT_EQ(rowAt(3), padded("English", 27) + padded("Foreign", 27) + "Plural") << c.name;
        for (int n = 1; n < kPageSize; ++n) {
            if (n != 3) {
                expectMarkedRight(n, n);
            }
        }
        EXPECT_EQ(rowAt(6), padded(numberedWord(3).english, 27) +
                                padded(numberedWord(3).foreign, 27) + numberedWord(3).plural);
        EXPECT_TRUE(colourAt(kPluralLeft, 6, 2, kRed)) << c.name;
        const int lastRow = kFirstColumnRow + kPageSize - 1;
        EXPECT_EQ(rowAt(lastRow), padded(numberedWord(kPageSize).english, 27) +
                                      padded(numberedWord(kPageSize).foreign, 27) + wide)
            << c.name;
        EXPECT_TRUE(colourAt(kForeignLeft, lastRow, 3, c.longForeign ? kRed : kLightBlue))
            << c.name;
        EXPECT_TRUE(colourAt(kPluralLeft, lastRow, 26, kMagenta)) << c.name;
        EXPECT_EQ(rowAt(25), "") << c.name;
    }
}
