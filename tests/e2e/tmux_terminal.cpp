/*
 * Runs a command in a pane of a private tmux server and lets a test type at it, signal it, resize
 * it and read its screen back. The constructor starts a wrapper shell in the pane, which leaves
 * the command's pid, the tty modes before and after it, and its exit status as files in a scratch
 * directory. The waiting methods poll those files, or captures of the pane, until a deadline. Each
 * exchange with tmux is one run of its client through tmux(), and a capture's escape sequences are
 * turned by parseCapture() into the cells of a PaneSnapshot. The destructor ends the pane's
 * processes and the server before the directory goes.
 */
#include "tmux_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "base/cp437.h"
#include "base/unicode_text.h"

extern char** environ;

namespace lexbrio::e2e {
namespace {

// A wait looks once more after its last pause, so it can end about this much after its deadline.
constexpr auto kPollInterval = std::chrono::milliseconds(20);
// One name serves all terminals, as each has a server of its own. A test that calls tmux() itself
// spells the name out, so the two must stay equal.
constexpr const char* kSession = "lexbrio";

// Makes one shell word of any text. A quote inside ends the quoted part, adds an escaped quote and
// opens a new part: it's becomes 'it'\''s'. Empty text still gives a word, ''.
std::string shellQuote(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// tmux refuses to nest when TMUX is set, and must treat the pane as UTF-8 whatever the caller's
// locale is. Everything the tests start carries the mark, so that a check after the suite can
// tell that none of it is left.
std::vector<std::string> tmuxEnvironment() {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view item(*entry);
        // LC_ALL and LC_CTYPE would override the LANG set below, and a LANG left in would stand in
        // the environment twice.
        if (item.starts_with("TMUX=") || item.starts_with("LANG=") || item.starts_with("LC_ALL=") ||
            item.starts_with("LC_CTYPE=")) {
            continue;
        }
        env.emplace_back(item);
    }
    env.emplace_back("LANG=C.UTF-8");
    env.emplace_back(std::string("LEXBRIO_E2E_MARK=") + LEXBRIO_E2E_MARK);
    return env;
}

// The fields of /proc/`pid`/stat after the command name: state first.
std::vector<std::string> statFields(int pid) {
    // A process that has gone has no such file: the line stays empty, no ')' is found and the
    // result is empty, which the callers take as "not there".
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    std::vector<std::string> fields;
    // The name stands in parentheses and may hold spaces and parentheses itself, so only the last
    // ')' ends it: "42 (a) b) S 1 42 42" gives S, 1, 42, 42.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) {
        return fields;
    }
    std::istringstream rest(stat.substr(close + 2));
    for (std::string field; rest >> field;) {
        fields.push_back(field);
    }
    return fields;
}

// Waits up to two seconds for `gone` to hold.
bool waitFor(const std::function<bool()>& gone) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!gone()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Reads until every copy of the pipe's write end is closed, so the caller must close its own
// first. An interrupted read is tried again; another error ends the loop with what has come so
// far.
std::string readAll(int fd) {
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return out;
        }
    }
}

// Decodes the length of the UTF-8 sequence that starts with `lead`.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // A continuation byte or an invalid lead counts as one byte, so that the parser still moves
    // on.
    return 1;
}

// Applies one SGR sequence's parameters to `pen`, from left to right: "1;31" makes it bold with
// foreground 1. A missing number counts as 0, so an empty list resets the pen. Codes without a
// branch here are passed over.
void applySgr(std::string_view parameters, TerminalCell& pen) {
    std::vector<int> values;
    int value = 0;
    bool any = false;
    for (char c : parameters) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
        } else {
            values.push_back(any ? value : 0);
            value = 0;
            any = false;
        }
    }
    values.push_back(any ? value : 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int v = values[i];
        if (v == 0) {
            pen = TerminalCell{};
        } else if (v == 1) {
            pen.bold = true;
        } else if (v == 22) {
            pen.bold = false;
        } else if (v == 7) {
            pen.reverse = true;
        } else if (v == 27) {
            pen.reverse = false;
        } else if (v >= 30 && v <= 37) {
            pen.fg = v - 30;
        } else if (v >= 90 && v <= 97) {
            pen.fg = v - 90 + ansi::kBright;
        } else if (v == 39) {
            pen.fg = ansi::kDefault;
        } else if (v >= 40 && v <= 47) {
            pen.bg = v - 40;
        } else if (v >= 100 && v <= 107) {
            pen.bg = v - 100 + ansi::kBright;
        } else if (v == 49) {
            pen.bg = ansi::kDefault;
        } else if ((v == 38 || v == 48) && i + 1 < values.size()) {
            int& target = v == 38 ? pen.fg : pen.bg;
            if (values[i + 1] == 5 && i + 2 < values.size()) {
                // "38;5;12" sets the foreground to 12. The index then passes the operands, or the
                // 5 and the 12 would be read as codes of their own.
                target = values[i + 2];
                i += 2;
            } else if (values[i + 1] == 2 && i + 4 < values.size()) {
                target = ansi::kDefault - 1;  // a direct colour: not one this program uses
                i += 4;
            }
        }
    }
}

}  // namespace

// Looks through /proc for the processes of one session, zombies left out. One that ends during the
// scan has no fields and is skipped; one that starts meanwhile may be missed, so the answer holds
// for the moment only. If /proc cannot be opened, the list is empty.
std::vector<int> processesOfSession(int sessionId) {
    std::vector<int> pids;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const int pid = std::atoi(name.c_str());
        const auto fields = statFields(pid);
        // state, ppid, pgrp, session
        if (fields.size() > 3 && fields[0] != "Z" && std::atoi(fields[3].c_str()) == sessionId) {
            pids.push_back(pid);
        }
    }
    return pids;
}

// A zombie counts as ended: it runs no more code, even if its parent has yet to collect it.
bool processRuns(int pid) {
    const auto fields = statFields(pid);
    return !fields.empty() && fields[0] != "Z";
}

// Counts the bytes that do not continue a UTF-8 sequence (those other than 10xxxxxx), so a
// two-byte letter counts once. So does a wide character, though it fills two cells.
int glyphCount(std::string_view text) {
    int count = 0;
    for (char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The pen carries over from one row to the next, as only an SGR sequence changes it. A glyph takes
// the pen's colours at the point where it comes.
std::vector<std::vector<TerminalCell>> parseCapture(std::string_view capture, int width) {
    std::vector<std::vector<TerminalCell>> rows;
    std::vector<TerminalCell> row;
    TerminalCell pen;
    auto endRow = [&] {
        // A short or empty line is filled up with default cells, so a row has at least `width` of
        // them; a longer one is not cut.
        while (static_cast<int>(row.size()) < width) {
            row.push_back(TerminalCell{});
        }
        rows.push_back(std::move(row));
        // What a vector holds after a move is unspecified, so it is emptied for the next row.
        row.clear();
    };
    std::size_t i = 0;
    while (i < capture.size()) {
        const unsigned char c = static_cast<unsigned char>(capture[i]);
        if (c == '\n') {
            endRow();
            ++i;
        } else if (c == 0x1B && i + 1 < capture.size() && capture[i + 1] == '[') {
            // A control sequence ends at the first byte from 0x40 to 0x7E. In ESC [1;31m at i = 0,
            // `end` stops at 6 and the four bytes from 2 on, "1;31", go to applySgr(). Sequences
            // that end in another letter are skipped.
            std::size_t end = i + 2;
            while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7E)) {
                ++end;
            }
            if (end < capture.size() && capture[end] == 'm') {
                applySgr(capture.substr(i + 2, end - i - 2), pen);
            }
            i = end + 1;
        } else if (c == 0x1B && i + 1 < capture.size() && capture[i + 1] == ']') {
            // An operating system command ends with BEL or with ESC and a backslash. It is skipped
            // whole, or its text would turn up as cells.
            std::size_t end = i + 2;
            while (
                end < capture.size() && capture[end] != '\a' &&
                !(capture[end] == 0x1B && end + 1 < capture.size() && capture[end + 1] == '\\')) {
                ++end;
            }
            // One byte further past BEL, two past ESC and backslash. Without a terminator the
            // index lands beyond the end, which stops the loop.
            i = end + (end < capture.size() && capture[end] == '\a' ? 1 : 2);
        } else if (c == 0x1B) {
            i += 2;
        } else {
            // A sequence cut short by the end of the capture is taken as far as it goes.
            const std::size_t length = std::min(utf8Length(c), capture.size() - i);
            TerminalCell cell = pen;
            cell.glyph = std::string(capture.substr(i, length));
            row.push_back(cell);
            // A wide character fills two cells and comes once: its second cell holds nothing.
            std::size_t pos = 0;
            char32_t ch = 0;
            if (decodeUtf8(cell.glyph, pos, ch) && cellWidth(ch) == 2) {
                // The second cell keeps the colours, so that later cells stay in their true
                // columns, while its empty glyph adds nothing to the row's text.
                cell.glyph.clear();
                row.push_back(cell);
            }
            i += length;
        }
    }
    // A last line without a newline is a row too.
    if (!row.empty()) {
        endRow();
    }
    return rows;
}

// Only describes the command: nothing starts until a TmuxTerminal is made from it, so a caller can
// still change the arguments or the environment.
TerminalCommand TmuxTerminal::lexbrio(std::string directory, std::string term) {
    TerminalCommand command;
    command.argv = {LEXBRIO_BINARY};
    command.directory = std::move(directory);
    command.term = std::move(term);
    return command;
}

// Returns once tmux has made the session, which may be before the command runs; pid() and the
// other waits allow for that.
TmuxTerminal::TmuxTerminal(const TerminalCommand& command, int width, int height)
    : width_(width), height_(height) {
    // Named for this build, so that the check after the suite finds what is left of it, and
    // nothing of another build's tests running meanwhile.
    char pattern[] = "/tmp/lexbrio-e2e-" LEXBRIO_E2E_TAG "-XXXXXX";
    // mkdtemp() writes the real name over the X's, hence a writable array that is copied only
    // afterwards.
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("cannot make a scratch directory");
    }
    scratch_ = pattern;
    // The server's socket lives and goes with the scratch directory.
    socket_ = scratch_ + "/tmux";

    const std::string pidFile = scratch_ + "/pid";
    const std::string statusFile = scratch_ + "/status";
    const std::string sttyFile = scratch_ + "/stty";
    std::string program = std::string("env -u LC_ALL -u LC_CTYPE ") +
                          (command.withoutLocale ? "-u LANG" : "LANG=C.UTF-8") +
                          " TERM=" + shellQuote(command.term);
    // These come after LANG and TERM, and env lets the later of two settings win, so a test can
    // override both.
    for (const auto& [name, value] : command.environment) {
        program += ' ';
        program += shellQuote(name + "=" + value);
    }
    // The small shell in the script writes its own pid, then becomes env by exec, and env becomes
    // the command the same way. The pid on file is therefore that of the program in argv[0].
    for (const std::string& arg : command.argv) {
        program += ' ';
        program += shellQuote(arg);
    }
    // The wrapper survives the signals sent to the pane's foreground (its trap is not
    // inherited), so that it can record how the command ended and the tty modes it left.
    const std::string lines[] = {
        "trap : INT TERM HUP QUIT",
        "ulimit -c 0",  // a program ended by SIGQUIT leaves no core file behind
        "cd " + shellQuote(command.directory) + " || exit 1",
        "stty -a > " + shellQuote(scratch_ + "/stty-before") + " 2>&1",
        "sh -c 'echo $$ > \"$0\"; exec \"$@\"' " + shellQuote(pidFile) + " " + program,
        "status=$?",
        "stty -a > " + shellQuote(sttyFile) + " 2>&1",
        "echo $status > " + shellQuote(statusFile + ".new"),
        "mv " + shellQuote(statusFile + ".new") + " " + shellQuote(statusFile),
        "exec sleep 86400",
    };
    // The order of the lines matters. The status comes after the tty modes, so those are complete
    // once it exists, and it is renamed into place, so running() cannot meet a half-written file.
    // The final sleep keeps the pane open for captures after the command has ended.
    std::string script;
    for (const std::string& line : lines) {
        script += line + "\n";
    }
    // The empty configuration file keeps the user's own tmux settings out. The session is
    // detached, with no real terminal to size it, so -x and -y do.
    const auto [status, out] =
        tmux({"-f", "/dev/null", "new-session", "-d", "-s", kSession, "-x", std::to_string(width),
              "-y", std::to_string(height), "/bin/sh", "-c", script});
    if (status != 0) {
        // The destructor does not run for an object whose constructor throws, so the directory is
        // removed here.
        std::filesystem::remove_all(scratch_);
        throw std::runtime_error("tmux new-session failed: " + out);
    }
    // The pane's first process, the wrapper, leads a session, so its pid is also the session id
    // that the destructor searches for.
    std::istringstream(paneFormat("#{pane_pid} #{pid}")) >> panePid_ >> serverPid_;
}

TmuxTerminal::~TmuxTerminal() {
    // tmux's hang-up alone can miss some: the wrapper outlives it by design, and may then
    // start what keeps the pane open after the terminal is gone.
    if (panePid_ > 0) {
        for (const int pid : processesOfSession(panePid_)) {
            ::kill(pid, SIGKILL);
        }
        waitFor([&] { return processesOfSession(panePid_).empty(); });
    }
    // This must come before the directory is removed, as the client reaches the server through the
    // socket in it.
    tmux({"kill-server"});
    if (serverPid_ > 0) {
        waitFor([&] { return !processRuns(serverPid_); });
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
}

// Runs the tmux client once and returns its exit status with its output and error text together.
// The arguments pass through no shell here and need no quoting. A failing tmux does not throw: the
// caller judges the status.
std::pair<int, std::string> TmuxTerminal::tmux(const std::vector<std::string>& arguments) const {
    std::vector<std::string> args = {"tmux", "-S", socket_};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // The pointers lead into `args`, which must not change from here until the child is started.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = tmuxEnvironment();
    std::vector<char*> envp;
    for (std::string& item : env) {
        envp.push_back(item.data());
    }
    envp.push_back(nullptr);

    int out[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copies made by dup2
    // below stay open there as its output.
    if (pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "tmux", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this copy is open, the read below would never see the end of the output.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot run tmux: " + std::string(std::strerror(spawned)));
    }
    // Read before waiting: a child with more output than the pipe holds would block, and waitpid()
    // would never return.
    std::string output = readAll(out[0]);
    close(out[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A client ended by a signal is reported as a shell does it: signal 9 gives 137.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output};
}

// With -l tmux takes the text as it is: "Enter" is five letters, not the key.
void TmuxTerminal::type(std::string_view text) {
    tmux({"send-keys", "-t", kSession, "-l", std::string(text)});
}

// Sends each byte as two hex digits, the high half first: 0x1B goes as "1b".
void TmuxTerminal::sendBytes(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::vector<std::string> args = {"send-keys", "-t", kSession, "-H"};
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        args.push_back({kHex[byte >> 4], kHex[byte & 15]});
    }
    tmux(args);
}

// Here tmux looks the names up, so "C-c" is Ctrl+C.
void TmuxTerminal::keys(const std::vector<std::string>& names) {
    std::vector<std::string> args = {"send-keys", "-t", kSession};
    args.insert(args.end(), names.begin(), names.end());
    tmux(args);
}

// -e keeps the colour sequences and -N the blanks at the end of lines, which tmux would otherwise
// drop.
PaneSnapshot TmuxTerminal::snapshot() const {
    const auto [status, out] = tmux({"capture-pane", "-p", "-e", "-N", "-t", kSession});
    if (status != 0) {
        throw std::runtime_error("tmux capture-pane failed: " + out);
    }
    return PaneSnapshot(parseCapture(out, width_));
}

PaneSnapshot::PaneSnapshot(std::vector<std::vector<TerminalCell>> cells)
    : cells_(std::move(cells)) {}

// A position in such a line is no column: a glyph can take several bytes, and the second cell of a
// wide one adds none.
std::vector<std::string> PaneSnapshot::rows() const {
    std::vector<std::string> text;
    for (const auto& row : cells_) {
        std::string line;
        for (const TerminalCell& cell : row) {
            line += cell.glyph;
        }
        text.push_back(std::move(line));
    }
    return text;
}

// Rows count from 1. One outside the pane gives an empty string, where cellAt() throws.
std::string PaneSnapshot::row(int row) const {
    const auto all = rows();
    return row >= 1 && row <= static_cast<int>(all.size()) ? all[row - 1] : std::string();
}

// The reference points into this snapshot and lasts no longer than it does.
const TerminalCell& PaneSnapshot::cellAt(int col, int row) const {
    if (row < 1 || row > static_cast<int>(cells_.size()) || col < 1 ||
        col > static_cast<int>(cells_[row - 1].size())) {
        throw std::out_of_range("no such cell in the pane");
    }
    return cells_[row - 1][col - 1];
}

// `length` counts cells, not bytes, and what lies outside the row is left out: column 79 with
// length 5 in a row of 80 gives two cells.
std::string PaneSnapshot::textAt(int col, int row, int length) const {
    std::string text;
    if (row < 1 || row > static_cast<int>(cells_.size())) {
        return text;
    }
    const auto& cells = cells_[row - 1];
    for (int c = std::max(col, 1); c < col + length && c <= static_cast<int>(cells.size()); ++c) {
        text += cells[c - 1].glyph;
    }
    return text;
}

// Looks at each row by itself, so text that wraps onto the next row is not found.
bool PaneSnapshot::contains(std::string_view text) const {
    for (const std::string& line : rows()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string PaneSnapshot::dump() const {
    std::ostringstream out;
    const auto all = rows();
    for (std::size_t i = 0; i < all.size(); ++i) {
        out << (i + 1 < 10 ? " " : "") << i + 1 << "|" << all[i] << "|\n";
    }
    return out.str();
}

// Looks before it checks the time, so even a timeout of zero gets one look.
bool TmuxTerminal::waitUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                             std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (done(rows())) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

namespace {

bool anyLineHolds(const std::vector<std::string>& lines, std::string_view text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool TmuxTerminal::waitForText(std::string_view text, std::chrono::milliseconds timeout) {
    return waitUntil([&](const std::vector<std::string>& all) { return anyLineHolds(all, text); },
                     timeout);
}

// Text not drawn yet counts as gone, so this tells something only once the text has been seen.
bool TmuxTerminal::waitForTextGone(std::string_view text, std::chrono::milliseconds timeout) {
    return waitUntil([&](const std::vector<std::string>& all) { return !anyLineHolds(all, text); },
                     timeout);
}

// A file that does not exist reads as empty.
std::string TmuxTerminal::readFile(const std::string& name) const {
    std::ifstream in(scratch_ + "/" + name);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Holds until the wrapper has put the status file in place, so also before the command has
// started.
bool TmuxTerminal::running() const {
    return !std::filesystem::exists(scratch_ + "/status");
}

// Returns nothing if the deadline passes first, which a caller can tell from status 0.
std::optional<int> TmuxTerminal::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (running()) {
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return std::atoi(readFile("status").c_str());
}

std::string TmuxTerminal::ttyModesBeforeStart() const {
    return readFile("stty-before");
}

// Complete only once waitForExit() has returned a status.
std::string TmuxTerminal::ttyModesAfterExit() const {
    return readFile("stty");
}

int TmuxTerminal::pid() const {
    const auto deadline = Clock::now() + kDefaultTimeout;
    for (;;) {
        const std::string text = readFile("pid");
        // The shell creates the file before it writes to it; only the newline at the end shows
        // that the whole number is there.
        if (!text.empty() && text.back() == '\n') {
            return std::atoi(text.c_str());
        }
        if (Clock::now() >= deadline) {
            throw std::runtime_error("the command's pid never appeared");
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Reaches this one process, whereas a key such as Ctrl+C makes the terminal signal the whole
// foreground group.
void TmuxTerminal::signal(int signalNumber) const {
    ::kill(pid(), signalNumber);
}

void TmuxTerminal::recordOutput() {
    const std::string file = scratch_ + "/output";
    // Starts the file empty, so that it can be read before the first byte arrives; cat then
    // appends. What the pane got before this call is not recorded.
    std::ofstream{file};
    tmux({"pipe-pane", "-o", "-t", kSession, "cat >> " + shellQuote(file)});
}

std::size_t TmuxTerminal::outputBytes() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(scratch_ + "/output", error);
    return error ? 0 : static_cast<std::size_t>(size);
}

// Waits until the recording has not grown for 150 ms: if it last grows 100 ms in, the call takes
// about 250 ms. At the deadline it returns the size so far, even if output is still coming.
std::size_t TmuxTerminal::settledOutputBytes(std::chrono::milliseconds timeout) const {
    constexpr auto kQuiet = std::chrono::milliseconds(150);
    const auto deadline = Clock::now() + timeout;
    std::size_t size = outputBytes();
    auto lastChange = Clock::now();
    while (Clock::now() - lastChange < kQuiet && Clock::now() < deadline) {
        std::this_thread::sleep_for(kPollInterval);
        const std::size_t now = outputBytes();
        if (now != size) {
            size = now;
            lastChange = Clock::now();
        }
    }
    return size;
}

std::string TmuxTerminal::output() const {
    return readFile("output");
}

bool TmuxTerminal::waitForOutput(const std::function<bool(const std::string&)>& done,
                                 std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (done(output())) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Adds up the times the process gave up the processor, of its own accord or not. The sum counts
// from its start, so a caller compares two readings.
long TmuxTerminal::wakeups() const {
    std::ifstream in("/proc/" + std::to_string(pid()) + "/status");
    long switches = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("voluntary_ctxt_switches:") ||
            line.starts_with("nonvoluntary_ctxt_switches:")) {
            switches += std::atol(line.substr(line.find(':') + 1).c_str());
        }
    }
    return switches;
}

long TmuxTerminal::cpuTicks() const {
    std::ifstream in("/proc/" + std::to_string(pid()) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // Fields 14 and 15 (utime, stime) follow the command name, which ends with the last ')'.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    // Counting starts at 3 because the pid and the name, fields 1 and 2, were cut off above.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14 || number == 15) {
            ticks += std::atol(field.c_str());
        }
    }
    return ticks;
}

void TmuxTerminal::resize(int width, int height) {
    tmux({"resize-window", "-t", kSession, "-x", std::to_string(width), "-y",
          std::to_string(height)});
    // snapshot() fills rows up to this width. The program redraws in its own time, so a caller has
    // to wait for the new screen.
    width_ = width;
    height_ = height;
}

std::string TmuxTerminal::paneFormat(const std::string& format) const {
    std::string out = tmux({"display-message", "-p", "-t", kSession, format}).second;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

std::pair<int, int> TmuxTerminal::cursor() const {
    const std::string xy = paneFormat("#{cursor_x} #{cursor_y}");
    int x = 0;
    int y = 0;
    std::istringstream(xy) >> x >> y;
    // tmux counts from 0, the tests from 1: "0 24" becomes {1, 25}, the bottom left of a pane of
    // 25 rows.
    return {x + 1, y + 1};
}

// Takes a program just started past its opening notice. The key goes out only when the notice asks
// for it; false means that one of the two screens did not come in time.
bool reachMenu(TmuxTerminal& terminal) {
    if (!terminal.waitForText("Hit a key to continue.....")) {
        return false;
    }
    terminal.type("x");
    return terminal.waitForText("Make your choice--");
}

}  // namespace lexbrio::e2e
