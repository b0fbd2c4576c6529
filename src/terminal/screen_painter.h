// Shows the in-memory screen on the terminal, sending only what changed since the last show.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "terminal/colour_mapping.h"
#include "terminal/drawn_cell.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_checks.h"
#include "terminal/terminal_output.h"

namespace lexbrio {

class ScreenPainter {
  public:
    using Clock = std::chrono::steady_clock;
    // Terminals that merge bells closer together than this (xterm: 200 ms) still ring each.
    static constexpr std::chrono::milliseconds kBellSpacing{250};
    // The bells waiting to ring at most: a burst (a text full of byte 7) rings only a few.
    static constexpr int kMostBellsWaiting = 3;

    // Paints on a terminal of `caps` and `size`; the bytes of each update go to `sink`. `now`
    // tells the time, for the spacing of the bells.
    ScreenPainter(TerminalCapabilities caps, TerminalSize size, ByteSink sink,
                  std::function<Clock::time_point()> now = Clock::now);

    // Brings the terminal up to date with `screen`: its changed cells, the cursor, and its new
    // bells, the first of which rings with the update if the last rang long enough ago.
    void show(const Screen& screen);
    // Draws `screen`, the one last shown, again from scratch on a terminal now of `size`: the
    // terminal's own content is lost after a resize or a return from Ctrl+Z.
    void repaintAll(const Screen& screen, TerminalSize size);

    // When the next waiting bell is due; nothing when none waits. The key wait rings it then.
    std::optional<Clock::time_point> nextBellDue() const;
    // Rings the waiting bell that is due now, if any.
    void ringDueBell();

  private:
    void wantRow(const Screen& screen, int row);
    // Sets the wanted row `row` (1-based) when it holds only blanks, and says whether it did.
    bool wantBlankRow(const Screen& screen, int row);
    void queueBells(long count);
    // Adds the bell that is due now, if any, to the update being written.
    void addDueBell();
    void paint(const Screen& screen, bool everything);
    void clearAll();
    void paintRow(int row);
    int putGlyphsAfter(int row, int col);
    std::string rewriteUpTo(int row, int col) const;
    void showTooSmall();

    TerminalOutput output_;
    TerminalSize terminalSize_;
    int width_ = 0;
    int height_ = 0;
    std::vector<DrawnCell> painted_;    // what the terminal shows
    std::vector<DrawnCell> wantedRow_;  // the row being painted, as it is to be drawn
    std::vector<LookRun> lookRuns_;     // ... and its cells' looks
    bool paintedValid_ = false;
    bool tooSmallShown_ = false;
    int cursorColumn_ = 1;
    int cursorRow_ = 1;
    bool cursorWanted_ = true;
    long bellsSeen_ = 0;  // the screen's bell count at the last show
    std::function<Clock::time_point()> now_;
    int bellsWaiting_ = 0;
    Clock::time_point lastBell_ = Clock::time_point::min();  // none rang yet
};

}  // namespace lexbrio
