// The scenarios wait for the benchmark list's words on the screen: a list file the program
// reads differently, or refuses, would leave them waiting for nothing or measure a failure.

#include "bench_list_file.h"

#include <gtest/gtest.h>

#include <string>

#include "wordlist/list_file.h"
#include "wordlist/list_format.h"
#include "wordlist/word_list.h"

namespace lexbrio::bench {
namespace {

// Each case builds the same fifty words at another size, checks the length, then reads the bytes
// back with the program's own reader. The words must come out the same whatever padding follows
// them.
TEST(BenchListFile, ReadsBackAsItsWordsAtEverySize) {
    const std::size_t unpadded = benchListBytes("Bench fifty", 50).size();
    struct Case {
        const char* what;
        std::size_t size;
        std::size_t expected;
    };
    // The small sizes are counted from the measured unpadded length, so they stay on the edges of
    // the padding rules if the words' texts change length.
    const Case cases[] = {
        {"no padding asked", 0, unpadded},
        {"a size below the words' is no padding", unpadded - 10, unpadded},
        {"one byte of padding: a lone CR", unpadded + 1, unpadded + 1},
        {"two bytes: an empty line", unpadded + 2, unpadded + 2},
        {"a line and a bit", unpadded + 83, unpadded + 83},
        {"the largest file the program reads", kMaxListFileBytes, kMaxListFileBytes},
    };
    for (const Case& c : cases) {
        const std::string bytes = benchListBytes("Bench fifty", 50, c.size);
        EXPECT_EQ(bytes.size(), c.expected) << c.what;
        WordList list;
        const ReadResult read = readOwnedListBytes(list, std::string(bytes));
        // An ASSERT, not an EXPECT: after a failed read the list's contents would say nothing
        // about the padding.
        ASSERT_TRUE(read.whole()) << c.what << ": " << read.reason;
        EXPECT_STREQ(list.title, "Bench fifty") << c.what;
        // This must stop the test on a mismatch, because the loop below indexes entries up to 49.
        // Words count from 1 and entries from 0, hence n - 1.
        ASSERT_EQ(list.wordCount, 50) << c.what;
        for (int n : {1, 22, 23, 44, 50}) {
            const WordEntry& word = list.entries[n - 1];
            EXPECT_EQ(word.english, englishWord(n)) << c.what << ", word " << n;
            EXPECT_EQ(word.foreign, foreignWord(n)) << c.what << ", word " << n;
            EXPECT_EQ(word.plural, pluralWord(n)) << c.what << ", word " << n;
        }
    }
}

TEST(BenchListFile, PaddingIsWholeLines) {
    const std::string bytes = benchListBytes("T", 1, 200);
    const std::string words = benchListBytes("T", 1);
    const std::string padding = bytes.substr(words.size());
    ASSERT_EQ(padding.size(), 200 - words.size());
    // A full padding line is 80 bytes: 78 dashes and the CR LF.
    EXPECT_EQ(padding.substr(0, 80), std::string(78, '-') + "\r\n");
    EXPECT_EQ(padding.find_first_not_of("-\r\n"), std::string::npos);
    // Whatever length is left for the last line, it still ends in CR LF.
    EXPECT_EQ(padding.substr(padding.size() - 2), "\r\n");
}

}  // namespace
}  // namespace lexbrio::bench
