// The painter on terminals: whatever a terminal showed, after an update it shows the new screen,
// every cell's glyph and colours and the cursor, on each kind of terminal the painter knows.
// libvterm stands in for the terminal; the screens are random but shaped like the program's.
// The exact bytes of an update are screen_painter_test.cpp's business: here any bytes will do
// that leave the right picture.
#include <gtest/gtest.h>

#ifdef LEXBRIO_HAVE_LIBVTERM

#include <vterm.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "base/unicode_text.h"
#include "capability_sets.h"
#include "console/colours.h"
#include "console/keys.h"
#include "console/screen.h"
#include "row_looks.h"
#include "terminal/colour_mapping.h"
#include "terminal/screen_painter.h"

namespace lexbrio {
namespace {

using testing::rowLooks;
using testing::visible;

constexpr int kWidth = 80;
constexpr int kHeight = 25;
constexpr int kPairsPerTerminal = 300;
constexpr std::uint64_t kDefaultSeed = 20250611;
constexpr const char* kSeedVariable = "LEXBRIO_PAINTER_SEED";

// libvterm as the terminal a description stands for. libvterm erases in the current
// background (bce) and wraps only with the character after the last column (xenl); where the
// description says otherwise, the bytes are adapted on their way in so that libvterm's screen
// shows what that terminal's would: an erase under a background colour leaves the default
// background, and a character in the last column wraps at once (at the bottom, scrolling).
class TerminalModel {
  public:
    explicit TerminalModel(const TerminalCapabilities& caps)
        : vterm_(vterm_new(kHeight, kWidth)),
          erasesInBackground_(caps.backColourErase),
          wrapsAtOnce_(caps.autoMargins && !caps.newlineGlitch) {
        vterm_set_utf8(vterm_, 1);
        state_ = vterm_obtain_state(vterm_);
        screen_ = vterm_obtain_screen(vterm_);
        callbacks_.settermprop = &TerminalModel::propertySet;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    ~TerminalModel() { vterm_free(vterm_); }
    TerminalModel(const TerminalModel&) = delete;
    TerminalModel& operator=(const TerminalModel&) = delete;

    void feed(std::string_view bytes);

    // 0-based.
    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
        return cell;
    }
    VTermPos cursor() const {
        VTermPos place{};
        vterm_state_get_cursorpos(state_, &place);
        return place;
    }
    bool cursorVisible() const { return cursorVisible_; }

  private:
    static int propertySet(VTermProp property, VTermValue* value, void* user) {
        if (property == VTERM_PROP_CURSORVISIBLE) {
            static_cast<TerminalModel*>(user)->cursorVisible_ = value->boolean != 0;
        }
        return 1;
    }

    void write(std::string_view bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }
    void eraseInDefaultBackground(std::string_view erase);

    VTerm* vterm_;
    VTermState* state_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};  // libvterm keeps a pointer to it
    bool erasesInBackground_;
    bool wrapsAtOnce_;
    bool cursorVisible_ = true;
};

bool isFinalByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

// Where the escape sequence at `start` ends: a CSI at its final byte, any other after its
// intermediates (ESC ( B) and final.
std::size_t escapeEnd(std::string_view bytes, std::size_t start) {
    std::size_t end = start + 1;
    if (end < bytes.size() && bytes[end] == '[') {
        ++end;
        while (end < bytes.size() && !isFinalByte(static_cast<unsigned char>(bytes[end]))) {
            ++end;
        }
    } else {
        while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x2F) {
            ++end;
        }
    }
    return std::min(end + 1, bytes.size());
}

// The sequences that fill cells with the background: erase in line and display, erase,
// insert and delete characters and lines, scroll.
bool erasesCells(std::string_view sequence) {
    return sequence.size() >= 3 && sequence[1] == '[' &&
           std::string_view("KJX@PLMST").find(sequence.back()) != std::string_view::npos;
}

bool startsGlyph(unsigned char byte) {
    return (byte >= 0x20 && byte < 0x7F) || byte >= 0xC0;
}

void TerminalModel::feed(std::string_view bytes) {
    std::size_t passed = 0;  // the bytes before this one have gone in
    auto passUpTo = [&](std::size_t end) {
        write(bytes.substr(passed, end - passed));
        passed = end;
    };
    std::size_t next = 0;
    while (next < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[next]);
        if (byte == kEscape) {
            const std::size_t end = escapeEnd(bytes, next);
            const std::string_view sequence = bytes.substr(next, end - next);
            if (!erasesInBackground_ && erasesCells(sequence)) {
                passUpTo(next);
                eraseInDefaultBackground(sequence);
                passed = end;
            }
            next = end;
        } else if (wrapsAtOnce_ && startsGlyph(byte)) {
            std::size_t end = next + 1;
            while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
                ++end;
            }
            passUpTo(next);
            std::size_t at = next;
            char32_t glyph = U'?';
            decodeUtf8(bytes, at, glyph);
            const bool lastColumn = cursor().col + cellWidth(glyph) - 1 == kWidth - 1;
            passUpTo(end);
            if (lastColumn) {
                write("\r\n");
            }
            next = end;
        } else {
            ++next;
        }
    }
    passUpTo(bytes.size());
}

void TerminalModel::eraseInDefaultBackground(std::string_view erase) {
    VTermValue background{};
    vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &background);
    const VTermColor& colour = background.color;
    if (VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        write(erase);
        return;
    }
    write("\x1b[49m");
    write(erase);
    write(VTERM_COLOR_IS_INDEXED(&colour)
              ? "\x1b[48;5;" + std::to_string(colour.indexed.idx) + "m"
              : "\x1b[48;2;" + std::to_string(colour.rgb.red) + ";" +
                    std::to_string(colour.rgb.green) + ";" + std::to_string(colour.rgb.blue) + "m");
}

// A cell as a terminal shows it.
struct Appearance {
    static constexpr int kDefault = -1;  // the terminal's default colour
    static constexpr int kDirect = -2;   // a colour given as RGB, which the painter never sends
    char32_t glyph = U' ';
    int fg = kDefault;
    int bg = kDefault;
    bool bold = false;
    bool reverse = false;
    int width = 1;
};

// libvterm's mark of the second cell of a wide character.
constexpr std::uint32_t kVtermContinuation = 0xFFFFFFFF;

int colourNumber(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return Appearance::kDefault;
    }
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : Appearance::kDirect;
}

Appearance appearanceOf(const VTermScreenCell& cell) {
    Appearance shown;
    shown.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    shown.fg = colourNumber(cell.fg, true);
    shown.bg = colourNumber(cell.bg, false);
    shown.bold = cell.attrs.bold != 0;
    shown.reverse = cell.attrs.reverse != 0;
    shown.width = cell.width;
    return shown;
}

std::string describe(const Appearance& shown) {
    std::string text;
    if (shown.glyph >= 0x20 && shown.glyph < 0x7F) {
        text = std::string("'") + static_cast<char>(shown.glyph) + "'";
    } else {
        static constexpr char kHex[] = "0123456789ABCDEF";
        text = "U+";
        for (int shift = 12; shift >= 0; shift -= 4) {
            text += kHex[(shown.glyph >> shift) & 15];
        }
    }
    auto colour = [](int number) {
        return number == Appearance::kDefault  ? std::string("default")
               : number == Appearance::kDirect ? std::string("RGB")
                                               : std::to_string(number);
    };
    text += " fg " + colour(shown.fg) + " bg " + colour(shown.bg);
    text += shown.bold ? " bold" : "";
    text += shown.reverse ? " reverse" : "";
    text += shown.width == 2 ? " wide" : "";
    return text;
}

// Where the terminal differs from `screen`, as the terminal's colour mapping draws it; nothing
// when it shows it. A blank's foreground and boldness cannot be seen and are not compared, so
// that any way of drawing blanks does; its background and reverse video can be.
std::optional<std::string> differenceFrom(const Screen& screen, const TerminalModel& terminal,
                                          const TerminalCapabilities& caps) {
    const ColourDepth depth = TerminalOutput(caps, kWidth, [](std::string_view) {}).depth();
    const bool lastCellWritable = !caps.autoMargins || caps.newlineGlitch;
    std::vector<Cell> row(kWidth);
    for (int r = 0; r < kHeight; ++r) {
        for (int c = 0; c < kWidth; ++c) {
            row[static_cast<std::size_t>(c)] = screen.at(c + 1, r + 1);
        }
        const std::vector<CellLook> looks = rowLooks(row, depth);
        bool wideBefore = false;
        for (int c = 0; c < kWidth; ++c) {
            const Cell& cell = row[static_cast<std::size_t>(c)];
            const CellLook& look = looks[static_cast<std::size_t>(c)];
            // A wide character shows in two cells, the second of which is libvterm's mark.
            const bool wide = cell.part == CellPart::wideStart && !look.blank && c + 1 < kWidth;
            const bool lastRow = r == kHeight - 1;
            if (lastRow && c + (wide ? 1 : 0) == kWidth - 1 && !lastCellWritable) {
                break;  // such a terminal cannot show it without scrolling
            }
            if (wideBefore) {
                wideBefore = false;
                if (terminal.cell(r, c).chars[0] != kVtermContinuation) {
                    return "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                           ": wanted the second half of a wide character, got " +
                           describe(appearanceOf(terminal.cell(r, c)));
                }
                continue;
            }
            wideBefore = wide;
            const bool glyphShows = !look.blank && cell.ch != ' ' && cell.ch != 0 &&
                                    cell.part != CellPart::continuation;
            Appearance wanted;
            wanted.glyph = glyphShows ? cellGlyph(cell.ch) : U' ';
            wanted.width = wide ? 2 : 1;
            if (depth != ColourDepth::none) {
                wanted.fg = look.fg;
                wanted.bg = look.bg;
            }
            wanted.bold = look.bold;
            wanted.reverse = look.reverse;
            Appearance got = appearanceOf(terminal.cell(r, c));
            // libvterm keeps the second half of a wide character written over by a narrow one
            // or a blank, where a terminal blanks it; the cell over it still shows as itself.
            if (got.width == 2 && cellWidth(got.glyph) != 2) {
                got.width = 1;
            }
            const bool same = got.glyph == wanted.glyph && got.bg == wanted.bg &&
                              got.reverse == wanted.reverse && got.width == wanted.width &&
                              (!glyphShows || (got.fg == wanted.fg && got.bold == wanted.bold));
            if (!same) {
                return "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                       ": wanted " + describe(wanted) + (glyphShows ? "" : " (a blank)") +
                       ", got " + describe(got);
            }
        }
    }
    const VTermPos cursor = terminal.cursor();
    if (screen.cursorShape == CursorShape::normal) {
        const int wantedRow = std::clamp(screen.cursorRow, 1, kHeight);
        const int wantedColumn = std::clamp(screen.cursorColumn, 1, kWidth);
        if (cursor.row + 1 != wantedRow || cursor.col + 1 != wantedColumn) {
            return "cursor at row " + std::to_string(cursor.row + 1) + ", column " +
                   std::to_string(cursor.col + 1) + ", wanted at row " + std::to_string(wantedRow) +
                   ", column " + std::to_string(wantedColumn);
        }
    }
    // A terminal that cannot hide the cursor shows it throughout.
    const bool wantedVisible =
        screen.cursorShape == CursorShape::normal || caps.cursorInvisible.empty();
    if (terminal.cursorVisible() != wantedVisible) {
        return std::string("cursor ") + (wantedVisible ? "hidden" : "shown") + ", wanted " +
               (wantedVisible ? "shown" : "hidden");
    }
    return std::nullopt;
}

// Screens shaped like the program's: a background, windows of other ones, lines of words in a
// few colours with short and long blank runs between them, blank tails, text up to the last
// column; and the program's kinds of change to them.
class ScreenMaker {
  public:
    explicit ScreenMaker(std::seed_seq& seed) : engine_(seed) {
        // The colours of a pair's screens: some the program uses (the menu's light cyan, the
        // chooser's highlight and its normal cyan, red messages) and one of any kind, which
        // may be a glyph on its own colour or a bright one on its dark form.
        const Cell common[] = {{' ', kLightGrey, kBlack}, {' ', kLightCyan, kBlack},
                               {' ', kWhite, kBlue},      {' ', kCyan, kBlack},
                               {' ', kRed, kBlack},       {' ', kBrown, kLightGrey}};
        std::vector<Cell> pool(std::begin(common), std::end(common));
        std::shuffle(pool.begin(), pool.end(), engine_);
        colours_.assign(pool.begin(), pool.begin() + between(2, 4));
        colours_.push_back(Cell{' ', static_cast<std::uint32_t>(between(0, 15) & 15),
                                static_cast<std::uint32_t>(between(0, 7) & 7)});
    }

    Screen screen() {
        Screen screen(kWidth, kHeight);
        const int background = chance(70) ? kBlack : between(0, 7);
        screen.fill(screen.whole(), blank(background));
        for (int windows = between(0, 2); windows > 0; --windows) {
            screen.fill(area(), blank(between(0, 7)));
        }
        for (int row = 1; row <= kHeight; ++row) {
            if (chance(60)) {
                line(screen, row);
            }
        }
        if (chance(40)) {
            line(screen, kHeight, kWidth);  // into the bottom right cell
        }
        moveCursor(screen);
        return screen;
    }

    void changeOneCell(Screen& screen) {
        const int row = between(1, kHeight);
        const int col = column();
        Cell& cell = screen.at(col, row);
        const int kind = between(0, 2);
        if (kind == 0) {
            // Over half of a wide character, now and then.
            put(screen, col, row, glyphIn(colour()));
        } else if (kind == 1) {
            screen.put(col, row, U' ', cell);
        } else {
            const Cell look = colour();
            cell.fg = look.fg;
            cell.bg = look.bg;
        }
        if (chance(20)) {
            moveCursor(screen);
            screen.cursorRow = row;
        } else if (chance(30)) {
            moveCursor(screen);
        }
    }

    void edit(Screen& screen) {
        for (int edits = between(1, 4); edits > 0; --edits) {
            switch (between(0, 5)) {
                case 0:  // text written over a row
                    line(screen, between(1, kHeight));
                    break;
                case 1: {  // the rest of a row cleared, as a window's clear to the end of line
                    const int row = between(1, kHeight);
                    screen.fill({between(1, kWidth), row, kWidth, row},
                                blank(screen.at(1, row).bg));
                    break;
                }
                case 2:  // a window cleared
                    screen.fill(area(), blank(between(0, 7)));
                    break;
                case 3:  // a window scrolled
                    screen.scrollUp(area(), blank(between(0, 7)));
                    break;
                case 4: {  // a run of cells in other colours: a highlight moving
                    const Cell look = colour();
                    const int row = between(1, kHeight);
                    const int from = between(1, kWidth);
                    for (int col = from; col <= std::min(kWidth, from + between(1, 20)); ++col) {
                        screen.at(col, row).fg = look.fg;
                        screen.at(col, row).bg = look.bg;
                    }
                    break;
                }
                default:
                    break;
            }
        }
        moveCursor(screen);
    }

  private:
    int between(int low, int high) { return std::uniform_int_distribution(low, high)(engine_); }
    bool chance(int percent) { return between(0, 99) < percent; }
    // The first and last columns more often than the others: terminals differ at the edge.
    int column() {
        const int kind = between(0, 9);
        return kind == 0 ? 1 : kind == 1 ? kWidth : between(1, kWidth);
    }

    Cell colour() { return colours_[static_cast<std::size_t>(between(0, 99)) % colours_.size()]; }
    static Cell blank(int background) {
        return Cell{' ', kLightGrey, static_cast<std::uint32_t>(background & 7)};
    }

    Rect area() {
        const int left = between(1, kWidth);
        const int top = between(1, kHeight);
        return {left, top, between(left, kWidth), between(top, kHeight)};
    }

    // Mostly letters; now and then a letter beyond code page 437, a wide character, a glyph of
    // the upper half or of the control range, or a 0, which shows as a blank.
    Cell glyphIn(Cell look) {
        static constexpr char32_t kLetters[] = {U'\u017C', U'\u0142', U'\u03C3', U'\u0436'};
        static constexpr char32_t kWide[] = {U'\u65E5', U'\u672C', U'\u8A9E',
                                             U'\uD55C', U'\u30A2', U'\uFF21'};
        const int kind = between(0, 99);
        if (kind < 78) {
            look.ch = static_cast<std::uint8_t>(between('a', 'z'));
        } else if (kind < 83) {
            look.ch = kLetters[between(0, 3)] & kCellCharacterMask;
        } else if (kind < 90) {
            look.ch = kWide[between(0, 5)] & kCellCharacterMask;
            look.part = CellPart::wideStart;
        } else if (kind < 95) {
            look.ch =
                cellCharacter(static_cast<std::uint8_t>(between(0x80, 0xFF))) & kCellCharacterMask;
        } else if (kind < 98) {
            look.ch = static_cast<std::uint8_t>(chance(80) ? between(1, 0x1F) : 0x7F);
        } else {
            look.ch = 0;
        }
        return look;
    }

    // Words from a column up to `end` (or an end of its own), in the row's colours, which now
    // and then change between words.
    void line(Screen& screen, int row, int end = 0) {
        int col = chance(50) ? 1 : between(1, kWidth - 10);
        if (end == 0) {
            end = chance(20) ? kWidth : between(col, kWidth);
        }
        Cell look = colour();
        while (col <= end) {
            for (int letters = between(1, 12); letters > 0 && col <= end; --letters) {
                col = put(screen, col, row, glyphIn(look), end);
            }
            const int gapKind = between(0, 99);
            const int gap = gapKind < 70   ? 1
                            : gapKind < 85 ? between(2, 4)
                            : gapKind < 95 ? between(5, 9)
                                           : between(10, 30);
            // The spaces between words are mostly in the text's colours, as a window writes
            // them; sometimes in another's.
            const Cell space = chance(80) ? look : colour();
            for (int spaces = gap; spaces > 0 && col <= end; --spaces) {
                col = put(screen, col, row, Cell{' ', space.fg, space.bg});
            }
            if (chance(15)) {
                look = colour();
            }
        }
    }

    // Writes `glyph` at (col, row) as a window whose last column is `end` does, a wide one in
    // two cells (or, in the last column, a blank there); gives the column after it.
    static int put(Screen& screen, int col, int row, const Cell& glyph, int end = kWidth) {
        const bool wide = glyph.part == CellPart::wideStart;
        if (wide && col == end) {
            screen.put(col, row, U' ', glyph);
            return col + 1;
        }
        screen.put(col, row, glyph.ch, glyph, wide);
        return col + (wide ? 2 : 1);
    }

    void moveCursor(Screen& screen) {
        screen.cursorColumn = column();
        screen.cursorRow = between(1, kHeight);
        screen.cursorShape = chance(70) ? CursorShape::normal : CursorShape::none;
    }

    std::mt19937_64 engine_;
    std::vector<Cell> colours_;
};

struct TerminalCase {
    const char* name;
    TerminalCapabilities (*capabilities)();
};

void PrintTo(const TerminalCase& c, std::ostream* out) {
    *out << c.name;
}

const TerminalCase kTerminals[] = {
    {"XtermLike", testing::xtermLike},     {"EightColoursWithoutErase", testing::eightColours},
    {"NoColour", testing::noColour},       {"LinuxConsole", testing::linuxConsole},
    {"WrapsAtOnce", testing::wrapsAtOnce},
};

// The seed of the pairs: LEXBRIO_PAINTER_SEED when set, so that a failure found with another
// seed can be run again.
std::optional<std::uint64_t> seedOfPairs() {
    const char* value = std::getenv(kSeedVariable);
    if (value == nullptr || *value == '\0') {
        return kDefaultSeed;
    }
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(value, &end, 0);
    if (*end != '\0') {
        return std::nullopt;
    }
    return seed;
}

class PainterOnTerminals : public ::testing::TestWithParam<TerminalCase> {
  protected:
    // The glyphs go out in the locale's character set; the terminal reads UTF-8.
    void SetUp() override {
        savedCharacterType_ = std::setlocale(LC_CTYPE, nullptr);
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
            GTEST_SKIP() << "this system has no C.UTF-8 locale";
        }
    }
    void TearDown() override { std::setlocale(LC_CTYPE, savedCharacterType_.c_str()); }

  private:
    std::string savedCharacterType_;
};

// Each pair: `before` shown by a fresh painter, then `after`, the bytes of both into one
// terminal; it must show each in turn, and showing `after` once more must send nothing.
TEST_P(PainterOnTerminals, ShowEachScreenWhateverCameBefore) {
    const TerminalCase& terminalCase = GetParam();
    const std::optional<std::uint64_t> seed = seedOfPairs();
    ASSERT_TRUE(seed) << kSeedVariable << " is not a number: " << std::getenv(kSeedVariable);
    std::cout << "Pairs of seed " << *seed << " (" << kSeedVariable << " sets it)\n";
    const TerminalCapabilities caps = terminalCase.capabilities();
    static const char* const kKinds[] = {"one cell changed", "edited", "edited", "all new"};
    for (int pair = 0; pair < kPairsPerTerminal; ++pair) {
        std::seed_seq pairSeed{static_cast<std::uint32_t>(*seed),
                               static_cast<std::uint32_t>(*seed >> 32),
                               static_cast<std::uint32_t>(pair)};
        ScreenMaker maker(pairSeed);
        const Screen before = maker.screen();
        Screen after = before;
        const int kind = pair % 4;
        if (kind == 0) {
            maker.changeOneCell(after);
        } else if (kind == 3) {
            after = maker.screen();
        } else {
            maker.edit(after);
        }

        std::string sent;
        ScreenPainter painter(caps, {kWidth, kHeight},
                              [&](std::string_view bytes) { sent += bytes; });
        TerminalModel terminal(caps);
        painter.show(before);
        const std::string first = sent;
        terminal.feed(first);
        std::optional<std::string> fault = differenceFrom(before, terminal, caps);
        std::string second;
        if (fault) {
            *fault = "the first screen: " + *fault;
        } else {
            sent.clear();
            painter.show(after);
            second = sent;
            terminal.feed(second);
            fault = differenceFrom(after, terminal, caps);
            if (fault) {
                *fault = "the second screen: " + *fault;
            }
        }
        if (!fault) {
            sent.clear();
            painter.show(after);
            if (!sent.empty()) {
                fault = "the second screen shown again sent " + visible(sent);
            }
        }
        if (fault) {
            ADD_FAILURE() << terminalCase.name << ", seed " << *seed << " (" << kSeedVariable << "="
                          << *seed << "), pair " << pair << " (" << kKinds[kind] << "): " << *fault
                          << "\nBytes of the first show: " << visible(first)
                          << "\nBytes of the second show: " << visible(second);
            return;  // one pair's bytes are enough to read
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Painter, PainterOnTerminals, ::testing::ValuesIn(kTerminals),
                         [](const ::testing::TestParamInfo<TerminalCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

}  // namespace
}  // namespace lexbrio

#else

// Without libvterm there is no terminal to paint on; the test says so instead of vanishing.
TEST(PainterOnTerminals, NeedLibvterm) {
    GTEST_SKIP() << "built without libvterm (Debian: libvterm-dev)";
}

#endif
