#include "terminal/terminal_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace lexbrio {
namespace {

TEST(TerminalChecks, TooSmallMessageNamesTheSize) {
    EXPECT_EQ(tooSmallMessage({60, 20}),
              "lexbrio needs a terminal of at least 80 columns and 25 rows; this one has 60x20.");
}

// The test runs without a terminal (CI, ctest): stdin or stdout is a pipe or a file.
TEST(TerminalChecks, NoTerminalIsAProblem) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        GTEST_SKIP() << "run with a terminal on both standard input and output";
    }
    const auto problem = startProblem();
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(*problem, "lexbrio needs a terminal on its standard input and output.");
}

}  // namespace
}  // namespace lexbrio
