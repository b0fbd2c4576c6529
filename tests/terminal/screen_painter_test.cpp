// The screen painter: from a terminal that shows one screen, a change of cells sends exactly
// these bytes.
#include "terminal/screen_painter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

#include <string>
#include <string_view>

#include "capability_sets.h"
#include "console/colours.h"

namespace lexbrio {
namespace {

using testing::visible;

constexpr int kWidth = 80;
constexpr int kHeight = 25;

// A painter whose updates are kept instead of sent.
class PaintedTerminal {
  public:
    explicit PaintedTerminal(TerminalCapabilities caps)
        : painter_(std::move(caps), {kWidth, kHeight},
                   [this](std::string_view bytes) { sent_ += bytes; }) {}

    // The bytes of one show().
    std::string show(const Screen& screen) {
        sent_.clear();
        painter_.show(screen);
        return sent_;
    }

  private:
    std::string sent_;
    ScreenPainter painter_;
};

void write(Screen& screen, int col, int row, std::string_view text, int fg = kLightGrey,
           int bg = kBlack) {
    for (const char c : text) {
        screen.at(col++, row) =
            Cell{cellCharacter(static_cast<std::uint8_t>(c)) & kCellCharacterMask,
                 static_cast<std::uint32_t>(fg & 15), static_cast<std::uint32_t>(bg & 7)};
    }
}

void nothing(Screen&) {}

void typedKeys(Screen& screen) {
    write(screen, 1, 1, "Keys:");
    screen.cursorColumn = 6;
}

void alphabetOnRowFive(Screen& screen) {
    write(screen, 1, 5, "abcdefghijklmnopqrstuvwxyz");
    screen.cursorShape = CursorShape::none;
}

void hiddenCursor(Screen& screen) {
    screen.cursorShape = CursorShape::none;
}

// 日本 at the top left, the cursor hidden.
void hiddenWideRow(Screen& screen) {
    screen.put(1, 1, U'\u65E5', screen.at(1, 1), true);
    screen.put(3, 1, U'\u672C', screen.at(3, 1), true);
    screen.cursorShape = CursorShape::none;
}

TerminalCapabilities utf8Xterm() {
    TerminalCapabilities caps = testing::xtermLike();
    caps.utf8 = true;
    return caps;
}

struct PaintCase {
    const char* name;
    TerminalCapabilities (*terminal)();
    void (*before)(Screen&);  // what the terminal shows
    void (*change)(Screen&);  // the change made to it
    std::string expected;     // what goes out for the change
};

// CTest shows the case by its name, not as the bytes of the struct.
void PrintTo(const PaintCase& c, std::ostream* out) {
    *out << c.name;
}

const PaintCase kPaintCases[] = {
    {"TypedCharacterIsItsOneByte", testing::xtermLike, typedKeys,
     [](Screen& screen) {
         write(screen, 6, 1, "a");
         screen.cursorColumn = 7;
     },
     "a"},
    {"ColourChangeSetsTheForegroundOnlyAndTheCursorGoesBack", testing::xtermLike, typedKeys,
     [](Screen& screen) { write(screen, 3, 1, "y", kRed); }, "\x1b[1;3H\x1b[31my\x1b[2C"},
    {"UnchangedCellsInAShortGapAreWrittenAgain", testing::xtermLike,
     [](Screen& screen) {
         write(screen, 1, 1, "abcdef");
         screen.cursorShape = CursorShape::none;
     },
     [](Screen& screen) {
         write(screen, 1, 1, "X");
         write(screen, 4, 1, "Y");
     },
     "\rXbcY"},
    {"BlankRunInsideARowIsErased", testing::xtermLike, alphabetOnRowFive,
     [](Screen& screen) { write(screen, 5, 5, "            "); }, "\x1b[5;5H\x1b[12X"},
    {"BlanksToTheEndOfARowAreCleared", testing::xtermLike, alphabetOnRowFive,
     [](Screen& screen) { write(screen, 4, 5, std::string(23, ' ')); }, "\x1b[5;4H\x1b[K"},
    {"BlanksAreWrittenWhereClearingTakesTheDefaultColours", testing::eightColours,
     alphabetOnRowFive, [](Screen& screen) { write(screen, 24, 5, "   "); }, "\x1b[5;24H   "},
    {"AfterARowsLastColumnTheCursorIsFoundByAddress", testing::xtermLike, hiddenCursor,
     [](Screen& screen) {
         write(screen, kWidth, 3, "X");
         write(screen, 1, 4, "Y");
     },
     "\x1b[3;80HX\x1b[4;1HY"},
    {"BottomRightCellIsWrittenWhereTheWrapWaits", testing::xtermLike, hiddenCursor,
     [](Screen& screen) { write(screen, kWidth, kHeight, "Z"); }, "\x1b[25;80HZ"},
    {"BottomRightCellIsLeftWhereWritingItWouldScroll", testing::wrapsAtOnce, hiddenCursor,
     [](Screen& screen) { write(screen, kWidth, kHeight, "Z"); }, ""},
    {"CursorHidden", testing::xtermLike, nothing,
     [](Screen& screen) { screen.cursorShape = CursorShape::none; }, "\x1b[?25l"},
    {"CursorShownAgainAtItsPlace", testing::xtermLike, hiddenCursor,
     [](Screen& screen) {
         screen.cursorShape = CursorShape::normal;
         screen.cursorColumn = 10;
         screen.cursorRow = 5;
     },
     "\x1b[5;10H\x1b[?12l\x1b[?25h"},
    {"BellRings", testing::xtermLike, nothing, [](Screen& screen) { ++screen.bellCount; }, "\a"},
    {"NoColourShowsTheHighlightInReverseVideo", testing::noColour, nothing,
     [](Screen& screen) {
         write(screen, 1, 1, "AB", kWhite, kBlue);
         write(screen, 3, 1, "c");
     },
     "\x1b[7mAB\x1b[mc\r"},
    {"EightColoursShowBrightAsBoldAndResetForDark", testing::eightColours, nothing,
     [](Screen& screen) {
         write(screen, 1, 1, "Hi", kLightCyan);
         write(screen, 4, 1, "ok", kGreen);
     },
     "\x1b[1m\x1b[36mHi\x1b[m\x0f\x1b[37m\x1b[40m \x1b[32mok\r"},
    {"SixteenColoursShowBrightAsItsOwnColour", testing::xtermLike, nothing,
     [](Screen& screen) { write(screen, 1, 1, "Hi", kLightCyan); }, "\x1b[96mHi\r"},
    {"NoColourShowsBrightAsBoldAndSendsNoColours", testing::noColour, nothing,
     [](Screen& screen) { write(screen, 1, 1, "Hi", kLightCyan); }, "\x1b[1mHi\r"},
    {"UnchangedScreenSendsNothing", testing::xtermLike, typedKeys, nothing, ""},
    // The tests run in the C locale, which has neither glyph.
    {"GlyphsOfAUtf8TerminalAreUtf8WhateverTheLocale",
     [] {
         TerminalCapabilities caps = testing::xtermLike();
         caps.utf8 = true;
         return caps;
     },
     hiddenCursor,
     [](Screen& screen) {
         screen.at(1, 1).ch = cellCharacter(0xB2) & kCellCharacterMask;  // medium shade
         screen.at(2, 1).ch = cellCharacter(0x82) & kCellCharacterMask;  // e acute
     },
     "\xE2\x96\x93\xC3\xA9"},
    {"AWideCharacterGoesOnceAndTheNextCellFollowsWithoutAMove", utf8Xterm, hiddenCursor,
     [](Screen& screen) {
         screen.put(1, 1, U'\u65E5', screen.at(1, 1), true);
         screen.put(3, 1, U'a', screen.at(3, 1));
     },
     "\xE6\x97\xA5"
     "a"},
    {"ANarrowCharacterOverTheSecondHalfSendsTheBlankedFirstHalfAndItself", utf8Xterm, hiddenWideRow,
     [](Screen& screen) { screen.put(2, 1, U'x', screen.at(2, 1)); }, "\r x"},
    // The blanked half joins the blanks to the row's end, erased as one run.
    {"AWideCharacterOverTwoHalvesSendsItAndTheBlankedHalfAfter", utf8Xterm, hiddenWideRow,
     [](Screen& screen) { screen.put(2, 1, U'\u8A9E', screen.at(2, 1), true); },
     "\r \xE8\xAA\x9E\x1b[77X"},
    // The tests run in the C locale: ASCII alone.
    {"ACharacterTheLocaleLacksGoesAsItsNearestFormOrAQuestionMark", testing::xtermLike,
     hiddenCursor,
     [](Screen& screen) {
         screen.put(1, 1, U'\u017C', screen.at(1, 1));  // z with dot above
         screen.put(2, 1, U'\u0142', screen.at(2, 1));  // l with stroke: made of nothing else
         screen.put(3, 1, U'\u65E5', screen.at(3, 1), true);
         screen.put(5, 1, U'a', screen.at(5, 1));
     },
     "z?? a"},
    // A row of spaces and NULs is blank; one cell more is not, however near a space it is.
    {"ACharacterOneBitFromASpaceAmongBlanksIsDrawn", testing::xtermLike, hiddenCursor,
     [](Screen& screen) {
         write(screen, 1, 3, std::string(79, '\0'));
         write(screen, 40, 3, "@", kGreen);
         write(screen, 41, 3, "  ", kRed);
         write(screen, 50, 3, "`");
     },
     "\x1b[3;40H\x1b[32m@\x1b[9C\x1b[37m`"},
    {"ALoneSecondHalfAmongBlanksIsDrawnAsASpace", testing::xtermLike, hiddenCursor,
     [](Screen& screen) { screen.at(40, 3).part = CellPart::continuation; }, "\x1b[3;40H "},
    {"BlanksOnTwoBackgroundsEraseInEach", testing::xtermLike, hiddenCursor,
     [](Screen& screen) { write(screen, 1, 3, std::string(40, ' '), kLightGrey, kBlue); },
     "\x1b[3;1H\x1b[44m\x1b[40X"},
    // A text goes out as its glyphs, up to what needs more than its glyph.
    {"ATextAlongTheLastRowStopsShortOfTheCellThatWouldScroll", testing::wrapsAtOnce, hiddenCursor,
     [](Screen& screen) { write(screen, 1, kHeight, std::string(kWidth, 'x')); },
     "\x1b[25;1H" + std::string(kWidth - 1, 'x')},
    {"AWideCharacterAfterATextGoesAsOneOfTwoCells", utf8Xterm, hiddenCursor,
     [](Screen& screen) {
         write(screen, 1, 1, "ab");
         screen.put(3, 1, U'\u65E5', screen.at(3, 1), true);
         write(screen, 5, 1, "c");
     },
     "ab\xE6\x97\xA5"
     "c"},
    // The second half of a wide character is drawn with the first, in the first half's look.
    {"TheSecondHalfOfAWideCharacterTakesTheFirstHalfsColours", utf8Xterm, hiddenWideRow,
     [](Screen& screen) { screen.at(2, 1).fg = kRed; }, ""},
    {"AWideCharacterInTheLastColumnShowsAsAQuestionMark", utf8Xterm, hiddenCursor,
     [](Screen& screen) {
         screen.at(kWidth, 2) = Cell{U'\u65E5', kLightGrey, kBlack, CellPart::wideStart};
     },
     "\x1b[2;80H?"},
    // ASCII goes as it is, and what follows it as the locale has it (ASCII alone here).
    {"GlyphsAfterAsciiGoAsTheLocaleHasThem", testing::xtermLike, hiddenCursor,
     [](Screen& screen) {
         write(screen, 1, 1,
               "ab\x82\x7f"
               "c");  // e acute, the house glyph of byte 127
     },
     "abe?c"},
    {"GlyphsAfterAsciiGoInUtf8", utf8Xterm, hiddenCursor,
     [](Screen& screen) {
         write(screen, 1, 1,
               "ab\x82\x7f"
               "c");
     },
     "ab\xC3\xA9\xE2\x8C\x82"
     "c"},
};

class PainterUpdates : public ::testing::TestWithParam<PaintCase> {};

TEST_P(PainterUpdates, SendExactlyTheseBytes) {
    const PaintCase& c = GetParam();
    PaintedTerminal terminal(c.terminal());
    Screen screen(kWidth, kHeight);
    c.before(screen);
    terminal.show(screen);
    c.change(screen);
    EXPECT_EQ(visible(terminal.show(screen)), visible(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Painter, PainterUpdates, ::testing::ValuesIn(kPaintCases),
                         [](const ::testing::TestParamInfo<PaintCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

// The first show clears the terminal in the blank look and draws what is not blank.
TEST(PainterFirstShow, ClearsInTheBlankLookThenDrawsTheCells) {
    PaintedTerminal terminal(testing::xtermLike());
    Screen screen(kWidth, kHeight);
    typedKeys(screen);
    EXPECT_EQ(visible(terminal.show(screen)),
              visible("\x1b(B\x1b[m\x1b[37m\x1b[40m\x1b[H\x1b[2JKeys:\x1b[?12l\x1b[?25h"));
}

// A painter on a clock of its own, for the bells' spacing.
class BellTerminal {
  public:
    BellTerminal()
        : painter_(
              testing::xtermLike(), {kWidth, kHeight},
              [this](std::string_view bytes) { sent_ += bytes; }, [this] { return now_; }) {
        painter_.show(screen_);
    }

    void at(int milliseconds) {
        now_ = ScreenPainter::Clock::time_point(std::chrono::milliseconds(1000 + milliseconds));
    }
    // The bytes of a show() with `bells` bells more, and `text` written at the top left.
    std::string show(long bells, std::string_view text = {}) {
        screen_.bellCount += bells;
        write(screen_, 1, 1, text);
        return take([&] { painter_.show(screen_); });
    }
    std::string ringDueBell() {
        return take([&] { painter_.ringDueBell(); });
    }
    // Milliseconds from the start of the clock to the next bell, or -1 for none.
    long nextBellAt() const {
        const auto due = painter_.nextBellDue();
        return due ? std::chrono::duration_cast<std::chrono::milliseconds>(
                         *due - ScreenPainter::Clock::time_point(std::chrono::milliseconds(1000)))
                         .count()
                   : -1;
    }

  private:
    template <typename Action>
    std::string take(Action action) {
        sent_.clear();
        action();
        return visible(sent_);
    }

    ScreenPainter::Clock::time_point now_{std::chrono::milliseconds(1000)};
    std::string sent_;
    Screen screen_{kWidth, kHeight};
    ScreenPainter painter_;
};

// xterm merges a bell within 200 ms of the last into it; the two bells of a wrong answer must
// both be heard.
TEST(PainterBells, TheBellsOfOneUpdateRingAQuarterOfASecondApart) {
    BellTerminal terminal;
    EXPECT_EQ(terminal.show(2), "\\a");
    EXPECT_EQ(terminal.nextBellAt(), 250);
    terminal.at(249);
    EXPECT_EQ(terminal.ringDueBell(), "");
    terminal.at(250);
    EXPECT_EQ(terminal.ringDueBell(), "\\a");
    EXPECT_EQ(terminal.nextBellAt(), -1);
    terminal.at(900);
    EXPECT_EQ(terminal.ringDueBell(), "");
}

// Never more than three wait: a text full of byte 7, or a key held down that rings, does not
// ring on long after.
TEST(PainterBells, ABurstRingsThreeTimesAndNoMoreWait) {
    BellTerminal terminal;
    EXPECT_EQ(terminal.show(40), "\\a");
    terminal.at(100);
    EXPECT_EQ(terminal.show(40), "");
    for (const int at : {250, 500, 750}) {
        terminal.at(at);
        EXPECT_EQ(terminal.ringDueBell(), "\\a") << at << " ms";
    }
    EXPECT_EQ(terminal.nextBellAt(), -1);
}

// The screen goes out at once; only the bell waits for its turn.
TEST(PainterBells, AWaitingBellHoldsNothingBack) {
    BellTerminal terminal;
    EXPECT_EQ(terminal.show(1), "\\a");
    terminal.at(100);
    EXPECT_EQ(terminal.show(2, "A"), "A\\r");
    EXPECT_EQ(terminal.nextBellAt(), 250);
    terminal.at(260);
    EXPECT_EQ(terminal.show(0, "B"), "\\aB\\r") << "a due bell rings with the update";
    EXPECT_EQ(terminal.nextBellAt(), 510);
    terminal.at(600);
    EXPECT_EQ(terminal.ringDueBell(), "\\a");
}

}  // namespace
}  // namespace lexbrio
