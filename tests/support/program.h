// Test support for tests of the whole program and its menu, which use the program-wide word
// list: each such test starts and ends with it in its start state.
#pragma once

#include <gtest/gtest.h>

#include "app/program.h"
#include "support/headless.h"
#include "support/word_lists.h"

namespace lexbrio::testing {

struct ProgramTest : ::testing::Test {
    void SetUp() override { resetWordList(wordList); }
    void TearDown() override { resetWordList(wordList); }
};

}  // namespace lexbrio::testing
