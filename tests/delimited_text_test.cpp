// Tab- and comma-separated records with RFC 4180 quoting.
#include "decks/delimited_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lexbrio;

namespace {

// The expected side of one parsed record. It has no flag for an unclosed quote, since the table's
// loop expects that flag to be false for every record.
struct Record {
    std::vector<std::string> fields;
    int line;
};

TEST(ReadDelimited, SplitsRecordsAndFieldsWithQuoting) {
    const struct {
        const char* what;
        std::string text;
        char separator;
        std::vector<Record> records;
    } cases[] = {
        {"plain fields",
         "dog,chien,chiens\nsheep,mouton,\n",
         ',',
         {{{"dog", "chien", "chiens"}, 1}, {{"sheep", "mouton", ""}, 2}}},
        {"CR LF line ends and no end at the end",
         "a,b\r\nc,d",
         ',',
         {{{"a", "b"}, 1}, {{"c", "d"}, 2}}},
        {"a quoted field holding the separator", "\"one, two\",b\n", ',', {{{"one, two", "b"}, 1}}},
        {"a doubled quote inside quotes",
         "\"say \"\"hi\"\"\",b\n",
         ',',
         {{{"say \"hi\"", "b"}, 1}}},
        {"a line break inside quotes; the next record's line counts it",
         "\"two\nlines\",b\nc,d\n",
         ',',
         {{{"two\nlines", "b"}, 1}, {{"c", "d"}, 3}}},
        {"an empty quoted field", "\"\",b\n", ',', {{{"", "b"}, 1}}},
        {"quotes not at a field's start are text", "a\"b,c\n", ',', {{{"a\"b", "c"}, 1}}},
        {"text after a closing quote is kept", "\"a\"b,c\n", ',', {{{"ab", "c"}, 1}}},
        {"tabs leave commas alone", "a,1\tb\n", '\t', {{{"a,1", "b"}, 1}}},
        {"a blank line is one empty field", "a\n\nb\n", ',', {{{"a"}, 1}, {{""}, 2}, {{"b"}, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<DelimitedRecord> records = readDelimited(c.text, c.separator);
        // Stops this test on a mismatch, because the loop below uses one index for both vectors
        // and could run past the end of the shorter one.
        ASSERT_EQ(records.size(), c.records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].fields, c.records[i].fields) << "record " << i;
            EXPECT_EQ(records[i].line, c.records[i].line) << "record " << i;
            EXPECT_FALSE(records[i].unclosedQuote);
        }
    }
}

TEST(ReadDelimited, AQuoteThatNeverClosesRunsToTheEnd) {
    // The third argument is the number given to the first line; the calls above leave it out and
    // count from 1. The quote opens the second field, so the later comma and both line breaks
    // become text.
    const auto records = readDelimited("a,\"b\nc,d\n", ',', 7);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b\nc,d\n"}));
    EXPECT_EQ(records[0].line, 7);
    EXPECT_TRUE(records[0].unclosedQuote);
}

// What delimitedField writes, readDelimited gives back.
TEST(DelimitedField, QuotesOnlyWhatNeedsItAndReadsBack) {
    const struct {
        std::string field;
        std::string written;
    } cases[] = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(delimitedField(c.field, ','), c.written);
        // The second field shows where the first one ends: written without quotes, "a,b" would
        // come back as three fields, and "two\nlines" as two records.
        const auto records = readDelimited(delimitedField(c.field, ',') + ",end\n", ',');
        ASSERT_EQ(records.size(), 1u) << c.field;
        EXPECT_EQ(records[0].fields, (std::vector<std::string>{c.field, "end"}));
    }
    // With true as the third argument, a leading # is quoted even though the field holds no tab,
    // quote or line break.
    EXPECT_EQ(delimitedField("#tag", '\t', true), "\"#tag\"");
}

}  // namespace
