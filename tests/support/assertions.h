// Test support: GoogleTest assertions on the program's data.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/word_lists.h"

namespace lexbrio::testing {

// Every field of every slot, the title and both counters.
inline ::testing::AssertionResult sameWordList(const WordList& a, const WordList& b) {
    const std::string difference = wordListDifference(a, b);
    if (difference.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << difference;
}

}  // namespace lexbrio::testing
