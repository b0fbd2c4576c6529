// A deck's texts as a learner needs them: markup gone, every character a text may hold kept (or,
// asked for, in the PC's character set with the nearest form of what it lacks), and cut to what
// a list file holds.
#include "decks/learner_text.h"

#include <locale.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace lexbrio;

namespace {

// Runs deck texts through the learner's cleaning and compares the cleaned text together with the
// counts of what was changed, so a wrong count fails as surely as a wrong letter. Four sets of
// flags steer it: the first flag leaves markup standing, the second reads HTML, the third asks for
// the PC's character set. Most tests walk a table of cases with one cleaner reused from row to
// row, which also shows that no count carries over from one text to the next. The limit passed is
// 26 cells throughout.
constexpr TextCleaning kPlain{false, false};
constexpr TextCleaning kHtml{false, true};
constexpr TextCleaning kAsItStands{true, false};
constexpr TextCleaning kPcLetters{false, false, true};

TEST(LearnerText, CleansMarkupSoundAndPictures) {
    // Each row gives the four counts after the expected text. Three tags are counted in the row
    // with le chien: the opening b, the closing b and the br. With kPlain the b tags are text and
    // count 0, while sounds and pictures go even without the HTML flag.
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
        {"&lt;b&gt; &amp;&#233;&#x263A;&bogus;", kHtml, "<b> &\u00E9\x01&bogus;", 0, 0, 0, 0},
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
        // The longest text kept whole here is the last row's, 25 characters with its spaces and
        // tab, so the limit does not interfere with what these rows compare.
        const CleanedText out = learner.clean(c.text, c.how, 26);
        EXPECT_EQ(out.text, c.cleaned);
        EXPECT_EQ(out.sounds, c.sounds);
        EXPECT_EQ(out.pictures, c.pictures);
        EXPECT_EQ(out.tags, c.tags);
        EXPECT_EQ(out.lineBreaks, c.lineBreaks);
    }
}

TEST(LearnerText, KeepsEveryCharacterATextMayHoldAndRefusesTheTextOfAnyOther) {
    // The nearest column counts characters replaced, not characters written: the arrow becomes the
    // two characters "->" and counts 1. The Vietnamese row shows that joining a letter with its
    // marks into one character is no replacement and counts 0.
    const struct {
        const char* what;
        std::string text;
        std::string cleaned;
        int nearest;
        Refusal refused;
    } cases[] = {
        {"Polish", "\u017C\u00F3\u0142w", "\u017C\u00F3\u0142w", 0, Refusal::none},
        {"Greek", "\u03C3\u03C0\u03AF\u03C4\u03B9", "\u03C3\u03C0\u03AF\u03C4\u03B9", 0,
         Refusal::none},
        {"Cyrillic", "\u0441\u043E\u0431\u0430\u043A\u0430", "\u0441\u043E\u0431\u0430\u043A\u0430",
         0, Refusal::none},
        {"Vietnamese, in NFC", "tie\u0302\u0301ng Vie\u0323\u0302t", "ti\u1EBFng Vi\u1EC7t", 0,
         Refusal::none},
        {"Japanese", "Tokyo \u6771\u4EAC", "Tokyo \u6771\u4EAC", 0, Refusal::none},
        {"a control code's glyph, as the code", "\u263A \u00A0\u03B1", "\x01 \u00A0\u03B1", 0,
         Refusal::none},
        {"punctuation of word processors, kept", "\u2019\u2026", "\u2019\u2026", 0, Refusal::none},
        {"the glyph of byte 26: its nearest form", "go \u2192 went", "go -> went", 1,
         Refusal::none},
        {"Hebrew", "\u05E9\u05DC\u05D5\u05DD", "", 0, Refusal::rightToLeft},
        {"Arabic after Latin", "salam \u0633\u0644\u0627\u0645", "salam ", 0, Refusal::rightToLeft},
        {"Devanagari", "\u0928\u092E\u0938\u094D\u0924\u0947", "\u0928\u092E\u0938\u0924", 0,
         Refusal::unjoinedMark},
        {"emoji", "turtle \U0001F422", "turtle ", 0, Refusal::emoji},
        {"unassigned", "a\u0378", "a", 0, Refusal::unassigned},
    };
    LearnerText learner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CleanedText out = learner.clean(c.text, kPlain, 26);
        EXPECT_EQ(out.refused, c.refused);
        // A refused row's cleaned column is not compared, so what text comes back beside a refusal
        // is left open. The counts below are still checked for refused rows.
        if (c.refused == Refusal::none) {
            EXPECT_EQ(out.text, c.cleaned);
        }
        EXPECT_EQ(out.nearestForms, c.nearest);
        EXPECT_EQ(out.questionMarks, 0);
        EXPECT_FALSE(out.unshowable);
    }
}

TEST(LearnerText, GivesWhatThePcLacksItsNearestFormWhenAskedTo) {
    const struct {
        // Some literals are broken in two because a hex escape takes in every hex digit after it:
        // \xBC followed directly by "be" would be read as one longer number.
        std::string text;
        std::optional<std::string> cleaned;  // none: the text is unshowable, not stored
        // Counts the source characters replaced. São È Łódź gives 4, for ã, È, Ł and ź, as code
        // page 437 has ó; the seven quotes, dashes and dots give 7 though the ellipsis alone
        // writes three characters.
        int nearest;
    } cases[] = {
        // What code page 437 has stays as it is.
        {"caf\xC3\xA9 ni\xC3\xB1o \xC3\xBC"
         "ber \xC3\x9F",
         "caf\u00E9 ni\u00F1o \u00FCber \u00DF", 0},
        {"\xE2\x98\xBA \xC2\xA0\xCE\xB1", "\x01 \u00A0\u03B1", 0},
        // Letters with marks become the letter.
        {"p\xC7\x90ny\xC4\xABn", "pinyin", 2},
        {"S\xC3\xA3o \xC3\x88 \xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "Sao E L\u00F3dz", 4},
        // Punctuation of word processors.
        {"\xE2\x80\x99\xE2\x80\x98\xE2\x80\x9C\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x94 \xE2\x80\xA6",
         "''\"\" - -- ...", 7},
        {"\xC5\x93uf", "oeuf", 1},
        {"go \xE2\x86\x92 went", "go -> went", 1},  // its cell glyph cannot be stored
        // No near form: never "?", the text is not stored.
        {"\xD1\x81\xD0\xBE\xD0\xB1\xD0\xB0\xD0\xBA\xD0\xB0", std::nullopt, 0},
        {"Tokyo \xE6\x9D\xB1\xE4\xBA\xAC", std::nullopt, 0},
        {"1 \xD0\xB4\xD0\xBE\xD0\xBC", std::nullopt, 0},
        {"\xF0\x9F\x98\x80", std::nullopt, 0},  // no letter to begin with
    };
    LearnerText learner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CleanedText out = learner.clean(c.text, kPcLetters, 26);
        // One character without a near form makes the whole text unshowable, as in the row where a
        // digit and a space come before Cyrillic letters.
        EXPECT_EQ(out.unshowable, !c.cleaned.has_value());
        if (c.cleaned) {
            EXPECT_EQ(out.text, *c.cleaned);
        }
        EXPECT_EQ(out.nearestForms, c.nearest);
        EXPECT_EQ(out.questionMarks, 0);
        // What the PC lacks is told by the unshowable flag and not as a refusal, even for the
        // emoji, which kPlain refuses.
        EXPECT_EQ(out.refused, Refusal::none);
    }
}

// The nearest forms do not follow the caller's locale (in the C locale glibc spells Cyrillic in
// Latin letters), and the caller's locale is as it was afterwards.
TEST(LearnerText, ConvertsTheSameUnderAnyLocaleAndRestoresIt) {
    const locale_t plain = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // A null locale must stop the test here, because uselocale with null changes nothing and the
    // checks below would run under the caller's locale.
    ASSERT_NE(plain, static_cast<locale_t>(nullptr));
    // Sets the locale of this thread and hands back the one before it. That one is put back before
    // the new locale is freed, since a locale in use must not be freed.
    const locale_t before = ::uselocale(plain);
    {
        LearnerText learner;
        EXPECT_EQ(learner.clean("\xC5\x82", kPcLetters, 26).text, "l");
        EXPECT_TRUE(learner.clean("\xD0\xB4\xD0\xBE\xD0\xBC", kPcLetters, 26).unshowable);
        // With a null argument uselocale only asks, so this sees whether the two cleanings left
        // the locale as they found it.
        EXPECT_EQ(::uselocale(static_cast<locale_t>(nullptr)), plain);
    }
    ::uselocale(before);
    ::freelocale(plain);
}

TEST(LearnerText, CutsToTheLimitAfterTheNearestForms) {
    LearnerText learner;
    // 25 characters go in, but the ellipsis becomes three dots, making 27 cells. Cutting before
    // the replacement would find nothing to cut; cutting after it leaves three dots and 23
    // letters.
    const CleanedText out = learner.clean("\xE2\x80\xA6" + std::string(24, 'a'), kPcLetters, 26);
    EXPECT_EQ(out.text, "..." + std::string(23, 'a'));
    EXPECT_TRUE(out.cut);
    // Cut by cells: the wide character that would cross 26 is left out whole.
    std::string wide = "a";
    // Each of the 13 characters is two cells wide, so the text has 1 + 26 = 27 cells. Twelve of
    // them reach cell 25, and the thirteenth would end at 27.
    for (int i = 0; i < 13; ++i) {
        wide += "\u65E5";
    }
    const CleanedText cells = learner.clean(wide, kPlain, 26);
    // substr counts bytes, and each wide character is three bytes in UTF-8: 1 + 12 * 3 = 37 bytes
    // for 25 cells.
    EXPECT_EQ(cells.text, wide.substr(0, 1 + 12 * 3));
    EXPECT_TRUE(cells.cut);
    const CleanedText whole = learner.clean(std::string(26, 'a'), kPlain, 26);
    EXPECT_FALSE(whole.cut);
}

TEST(LearnerText, ReplacesWhatAListFileCannotHold) {
    LearnerText learner;
    // Even a text taken as it stands loses a line break and byte 26, each to one space and each
    // with its own count. The literal is split so that the c is not read as part of the hex
    // escape.
    const CleanedText out = learner.clean(
        "a\nb\x1A"
        "c",
        kAsItStands, 26);
    EXPECT_EQ(out.text, "a b c");
    EXPECT_EQ(out.lineBreaks, 1);
    EXPECT_EQ(out.controls, 1);
}

// A tag needs a known name straight after the "<" or "</", in either case, and a closing ">". So a
// comparison with spaces, an unknown word in brackets and an unfinished br do not count.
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
