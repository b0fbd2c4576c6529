// A real terminal for end-to-end tests: a private tmux server running one command in a pane,
// with keys sent to it and its screen read back as text and colours.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexbrio::e2e {

// Terminal colour numbers as the pane holds them (the ANSI order, not the PC's).
namespace ansi {
inline constexpr int kDefault = -1;
inline constexpr int kBlack = 0;
inline constexpr int kRed = 1;
inline constexpr int kGreen = 2;
inline constexpr int kYellow = 3;
inline constexpr int kBlue = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kCyan = 6;
inline constexpr int kWhite = 7;
inline constexpr int kBright = 8;  // add to one of the eight for its bright form

// The terminal colour that PC colour `pc` (0-15, console/colours.h) shows as on a terminal of
// sixteen colours; on one of eight, use `fromPc(pc & 7)` and expect bold for pc >= 8.
constexpr int fromPc(int pc) {
    constexpr int kOfPc[8] = {kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kYellow, kWhite};
    return kOfPc[pc & 7] + (pc & 8);
}
}  // namespace ansi

// One cell of the captured pane.
struct TerminalCell {
    std::string glyph = " ";  // UTF-8; empty in the second cell of a wide character
    int fg = ansi::kDefault;  // 0-255 or kDefault
    int bg = ansi::kDefault;
    bool bold = false;
    bool reverse = false;
};

// The pane's screen at one moment. 1-based coordinates, like the program's own screen.
class PaneSnapshot {
  public:
    explicit PaneSnapshot(std::vector<std::vector<TerminalCell>> cells);

    const std::vector<std::vector<TerminalCell>>& cells() const { return cells_; }
    // One string per row, each exactly the pane's width in glyphs (UTF-8).
    std::vector<std::string> rows() const;
    std::string row(int row) const;
    // Throws std::out_of_range outside the pane.
    const TerminalCell& cellAt(int col, int row) const;
    // `length` glyphs from (col, row).
    std::string textAt(int col, int row, int length) const;
    bool contains(std::string_view text) const;
    // The whole pane with row numbers, for failure messages.
    std::string dump() const;

  private:
    std::vector<std::vector<TerminalCell>> cells_;
};

// What to run in the pane.
struct TerminalCommand {
    std::vector<std::string> argv;  // argv[0] is looked up in PATH unless it has a slash
    std::string directory = ".";
    std::string term = "tmux-256color";
    std::vector<std::pair<std::string, std::string>> environment;  // on top of LANG=C.UTF-8
    // LANG, LC_ALL and LC_CTYPE all unset instead, as in many containers and ssh sessions.
    bool withoutLocale = false;
};

class TmuxTerminal {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

    // Starts a tmux server of its own (its socket in a scratch directory of its own) with one
    // detached session of the given size, running
    // `command` (through a small sh wrapper that records its pid, exit status and the tty modes
    // after it ends; the pane then stays open). Throws std::runtime_error when tmux fails.
    TmuxTerminal(const TerminalCommand& command, int width = 80, int height = 25);
    // Kills everything that runs in the pane (the wrapper, the command, what it started, the
    // process that keeps the pane open) and the server, waits until they are gone, and removes
    // the scratch directory with the server's socket.
    ~TmuxTerminal();
    TmuxTerminal(const TmuxTerminal&) = delete;
    TmuxTerminal& operator=(const TmuxTerminal&) = delete;

    // The built lexbrio in `directory`, with TERM=`term`.
    static TerminalCommand lexbrio(std::string directory = ".", std::string term = "tmux-256color");

    // Keys. `type` sends text literally (UTF-8 welcome); `keys` sends tmux key names
    // ("Enter", "Escape", "Up", "BSpace", "F1", "C-c", "NPage", ...), one per element.
    void type(std::string_view text);
    void keys(const std::vector<std::string>& names);
    void key(const std::string& name) { keys({name}); }
    // Bytes exactly as given, as a terminal sends them (tmux send-keys -H).
    void sendBytes(std::string_view bytes);
    void enter() { key("Enter"); }
    void escape() { key("Escape"); }
    void up() { key("Up"); }
    void down() { key("Down"); }
    void left() { key("Left"); }
    void right() { key("Right"); }

    // The pane as it is now (one capture-pane each: take a snapshot to check many cells).
    PaneSnapshot snapshot() const;
    std::vector<std::string> rows() const { return snapshot().rows(); }
    std::string row(int row) const { return snapshot().row(row); }
    TerminalCell cellAt(int col, int row) const { return snapshot().cellAt(col, row); }
    std::string textAt(int col, int row, int length) const {
        return snapshot().textAt(col, row, length);
    }
    std::string dump() const { return snapshot().dump(); }

    // Waits (polling every 20 ms, at most `timeout`) until the pane shows `text` somewhere /
    // until `done` holds for the captured rows. False on timeout.
    bool waitForText(std::string_view text, std::chrono::milliseconds timeout = kDefaultTimeout);
    bool waitUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                   std::chrono::milliseconds timeout = kDefaultTimeout);
    // Waits until `text` is gone from the pane.
    bool waitForTextGone(std::string_view text,
                         std::chrono::milliseconds timeout = kDefaultTimeout);

    // Waits for the command to end and gives its exit status (as the shell's $?: 128 + N when
    // killed by signal N); nullopt if it is still running after `timeout`.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = kDefaultTimeout);
    bool running() const;
    // The output of `stty -a` on the pane's tty, taken right before the command started and
    // right after it ended (waitForExit first).
    std::string ttyModesBeforeStart() const;
    std::string ttyModesAfterExit() const;

    // The command's pid (waits for it to be known); sends it a signal. CPU time it has used
    // (user + system, in clock ticks) and the times it was scheduled to run (its context
    // switches), from /proc.
    int pid() const;
    void signal(int signalNumber) const;
    long cpuTicks() const;
    long wakeups() const;

    // The bytes the command writes to the terminal, from the moment recordOutput() is called
    // (tmux pipe-pane). outputBytes() is the count so far; settledOutputBytes() first waits
    // until nothing more has come for 150 ms (at most `timeout`).
    void recordOutput();
    std::size_t outputBytes() const;
    std::size_t settledOutputBytes(std::chrono::milliseconds timeout = kDefaultTimeout) const;
    std::string output() const;
    // Waits (polling every 20 ms, at most `timeout`) until `done` holds for the output so far.
    bool waitForOutput(const std::function<bool(const std::string&)>& done,
                       std::chrono::milliseconds timeout = kDefaultTimeout) const;

    // Resizes the pane's window.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // A tmux format of the pane, e.g. "#{cursor_flag}", "#{alternate_on}", "#{cursor_x}".
    std::string paneFormat(const std::string& format) const;
    bool cursorVisible() const { return paneFormat("#{cursor_flag}") == "1"; }
    bool alternateScreen() const { return paneFormat("#{alternate_on}") == "1"; }
    // 1-based cursor position.
    std::pair<int, int> cursor() const;

    // Runs tmux with this server's socket; returns (exit status, standard output).
    std::pair<int, std::string> tmux(const std::vector<std::string>& arguments) const;

    // The pane's first process, which leads the session of everything run in the pane, and
    // the tmux server's pid.
    int panePid() const { return panePid_; }
    int serverPid() const { return serverPid_; }

  private:
    std::string readFile(const std::string& name) const;

    std::string socket_;
    int panePid_ = 0;
    int serverPid_ = 0;
    std::string scratch_;  // a temp dir for the wrapper's pid, status and tty-mode files
    int width_;
    int height_;
};

// The processes (pids) of session `sessionId`, as /proc lists them; zombies are gone already.
std::vector<int> processesOfSession(int sessionId);
// Whether process `pid` still runs (is neither gone nor a zombie).
bool processRuns(int pid);

// For the built program: passes its start-up notice with a key and waits for the menu. False
// when either does not come.
bool reachMenu(TmuxTerminal& terminal);

// The number of glyphs (code points) in UTF-8 `text`.
int glyphCount(std::string_view text);

// Parses `capture-pane -p -e -N` output into cells. tmux leaves out the cells cleared at the
// end of a row (by a clear-to-end-of-line, say), whatever their background: they come back as
// blanks with default colours. Glyphs are UTF-8; the SGR colour sequences understood are 30-37,
// 90-97, 38;5;n, 39, 40-47, 100-107, 48;5;n, 49, 1, 22, 7, 27 and 0. The state carries across
// lines, as tmux writes it. Every row is padded to `width` cells.
std::vector<std::vector<TerminalCell>> parseCapture(std::string_view capture, int width);

}  // namespace lexbrio::e2e
