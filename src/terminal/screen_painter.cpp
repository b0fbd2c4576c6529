#include "terminal/screen_painter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/cp437.h"

namespace lexbrio {
namespace {

// Marks a painted cell whose content the terminal does not know, so that it differs from any.
constexpr wchar_t kUnknownGlyph = static_cast<wchar_t>(0xFFFF);
// The right half of the wide character in the cell before: drawn with it, never by itself.
constexpr wchar_t kContinuation = static_cast<wchar_t>(0xFFFE);

// A cell's glyph as it goes to the terminal: a C1 control, which a terminal would obey, as "?".
wchar_t drawnGlyph(char32_t ch) {
    const char32_t glyph = cellGlyph(ch);
    return static_cast<wchar_t>(glyph >= 0x80 && glyph < 0xA0 ? U'?' : glyph);
}

// Changed blank cells up to the end of a row that make a clear-to-end-of-line worth its bytes.
constexpr int kClearWorthIt = 3;
// A run of blanks inside a row worth erasing (and moving past) rather than writing.
constexpr int kEraseWorthIt = 10;
// The longest gap of unchanged cells worth writing again instead of moving over: longer ones
// never cost less than a move right.
constexpr int kRewriteLimit = 4;

}  // namespace

ScreenPainter::ScreenPainter(TerminalCapabilities caps, TerminalSize size, ByteSink sink,
                             std::function<Clock::time_point()> now)
    : output_(std::move(caps), size.columns, std::move(sink)),
      terminalSize_(size),
      now_(std::move(now)) {}

void ScreenPainter::show(const Screen& screen) {
    width_ = screen.width();
    height_ = screen.height();
    cursorColumn_ = std::clamp(screen.cursorColumn, 1, width_);
    cursorRow_ = std::clamp(screen.cursorRow, 1, height_);
    cursorWanted_ = screen.cursorShape == CursorShape::normal;
    queueBells(screen.bellCount - bellsSeen_);
    bellsSeen_ = screen.bellCount;
    addDueBell();
    paint(screen, false);
}

// Row `row` (1-based) of `screen` as it is to be drawn, into wantedRow_.
void ScreenPainter::wantRow(const Screen& screen, int row) {
    const std::size_t width = static_cast<std::size_t>(width_);
    wantedRow_.resize(width);
    if (wantBlankRow(screen, row)) {
        return;
    }
    const std::span<const Cell> cells(&screen.at(1, row), width);
    lookRuns_.reserve(width);
    rowLooks(cells, output_.depth(), lookRuns_);
    DrawnCell* drawn = wantedRow_.data();
    // The cell before is the first half of a wide character, drawn whole.
    bool wideBefore = false;
    for (const LookRun& run : lookRuns_) {
        const DrawnCell inLook(L' ', run.look);  // packed once for the run's cells
        std::size_t col = run.start;
        if (wideBefore && cells[col].part == CellPart::continuation) {
            // The second half of a wide character is drawn in the first half's look.
            drawn[col] = drawn[col - 1].withGlyph(kContinuation);
            ++col;
        }
        wideBefore = false;
        if (run.look.blank) {
            std::fill(drawn + col, drawn + run.end, inLook);  // a wide character too
            continue;
        }
        for (; col < run.end; ++col) {
            const Cell cell = cells[col];
            if (cell.part == CellPart::continuation) {
                drawn[col] = wideBefore ? inLook.withGlyph(kContinuation) : inLook;
                wideBefore = false;
                continue;
            }
            // A wide character at the row's end has no room.
            const bool wide = cell.part == CellPart::wideStart;
            wideBefore = wide && col + 1 < width;
            drawn[col] = inLook.withGlyph(wide && !wideBefore ? L'?' : drawnGlyph(cell.ch));
        }
    }
}

// Most rows of a screen hold nothing but blanks: each cell is then drawn as a space in its
// background's blank look, as rowLooks would have it (the run reaches the row's end), without
// the look of every cell worked out. The row is looked at whole, without a branch for each
// cell, which the compiler does several cells at a time: the fields of all its cells ORed
// together (and the backgrounds ANDed) tell whether every character is a space or 0 (which
// differ only in the space's bit), whether any cell is the second half of a wide character
// (the one part whose value has the 2 bit) and whether all have one background. Nearly every
// such row is of one background and is filled in one go.
bool ScreenPainter::wantBlankRow(const Screen& screen, int row) {
    const Cell* cells = &screen.at(1, row);
    std::uint32_t anyCh = 0;
    std::uint32_t anyPart = 0;
    std::uint32_t anyBg = 0;
    std::uint32_t allBg = ~0U;
    for (int col = 0; col < width_; ++col) {
        const Cell cell = cells[col];
        anyCh |= cell.ch;
        anyPart |= static_cast<std::uint32_t>(cell.part);
        anyBg |= cell.bg;
        allBg &= cell.bg;
    }
    static_assert(static_cast<std::uint32_t>(CellPart::continuation) == 2);
    if ((anyCh & ~0x20U) != 0 || (anyPart & 2) != 0) {
        return false;
    }
    DrawnCell* drawn = wantedRow_.data();
    if (anyBg == allBg) {
        std::fill_n(drawn, width_,
                    DrawnCell(L' ', blankLook(static_cast<int>(anyBg), output_.depth())));
        return true;
    }
    int bg = -1;
    DrawnCell blank;
    for (int col = 0; col < width_; ++col) {
        if (cells[col].bg != bg) {
            bg = cells[col].bg;
            blank = DrawnCell(L' ', blankLook(bg, output_.depth()));
        }
        drawn[col] = blank;
    }
    return true;
}

void ScreenPainter::repaintAll(const Screen& screen, TerminalSize size) {
    terminalSize_ = size;
    output_.forget();
    output_.setWidth(size.columns);
    paintedValid_ = false;
    tooSmallShown_ = false;
    if (width_ > 0) {
        paint(screen, true);
    }
}

void ScreenPainter::queueBells(long count) {
    bellsWaiting_ =
        static_cast<int>(std::min<long>(bellsWaiting_ + std::max(count, 0L), kMostBellsWaiting));
}

std::optional<ScreenPainter::Clock::time_point> ScreenPainter::nextBellDue() const {
    if (bellsWaiting_ == 0) {
        return std::nullopt;
    }
    return lastBell_ + kBellSpacing;
}

void ScreenPainter::addDueBell() {
    const auto due = nextBellDue();
    if (!due) {
        return;
    }
    const Clock::time_point now = now_();
    if (now < *due) {
        return;
    }
    output_.ringBell();
    lastBell_ = now;
    --bellsWaiting_;
}

void ScreenPainter::ringDueBell() {
    addDueBell();
    output_.flush();
}

void ScreenPainter::clearAll() {
    const CellLook blank = blankLook(0, output_.depth());
    output_.setLook(blank);
    output_.clearScreen();
    // Without background colour erase the cleared cells have the terminal's default colours,
    // which no cell of the screen has: each must be drawn.
    painted_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                    output_.clearsWithBackground() ? DrawnCell(L' ', blank)
                                                   : DrawnCell(kUnknownGlyph, CellLook{}));
}

void ScreenPainter::paint(const Screen& screen, bool everything) {
    if (terminalSize_.columns < width_ || terminalSize_.rows < height_) {
        showTooSmall();
        return;
    }
    if (everything || tooSmallShown_ || !paintedValid_) {
        clearAll();
        tooSmallShown_ = false;
    }
    // The wanted screen a row at a time, from the screen itself: it is not kept, since the
    // screen is there to draw it again from after a resize or Ctrl+Z.
    for (int row = 0; row < height_; ++row) {
        wantRow(screen, row + 1);
        paintRow(row);
    }
    paintedValid_ = true;
    if (cursorWanted_) {
        output_.moveTo(cursorRow_ - 1, cursorColumn_ - 1);
    }  // a hidden cursor's place does not matter, and moving it costs bytes
    output_.showCursor(cursorWanted_);
    output_.flush();
}

void ScreenPainter::paintRow(int row) {
    const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
    const DrawnCell* want = wantedRow_.data();
    DrawnCell* have = &painted_[base];
    // Most rows are as painted: the cells to change are sought first, a whole row at once.
    if (std::memcmp(want, have, static_cast<std::size_t>(width_) * sizeof(DrawnCell)) == 0) {
        return;
    }
    int col = 0;
    while (col < width_ && want[col] == have[col]) {
        ++col;
    }
    if (col == width_) {
        return;
    }
    // From `clearFrom` to the end, the wanted row is one blank look throughout.
    int clearFrom = width_;
    const DrawnCell last = want[width_ - 1];
    if (last.blank()) {
        while (clearFrom > 0 && want[clearFrom - 1] == last) {
            --clearFrom;
        }
    }
    const bool lastRow = row == height_ - 1;
    // The look last set in this row: a run of cells in one look sets it once.
    const DrawnCell* lookSet = nullptr;
    const auto setLookOf = [&](const DrawnCell& cell) {
        if (lookSet == nullptr || !cell.sameLook(*lookSet)) {
            output_.setLook(cell.look());
            lookSet = &cell;
        }
    };
    for (; col < width_; ++col) {
        if (want[col] == have[col]) {
            continue;
        }
        if (want[col].blank() && output_.clearsWithBackground()) {
            int changed = 0;
            for (int c = col; c < width_ && col >= clearFrom; ++c) {
                changed += want[c] == have[c] ? 0 : 1;
            }
            if (changed >= kClearWorthIt) {
                output_.moveTo(row, col);
                setLookOf(want[col]);
                if (output_.clearToEndOfLine()) {
                    std::fill(have + col, have + width_, last);
                    return;
                }
            }
            int end = col;
            while (end < width_ && want[end] == want[col]) {
                ++end;
            }
            if (end - col >= kEraseWorthIt) {
                output_.moveTo(row, col);
                setLookOf(want[col]);
                if (output_.eraseCharacters(end - col)) {
                    std::copy(want + col, want + end, have + col);
                    col = end - 1;
                    continue;
                }
            }
        }
        const int cells = col + 1 < width_ && want[col + 1].glyph() == kContinuation ? 2 : 1;
        if (lastRow && col + cells == width_ && !output_.canWriteLastCell()) {
            return;  // writing it would scroll the whole screen up
        }
        if (output_.row() != row || output_.col() != col) {
            output_.moveTo(row, col, rewriteUpTo(row, col));
        }
        setLookOf(want[col]);
        output_.put(want[col].glyph(), cells == 2);
        // A wide character written over half of one the terminal shows loses its other half;
        // that cell differs from the wanted one anyway, which is never a second half there.
        have[col] = want[col];
        if (cells == 2) {
            have[col + 1] = want[col + 1];
        }
        col = putGlyphsAfter(row, col + cells - 1);
    }
}

// The cells after `col`, just written, that need nothing but their glyphs, one after another:
// each changed, in the same look, a glyph of its own (not a blank, which may be erased, nor a
// wide character) and not the row's last (which may be the screen's). Gives the last cell
// written. Mostly the cells of a text, which the loop above would take one by one.
int ScreenPainter::putGlyphsAfter(int row, int col) {
    const DrawnCell* want = wantedRow_.data();
    DrawnCell* have = &painted_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_)];
    const DrawnCell written = want[col];
    int next = col + 1;
    while (next + 1 < width_ && !(want[next] == have[next]) && want[next].sameLook(written) &&
           !want[next].blank() && want[next + 1].glyph() != kContinuation) {
        output_.put(want[next].glyph());
        have[next] = want[next];
        ++next;
    }
    return next - 1;
}

// Writing the unchanged cells between the cursor and `col` may be cheaper than moving over
// them: they are offered when they show in the current look, in ASCII (one byte a cell,
// whatever the locale's character set).
std::string ScreenPainter::rewriteUpTo(int row, int col) const {
    std::string rewrite;
    const int from = output_.row() == row ? output_.col() : -1;
    if (from < 0 || from >= col || col - from > kRewriteLimit) {
        return rewrite;
    }
    const DrawnCell* want = wantedRow_.data();
    for (int c = from; c < col; ++c) {
        if (!output_.lookIs(want[c].look()) || want[c].glyph() >= 0x80) {
            return {};
        }
        rewrite += static_cast<char>(want[c].glyph());
    }
    return rewrite;
}

void ScreenPainter::showTooSmall() {
    if (tooSmallShown_) {
        output_.flush();  // a bell, perhaps; the request stands as it is
        return;
    }
    output_.forget();
    output_.setWidth(terminalSize_.columns);
    const std::string text = largerWindowRequest(width_, height_);
    const int length = std::min(static_cast<int>(text.size()), terminalSize_.columns);
    output_.setLook(blankLook(0, output_.depth()));
    output_.clearScreen();
    output_.moveTo(terminalSize_.rows / 2, std::max(0, (terminalSize_.columns - length) / 2));
    output_.putText(text.substr(0, static_cast<std::size_t>(length)));
    output_.showCursor(false);
    output_.flush();
    tooSmallShown_ = true;
    paintedValid_ = false;
}

}  // namespace lexbrio
