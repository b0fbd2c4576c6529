// Shows the in-memory screen on the terminal, sending only what changed since the last show.
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"
#include "console/terminal/colour_mapping.h"
#include "console/terminal/terminal_capabilities.h"
#include "console/terminal/terminal_checks.h"
#include "console/terminal/terminal_output.h"

namespace lexbrio {

class ScreenPainter {
  public:
    // Paints on a terminal of `caps` and `size`; the bytes of each update go to `sink`.
    ScreenPainter(TerminalCapabilities caps, TerminalSize size, ByteSink sink);

    // Brings the terminal up to date with `screen`: its changed cells, the cursor, the bell.
    void show(const Screen& screen);
    // Draws the last shown screen again from scratch on a terminal now of `size`: the
    // terminal's own content is lost after a resize or a return from Ctrl+Z.
    void repaintAll(TerminalSize size);
    void bell();

  private:
    // A cell as it goes to the terminal.
    struct Drawn {
        wchar_t glyph = L' ';
        CellLook look;
        bool operator==(const Drawn&) const = default;
    };

    void paint(bool everything);
    void clearAll();
    void paintRow(int row);
    std::string rewriteUpTo(int row, int col) const;
    void showTooSmall();

    TerminalOutput output_;
    TerminalSize terminalSize_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Drawn> wanted_;   // the screen as last given to show()
    std::vector<Drawn> painted_;  // what the terminal shows
    bool paintedValid_ = false;
    bool tooSmallShown_ = false;
    int cursorColumn_ = 1;
    int cursorRow_ = 1;
    bool cursorWanted_ = true;
    long bellsRung_ = 0;
};

}  // namespace lexbrio
