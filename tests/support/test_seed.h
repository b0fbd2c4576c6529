// The seed of a test that draws random numbers: a new one each run, or the one of an earlier
// run given as LEXBRIO_TEST_SEED, so that a failure can be repeated.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace lexbrio::testing {

// Printed with every run, and kept in the test's XML result as "seed".
inline unsigned testSeed() {
    const char* given = std::getenv("LEXBRIO_TEST_SEED");
    const unsigned seed = given != nullptr && *given != '\0'
                              ? static_cast<unsigned>(std::strtoul(given, nullptr, 10))
                              : std::random_device()();
    std::printf("seed %u (LEXBRIO_TEST_SEED=%u repeats this run)\n", seed, seed);
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    return seed;
}

}  // namespace lexbrio::testing
