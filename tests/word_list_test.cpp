// The word list's all-zero start state, in which the program's own list starts.
#include <gtest/gtest.h>

#include <cstring>

#include "support/assertions.h"
#include "wordlist/word_list.h"

using namespace lexbrio;
using namespace lexbrio::testing;

// All zero, the list is the default one, title "None", before and after readyList writes it.
TEST(WordListStart, TheAllZeroListIsTheDefaultOneOnceReady) {
    WordList list = kUnwrittenList;
    EXPECT_STREQ(titleOf(list), "None");
    EXPECT_STREQ(list.title, "") << "nothing written yet";

    EXPECT_EQ(&readyList(list), &list);
    EXPECT_TRUE(sameWordList(list, WordList{}));
    EXPECT_STREQ(titleOf(list), "None");
}

// A title the list holds is its title, even an empty one, and readyList leaves it so.
TEST(WordListStart, AHeldTitleStandsAsItIs) {
    for (const char* title : {"Animals", "", "none", "None"}) {
        WordList list;
        list.wordCount = 3;
        std::strcpy(list.title, title);
        const WordList before = list;
        EXPECT_STREQ(titleOf(list), title);
        readyList(list);
        EXPECT_TRUE(sameWordList(list, before)) << '"' << title << '"';
    }
}
