// A deck's texts as a learner needs them: markup gone, in the PC's character set with the
// nearest form of what it lacks, and cut to what a list file holds.
#include "decks/learner_text.h"

#include <locale.h>

#include <gtest/gtest.h>

#include <string>

using namespace lexbrio;

namespace {

constexpr TextCleaning kPlain{false, false};
constexpr TextCleaning kHtml{false, true};
constexpr TextCleaning kAsItStands{true, false};

TEST(LearnerText, CleansMarkupSoundAndPictures) {
    const struct {
        std::string text;
        TextCleaning how;
        std::string cleaned;
        int sounds, pictures, tags, lineBreaks;
    } cases[] = {
        {"chien [sound:chien.mp3]", kPlain, "chien", 1, 0, 0, 0},
        {"[sound:a.mp3][sound:b.mp3]chien", kPlain, "chien", 2, 0, 0, 0},
        {"[sound:no end", kPlain, "[sound:no end", 0, 0, 0, 0},
        {"<img src=\"a.jpg\"> chien <IMG SRC=b.png />", kPlain, "chien", 0, 2, 0, 0},
        {"<b>chien</b>", kPlain, "<b>chien</b>", 0, 0, 0, 0},
        {"<b>le</b>&nbsp;chien<br/>les chiens", kHtml, "le chien les chiens", 0, 0, 3, 0},
        {"<div>a</div><div>b</div>", kHtml, "a b", 0, 0, 4, 0},
        {"&lt;b&gt; &amp;&#233;&#x263A;&bogus;", kHtml, "<b> &\x82\x01&bogus;", 0, 0, 0, 0},
        {"1 < 2 > 0", kHtml, "1 < 2 > 0", 0, 0, 0, 0},
        {"<!-- note -->chien", kHtml, "chien", 0, 0, 1, 0},
        {"two\nlines\r\nhere", kPlain, "two lines here", 0, 0, 0, 2},
        {"  tab\there  ", kPlain, "tab here", 0, 0, 0, 0},
        {"   ", kPlain, "", 0, 0, 0, 0},
        {"  [sound:a.mp3] <b>x</b>\t", kAsItStands, "  [sound:a.mp3] <b>x</b>\t", 0, 0, 0, 0},
    };
    LearnerText learner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CleanedText out = learner.clean(c.text, c.how, 26);
        EXPECT_EQ(out.text, c.cleaned);
        EXPECT_EQ(out.sounds, c.sounds);
        EXPECT_EQ(out.pictures, c.pictures);
        EXPECT_EQ(out.tags, c.tags);
        EXPECT_EQ(out.lineBreaks, c.lineBreaks);
    }
}

TEST(LearnerText, GivesWhatThePcLacksItsNearestForm) {
    const struct {
        std::string text;
        std::string cleaned;  // code page 437
        int nearest, questionMarks;
        bool unshowable;
    } cases[] = {
        // What code page 437 has stays as it is.
        {"caf\xC3\xA9 ni\xC3\xB1o \xC3\xBC"
         "ber \xC3\x9F",
         "caf\x82 ni\xA4o \x81"
         "ber \xE1",
         0, 0, false},
        {"\xE2\x98\xBA \xC2\xA0\xCE\xB1", "\x01 \xFF\xE0", 0, 0, false},
        // Letters with marks become the letter.
        {"p\xC7\x90ny\xC4\xABn", "pinyin", 2, 0, false},
        {"S\xC3\xA3o \xC3\x88 \xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "Sao E L\xA2"
         "dz",
         4, 0, false},
        // Punctuation of word processors.
        {"\xE2\x80\x99\xE2\x80\x98\xE2\x80\x9C\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x94 \xE2\x80\xA6",
         "''\"\" - -- ...", 7, 0, false},
        {"\xC5\x93uf", "oeuf", 1, 0, false},
        {"go \xE2\x86\x92 went", "go -> went", 1, 0, false},  // its cell glyph cannot be stored
        // No near form: "?"; a text with no letter left is unshowable.
        {"\xD1\x81\xD0\xBE\xD0\xB1\xD0\xB0\xD0\xBA\xD0\xB0", "??????", 0, 6, true},
        {"Tokyo \xE6\x9D\xB1\xE4\xBA\xAC", "Tokyo ??", 0, 2, false},
        {"1 \xD0\xB4\xD0\xBE\xD0\xBC", "1 ???", 0, 3, true},
        {"\xF0\x9F\x98\x80", "?", 0, 1, false},  // no letter to begin with
    };
    LearnerText learner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CleanedText out = learner.clean(c.text, kPlain, 26);
        EXPECT_EQ(out.text, c.cleaned);
        EXPECT_EQ(out.nearestForms, c.nearest);
        EXPECT_EQ(out.questionMarks, c.questionMarks);
        EXPECT_EQ(out.unshowable, c.unshowable);
    }
}

// The nearest forms do not follow the caller's locale (in the C locale glibc spells Cyrillic in
// Latin letters), and the caller's locale is as it was afterwards.
TEST(LearnerText, ConvertsTheSameUnderAnyLocaleAndRestoresIt) {
    const locale_t plain = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_NE(plain, static_cast<locale_t>(nullptr));
    const locale_t before = ::uselocale(plain);
    {
        LearnerText learner;
        EXPECT_EQ(learner.clean("\xD0\xB4\xD0\xBE\xD0\xBC \xC5\x82", kPlain, 26).text, "??? l");
        EXPECT_EQ(::uselocale(static_cast<locale_t>(nullptr)), plain);
    }
    ::uselocale(before);
    ::freelocale(plain);
}

TEST(LearnerText, CutsToTheLimitAfterTheNearestForms) {
    LearnerText learner;
    const CleanedText out = learner.clean("\xE2\x80\xA6" + std::string(24, 'a'), kPlain, 26);
    EXPECT_EQ(out.text, "..." + std::string(23, 'a'));
    EXPECT_TRUE(out.cut);
    const CleanedText whole = learner.clean(std::string(26, 'a'), kPlain, 26);
    EXPECT_FALSE(whole.cut);
}

TEST(LearnerText, ReplacesWhatAListFileCannotHold) {
    LearnerText learner;
    const CleanedText out = learner.clean(
        "a\nb\x1A"
        "c",
        kAsItStands, 26);
    EXPECT_EQ(out.text, "a b c");
    EXPECT_EQ(out.lineBreaks, 1);
    EXPECT_EQ(out.controls, 1);
}

TEST(HoldsHtml, KnowsTheCommonTags) {
    EXPECT_TRUE(holdsHtml("a<br>b"));
    EXPECT_TRUE(holdsHtml("a<BR />b"));
    EXPECT_TRUE(holdsHtml("<div class=\"x\">a</div>"));
    EXPECT_TRUE(holdsHtml("</b>"));
    EXPECT_FALSE(holdsHtml("a < b > c"));
    EXPECT_FALSE(holdsHtml("<chien>"));
    EXPECT_FALSE(holdsHtml("<br"));
}

}  // namespace
