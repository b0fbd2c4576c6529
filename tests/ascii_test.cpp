// The ASCII character tests whatever the locale, at the edges of each range, and the number
// format of the messages.
#include "base/ascii.h"

#include <gtest/gtest.h>

#include <string>

#include "base/number_text.h"

using namespace lexbrio;

namespace {

// The rows pair the ends of each range with their outer neighbours, such as '/' and ':' around the
// digits. 'G' and 'g' are letters but no hex digits, so they give -1. '\xE9' is a letter in
// Latin-1 and must still be refused.
TEST(Ascii, TellsDigitsAndLettersAtTheEdgesOfTheirRanges) {
    const struct {
        char c;
        bool digit;
        bool letter;
        int hex;
    } cases[] = {
        {'/', false, false, -1}, {'0', true, false, 0},      {'9', true, false, 9},
        {':', false, false, -1}, {'@', false, false, -1},    {'A', false, true, 10},
        {'F', false, true, 15},  {'G', false, true, -1},     {'Z', false, true, -1},
        {'[', false, false, -1}, {'`', false, false, -1},    {'a', false, true, 10},
        {'f', false, true, 15},  {'g', false, true, -1},     {'z', false, true, -1},
        {'{', false, false, -1}, {'\xE9', false, false, -1}, {'\0', false, false, -1},
    };
    for (const auto& c : cases) {
        // Traced as a number, since '\0' and '\xE9' do not print; the unsigned cast shows 233, not
        // a negative value.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.c)));
        EXPECT_EQ(isAsciiDigit(c.c), c.digit);
        EXPECT_EQ(isAsciiLetter(c.c), c.letter);
        EXPECT_EQ(asciiHexValue(c.c), c.hex);
    }
}

// An empty text needs its own case: a loop looking only for a wrong character would accept it.
TEST(Ascii, AllDigitsNeedsAtLeastOne) {
    EXPECT_TRUE(allAsciiDigits("0"));
    EXPECT_TRUE(allAsciiDigits("20250"));
    EXPECT_FALSE(allAsciiDigits(""));
    EXPECT_FALSE(allAsciiDigits("12a"));
    EXPECT_FALSE(allAsciiDigits(" 12"));
    EXPECT_FALSE(allAsciiDigits("-1"));
}

// The sign must not count as a digit: -999 is four characters long, like 1000, and would otherwise
// come out as "-,999".
TEST(NumberText, PutsACommaBetweenThousands) {
    const struct {
        long long number;
        std::string text;
    } cases[] = {
        {0, "0"},        {999, "999"},        {1000, "1,000"},
        {1204, "1,204"}, {999999, "999,999"}, {1000000, "1,000,000"},
        {-999, "-999"},  {-1000, "-1,000"},   {-123456, "-123,456"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withThousands(c.number), c.text);
    }
}

}  // namespace
