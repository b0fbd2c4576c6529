#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "activities/review.h"
#include "console/colours.h"
#include "support/headless.h"
#include "support/word_lists.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

constexpr int kPageSize = 22;  // rows of a column on a 25-row screen
constexpr int kFirstColumnRow = 4;

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Screen row of word `n` when it stands on `row` of the columns.
std::string expectedRow(int n) {
    return padded(numberedWord(n).english, 27) + padded(numberedWord(n).foreign, 27) +
           numberedWord(n).plural;
}

// Words `first` to `last` stand on rows 1 onwards in their colours; the rows below are blank.
void expectPage(int first, int last) {
    for (int row = 1; row <= kPageSize; ++row) {
        const int n = first + row - 1;
        const int screenRow = kFirstColumnRow + row - 1;
        if (n <= last) {
            EXPECT_EQ(rowAt(screenRow), expectedRow(n)) << "word " << n << dump();
            EXPECT_TRUE(colourAt(1, screenRow, 2, kGreen)) << "word " << n;
            EXPECT_TRUE(colourAt(28, screenRow, 2, kLightBlue)) << "word " << n;
            EXPECT_TRUE(colourAt(55, screenRow, 2, kMagenta)) << "word " << n;
        } else {
            EXPECT_EQ(rowAt(screenRow), "") << "row " << row << dump();
        }
    }
    EXPECT_EQ(textAt(37, 1, 7), "Numbers");
    EXPECT_EQ(rowAt(3), padded("English", 27) + padded("Foreign", 27) + "Plural");
}

KeyScript keys(int count) {
    KeyScript script;
    for (int k = 0; k < count; ++k) {
        script.key('x');
    }
    return script;
}

}  // namespace

struct PagingCase {
    int words;
    int pauses;
    int lastPageFirst;
};

void PrintTo(const PagingCase& c, std::ostream* out) {
    *out << c.words << " words, " << c.pauses << " pauses, last page from word " << c.lastPageFirst;
}

class ReviewPaging : public ::testing::TestWithParam<PagingCase> {};

// After the final key the last page is still shown, without the pause message.
TEST_P(ReviewPaging, PausesBetweenFullPagesAndShowsTheLastPage) {
    const PagingCase c = GetParam();
    WordList list = numberedList(c.words);
    attachHeadless(keys(c.pauses + 2));  // one key more than needed stays unread

    EXPECT_EQ(reviewWords(list), 0);

    EXPECT_EQ(headless().keysRead, c.pauses + 1);
    expectPage(c.lastPageFirst, c.words);
    EXPECT_EQ(rowAt(2), "");
    EXPECT_EQ(list.loadNesting, 0);
}

INSTANTIATE_TEST_SUITE_P(Lists, ReviewPaging,
                         ::testing::Values(PagingCase{1, 0, 1}, PagingCase{22, 0, 1},
                                           PagingCase{23, 1, 23}, PagingCase{44, 1, 23},
                                           PagingCase{45, 2, 45}, PagingCase{50, 2, 45}),
                         [](const ::testing::TestParamInfo<PagingCase>& testCase) {
                             return std::to_string(testCase.param.words) + "Words";
                         });

// The script running out at a pause leaves that pause's screen to look at.
TEST(Review, EveryWordOfAFullPageIsInViewAtItsPause) {
    const struct {
        int words;
        int keysBefore;
        int pageFirst;
    } cases[] = {{23, 0, 1}, {50, 0, 1}, {50, 1, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.words << " words, pause " << c.keysBefore + 1);
        WordList list = numberedList(c.words);
        attachHeadless(keys(c.keysBefore));

        EXPECT_THROW(reviewWords(list), InputEnded);

        expectPage(c.pageFirst, c.pageFirst + kPageSize - 1);
        EXPECT_EQ(rowAt(2), "Paused. Hit a key");
        EXPECT_TRUE(colourAt(1, 2, 17, kRed));
    }
}

TEST(Review, NextPageTitleIsInTheHeaderColourNotThePauseRed) {
    WordList list = numberedList(23);
    attachHeadless(keys(2));
    reviewWords(list);
    EXPECT_TRUE(colourAt(37, 1, 7, kLightCyan)) << dump();
}

// An arrow or PgDn gives 0 and then its scan code; each pause takes the whole key, so no page
// goes by unseen.
TEST(Review, ATwoCodeKeyEndsOnePauseOnly) {
    WordList list = numberedList(50);
    ScreenAtEachKey& watched =
        attachWatched(KeyScript{}.down().extended(scan::kPageDown).text(" "));

    EXPECT_EQ(reviewWords(list), 0);

    ASSERT_EQ(watched.screens.size(), 3u);
    EXPECT_EQ(watched.screens[0][3], expectedRow(1)) << "page 1 at its pause";
    EXPECT_EQ(watched.screens[1][3], expectedRow(23)) << "page 2 at its pause";
    EXPECT_EQ(watched.screens[2][3], expectedRow(45)) << "the last page";
    EXPECT_TRUE(headless().script.keys.empty());
}

// A typed character the PC lacks is a key like any other at a pause, and rings nothing.
TEST(Review, ACharacterThePcLacksEndsAPauseSilently) {
    WordList list = numberedList(30);
    ScreenAtEachKey& watched = attachWatched(KeyScript{}.outsideCodePage().outsideCodePage());

    EXPECT_EQ(reviewWords(list), 0);

    ASSERT_EQ(watched.screens.size(), 2u);
    EXPECT_EQ(watched.screens[1][3], expectedRow(23)) << "page 2 at the final wait";
    EXPECT_EQ(screen().bellCount, 0);
}

// A 26-character plural fills the Plural column of an 80-column screen; the next words still
// share their rows.
TEST(Review, TextsFillingTheirColumnKeepTheRowsInLine) {
    const std::string wide(26, 'w');
    WordList list;
    addWord(list, {"one", "un", wide});
    addWord(list, {"two", "deux", "deux"});
    addWord(list, {std::string(26, 'e'), std::string(26, 'f'), wide});
    addWord(list, {"four", "quatre", "quatre"});
    attachHeadless(keys(1));

    reviewWords(list);

    EXPECT_EQ(rowAt(4), padded("one", 27) + padded("un", 27) + wide);
    EXPECT_EQ(rowAt(5), padded("two", 27) + padded("deux", 27) + "deux");
    EXPECT_EQ(rowAt(6), padded(std::string(26, 'e'), 27) + padded(std::string(26, 'f'), 27) + wide);
    EXPECT_EQ(rowAt(7), padded("four", 27) + padded("quatre", 27) + "quatre");
    EXPECT_EQ(rowAt(8), "");
}

// On a page's last row as well, where filling the Plural column's last cell would otherwise
// scroll that column alone; checked at the final wait and at a pause.
TEST(Review, PluralFillingThePagesLastRowScrollsNothing) {
    const std::string wide(26, 'w');
    for (const int words : {22, 23}) {
        SCOPED_TRACE(::testing::Message() << words << " words");
        WordList list = numberedList(words);
        setText(list.entries[21].plural, wide.c_str(), kMaxTextLength);
        setText(list.entries[0].plural, wide.c_str(), kMaxTextLength);
        attachHeadless();

        EXPECT_THROW(reviewWords(list), InputEnded);

        EXPECT_EQ(rowAt(4),
                  padded(numberedWord(1).english, 27) + padded(numberedWord(1).foreign, 27) + wide)
            << dump();
        for (int n = 2; n <= 21; ++n) {
            EXPECT_EQ(rowAt(3 + n), expectedRow(n));
        }
        EXPECT_EQ(rowAt(25), padded(numberedWord(22).english, 27) +
                                 padded(numberedWord(22).foreign, 27) + wide);
        EXPECT_TRUE(colourAt(55, 25, 26, kMagenta));
    }
}

TEST(Review, FinalWaitHasTheCursorBelowTheLastPlural) {
    WordList list = numberedList(3);
    attachHeadless(keys(1));
    reviewWords(list);
    EXPECT_EQ(screen().cursorColumn, 55);
    EXPECT_EQ(screen().cursorRow, kFirstColumnRow + 3);
}

// Greek, Cyrillic and Japanese words, wide characters filling a column too: every form starts
// at its column (1, 28 and 55), each word on its own row, nothing shifted by the wide ones.
TEST(Review, WordsInOtherScriptsStandAtTheirColumns) {
    std::string ideographs26;  // 13 ideographs: the 26 cells a list file holds of a form
    for (int i = 0; i < 13; ++i) {
        ideographs26 += "\u5B57";
    }
    const Word words[] = {
        {"house", "\u03C3\u03C0\u03AF\u03C4\u03B9", "\u03C3\u03C0\u03AF\u03C4\u03B9\u03B1"},
        {"house", "\u0434\u043E\u043C", "\u0434\u043E\u043C\u0430"},
        {"mountain", "\u5C71", "\u5C71\u3005"},
        {ideographs26, ideographs26, ideographs26},
        {"last", "\u305F\u3079\u3082\u306E", "x"},
    };
    WordList list;
    for (const Word& word : words) {
        addWord(list, word);
    }
    attachHeadless(KeyScript().enter());

    EXPECT_EQ(reviewWords(list), 0);

    const int lefts[] = {1, 28, 55};
    const int widths[] = {27, 27, 26};
    for (int i = 0; i < 5; ++i) {
        const int row = kFirstColumnRow + i;
        const std::string texts[] = {words[i].english, words[i].foreign, words[i].plural};
        for (int column = 0; column < 3; ++column) {
            const std::string shown = screen().utf8Text(lefts[column], row, widths[column]);
            EXPECT_EQ(shown.substr(0, texts[column].size()), texts[column])
                << "row " << row << dump();
            EXPECT_EQ(shown.find_first_not_of(' ', texts[column].size()), std::string::npos)
                << "row " << row;
        }
    }
    EXPECT_EQ(rowAt(kFirstColumnRow + 5), "");
}
