/*
 * Runs the program on a curses terminal. runOnTerminal checks both standard streams, starts
 * curses, attaches a CursesBackend and calls the program. When input ends, waitKey throws
 * InputEnded, which runOnTerminal turns into the exit status before endwin gives the terminal
 * back.
 */
#include "console/terminal/terminal.h"

#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>

#include "console/console.h"
#include "console/cp437.h"

namespace lexbrio {
namespace {

constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

class CursesBackend : public Backend {
  public:
    CursesBackend() {
        start_color();
        // Pairs 1 to 64 cover eight foregrounds by eight backgrounds; starting at 1 leaves out
        // pair 0, the terminal's default colours.
        for (short fg = 0; fg < 8; ++fg) {
            for (short bg = 0; bg < 8; ++bg) {
                init_pair(static_cast<short>(1 + fg * 8 + bg), kCursesColour[fg],
                          kCursesColour[bg]);
            }
        }
    }
    int width() const override { return COLS; }
    int height() const override { return LINES; }
    void show(const Screen& screen) override {
        // Every cell is handed over each time; refresh() sends only what differs from the contents
        // curses last recorded.
        for (int row = 1; row <= screen.height(); ++row) {
            for (int col = 1; col <= screen.width(); ++col) {
                const Cell& cell = screen.at(col, row);
                wchar_t glyph[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), 0};
                cchar_t c;
                // Bright colours keep their base pair and add bold: foreground 15 on background 1
                // is pair 1 + 7 * 8 + 1 = 58, in bold.
                const attr_t bold = cell.fg >= 8 ? A_BOLD : A_NORMAL;
                setcchar(&c, glyph, bold, static_cast<short>(1 + (cell.fg & 7) * 8 + cell.bg),
                         nullptr);
                mvadd_wch(row - 1, col - 1, &c);
            }
        }
        move(screen.cursorRow - 1, screen.cursorColumn - 1);
        curs_set(screen.cursorShape == CursorShape::none ? 0 : 1);
        refresh();
    }
    Key waitKey() override {
        for (;;) {
            wint_t ch = 0;
            const int kind = get_wch(&ch);
            if (kind == ERR) {
                throw InputEnded(1);
            }
            if (kind == KEY_CODE_YES) {
                switch (ch) {
                    case KEY_UP:
                        return {true, 72};
                    case KEY_DOWN:
                        return {true, 80};
                    case KEY_LEFT:
                        return {true, 75};
                    case KEY_RIGHT:
                        return {true, 77};
                    case KEY_BACKSPACE:
                        return {false, 8};
                    case KEY_ENTER:
                        return {false, 13};
                    default:
                        // Restarts the wait, so an unlisted key code such as KEY_RESIZE does not
                        // reach the program.
                        continue;
                }
            }
            if (ch == 127)
                return {false, 8};
            if (ch == '\n')
                return {false, 13};
            const int byte = ch < 128 ? static_cast<int>(ch) : unicodeToCp437(ch);
            if (byte < 0) {
                beep();
                continue;
            }
            return {false, static_cast<std::uint8_t>(byte)};
        }
    }
};

}  // namespace

int runOnTerminal(int (*program)()) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("lexbrio needs a terminal on its standard input and output.\n", stderr);
        return 1;
    }
    // Must come before initscr: curses takes the encoding of wide glyphs and typed characters from
    // the locale.
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    // Return then arrives as carriage return (13) instead of line feed; waitKey maps line feed to
    // 13 as well.
    nonl();
    keypad(stdscr, TRUE);
    int status = 0;
    // Comes after initscr, since the backend's constructor calls start_color, which needs a
    // running screen.
    attachConsole(std::make_unique<CursesBackend>());
    try {
        status = program();
    } catch (const InputEnded& ended) {
        status = ended.exitStatus;
    }
    endwin();
    return status;
}

}  // namespace lexbrio
