// Review and Test with Load: the list loaded from the menu is reviewed; an empty list is loaded
// first by Review and Test themselves, and then not reviewed by Load.
#include <gtest/gtest.h>

#include <string>

#include "activities/load_list.h"
#include "activities/review.h"
#include "activities/test_words.h"
#include "app/program.h"
#include "console/colours.h"
#include "support/files.h"
#include "support/program.h"
#include "support/word_lists.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// The chooser finds exactly this one list file, highlighted first: Enter picks it.
struct DrillWithLoad : ProgramTest {
    void SetUp() override {
        ProgramTest::SetUp();
        directory.write("ANIMALS.DAT", fileBytes(listFixture("ANIMALS.DAT")));
    }
    ScratchDirectory directory;
};

// The Animals list on the columns' first two rows, as Review shows it.
void expectAnimalsReviewed() {
    EXPECT_EQ(textAt(37, 1, 7), "Animals") << dump();
    EXPECT_EQ(rowAt(4), padded("dog", 27) + padded("chien", 27) + "chiens");
    EXPECT_EQ(rowAt(5), padded("sheep", 27) + "mouton");
    EXPECT_EQ(rowAt(6), "");
}

}  // namespace

TEST_F(DrillWithLoad, LoadFromTheMenuShowsTheListWithReview) {
    // Notice, "3. Load a list", Enter in the chooser; the script ends at Review's final wait.
    attachHeadless(KeyScript{}.key(' ').key('3').enter(), 80, 25, false);

    EXPECT_THROW(lexbrioMain(), InputEnded);

    expectAnimalsReviewed();
    EXPECT_EQ(wordList.wordCount, 2);
    EXPECT_EQ(wordList.loadNesting, 0);
}

TEST_F(DrillWithLoad, LoadFromTheMenuReturnsToTheMenuAfterReview) {
    attachHeadless(KeyScript{}.key(' ').key('3').enter().key(' '), 80, 25, false);

    EXPECT_THROW(lexbrioMain(), InputEnded);

    EXPECT_EQ(textAt(34, 1, 12), "Lexbrio Menu") << dump();
    EXPECT_EQ(rowAt(2), "");  // a list is loaded now
}

// One key for the chooser and one for Review's final wait: a nested Review would take the
// second key and leave the outer one waiting on a script that has run out.
TEST_F(DrillWithLoad, ReviewOfAnEmptyListLoadsFirstAndReviewsOnce) {
    WordList list;
    attachHeadless(KeyScript{}.enter().key(' '));

    EXPECT_EQ(reviewWords(list), 0);

    expectAnimalsReviewed();
    // The header's title takes the colours the chooser left: a fresh list's title is cyan.
    EXPECT_TRUE(colourAt(37, 1, 7, kCyan));
    EXPECT_EQ(headless().keysRead, 2);
    EXPECT_EQ(list.wordCount, 2);
    EXPECT_EQ(list.loadNesting, 0);
}

TEST_F(DrillWithLoad, TestOfAnEmptyListLoadsFirstAndTestsTheLoadedList) {
    WordList list;
    attachHeadless(
        KeyScript{}.enter().line("chien").line("chiens").line("mutton").line("").key(' '));

    EXPECT_EQ(testWords(list), 0);

    EXPECT_EQ(rowAt(1), "You got 1.5 out of 2, which is 75%.") << dump();
    EXPECT_EQ(headless().script.keys.size(), 0U);
    EXPECT_EQ(list.wordCount, 2);
    EXPECT_EQ(list.loadNesting, 0);
}

TEST_F(DrillWithLoad, TestOfAnEmptyListAsksTheLoadedWordsFromRowOne) {
    WordList list;
    attachHeadless(KeyScript{}.enter().line("chien").line("chiens").line("quit"));

    EXPECT_EQ(testWords(list), 0);

    EXPECT_EQ(textAt(37, 1, 7), "Animals") << dump();
    EXPECT_EQ(rowAt(4), padded("dog", 27) + padded("chien", 27) + "chiens");
    EXPECT_EQ(rowAt(5), padded("sheep", 27) + "2.quit");
}

// Esc in the chooser: the list stays empty; Review shows the empty header and waits.
TEST_F(DrillWithLoad, EscInTheChooserGivesReviewAnEmptyListHeader) {
    WordList list;
    attachHeadless(KeyScript{}.escape().key(' '));

    EXPECT_EQ(reviewWords(list), 0);

    EXPECT_EQ(headless().keysRead, 2);
    EXPECT_EQ(textAt(38, 1, 4), "None") << dump();
    EXPECT_EQ(rowAt(3), padded("English", 27) + padded("Foreign", 27) + "Plural");
    for (int row = 4; row <= 25; ++row) {
        EXPECT_EQ(rowAt(row), "") << dump();
    }
    EXPECT_EQ(list.wordCount, 0);
    EXPECT_EQ(list.loadNesting, 0);
}

TEST_F(DrillWithLoad, EscInTheChooserGivesTestTheNoughtOutOfNoughtScore) {
    WordList list;
    attachHeadless(KeyScript{}.escape().key(' '));

    EXPECT_EQ(testWords(list), 0);

    EXPECT_EQ(headless().keysRead, 2);
    EXPECT_EQ(rowAt(1), "You got 0 out of 0, which is 0%.") << dump();
    EXPECT_EQ(rowAt(2), "Hit a key to return to menu.");
    EXPECT_EQ(list.loadNesting, 0);
}

// Load from Review and Test at the menu, through the whole program.
TEST_F(DrillWithLoad, TestFromTheMenuOnAnEmptyListThenReview) {
    attachHeadless(KeyScript{}
                       .key(' ')
                       .key('2')
                       .enter()
                       .line("CHIEN")
                       .line("chiens")
                       .line("mouton")
                       .line("x")
                       .key(' ')
                       .key('1'),
                   80, 25, false);

    EXPECT_THROW(lexbrioMain(), InputEnded);

    // The script ends at Review's final wait, on the list Test loaded.
    expectAnimalsReviewed();
    EXPECT_EQ(wordList.wordCount, 2);
}

// Input that ends inside the load (here in the chooser) unwinds through Review and Test without
// leaving loadNesting raised, so a later Load from the menu would still review its list.
TEST_F(DrillWithLoad, InputEndingInTheLoadLeavesLoadNestingAsItWas) {
    for (int (*activity)(WordList&) : {reviewWords, testWords}) {
        WordList list;
        attachHeadless(KeyScript{});
        EXPECT_THROW(activity(list), InputEnded);
        EXPECT_EQ(list.loadNesting, 0);
    }
}
