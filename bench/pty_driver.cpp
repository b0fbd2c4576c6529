// Drives the built program on a pseudo-terminal the way a user at an 80x25 xterm would, and
// measures what that user feels: the time to the first screen and to the exit, the bytes sent
// to the terminal per screen and per key, the CPU used while waiting for a key and the peak
// memory of a whole session. `dialog --infobox` is timed on the same terminal for comparison.
//
// Usage: pty_driver LEXBRIO [--runs N] [--slow-runs N] [--dialog PATH] [--markdown]
//                           [--trace SCENARIO] [--strict] [--verbose]
//        pty_driver --probe PROGRAM TEXT [-- ARGS...]   (exec to TEXT only, for comparisons)
// --trace prints the bytes of each step of one scenario; --strict fails on a missed target.
// Every figure is the median of its runs. A scenario whose screen does not come within its
// time limit is reported as not measured and the others go on.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr int kColumns = 80;
constexpr int kRows = 25;
// No output for this long means the program has finished drawing and waits again.
constexpr Millis kQuiet{30.0};
constexpr Millis kScreenTimeout{3000.0};

std::string traceScenario;

// ---------------------------------------------------------------------------------------------
// A small terminal emulator: enough of xterm to know what the screen shows, so that the driver
// waits for content instead of guessing delays, and answers the queries a terminal answers.

class VirtualTerminal {
  public:
    VirtualTerminal() : cells_(kRows, std::u32string(kColumns, U' ')) {}

    void feed(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            byte(static_cast<unsigned char>(data[i]));
        }
    }

    // The row as UTF-8, 1-based.
    std::string row(int number) const {
        std::string text;
        for (char32_t c : cells_[number - 1]) {
            appendUtf8(text, c);
        }
        return text;
    }
    bool shows(const std::string& text) const {
        for (int r = 1; r <= kRows; ++r) {
            if (row(r).find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Text at a 1-based cell, compared as ASCII.
    bool showsAt(int column, int rowNumber, const std::string& text) const {
        const std::u32string& line = cells_[rowNumber - 1];
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t at = column - 1 + i;
            if (at >= line.size() || line[at] != static_cast<char32_t>(text[i])) {
                return false;
            }
        }
        return true;
    }
    std::string dump() const {
        std::string text;
        for (int r = 1; r <= kRows; ++r) {
            text += row(r);
            text += '\n';
        }
        return text;
    }
    bool applicationCursorKeys() const { return applicationCursor_; }
    // Replies owed to the program (cursor position reports and the like).
    std::string takeReplies() { return std::exchange(replies_, {}); }

  private:
    static void appendUtf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    enum class State { text, escape, csi, osc, oscEscape, charset };

    void byte(unsigned char b) {
        switch (state_) {
            case State::text:
                textByte(b);
                return;
            case State::escape:
                escapeByte(b);
                return;
            case State::csi:
                csiByte(b);
                return;
            case State::osc:
                if (b == 7) {
                    state_ = State::text;
                } else if (b == 0x1B) {
                    state_ = State::oscEscape;
                }
                return;
            case State::oscEscape:
                state_ = b == '\\' ? State::text : State::osc;
                return;
            case State::charset:
                state_ = State::text;
                return;
        }
    }

    void textByte(unsigned char b) {
        if (utf8Remaining_ > 0 && (b & 0xC0) == 0x80) {
            utf8Code_ = (utf8Code_ << 6) | (b & 0x3F);
            if (--utf8Remaining_ == 0) {
                put(utf8Code_);
            }
            return;
        }
        utf8Remaining_ = 0;
        if (b == 0x1B) {
            state_ = State::escape;
        } else if (b == '\r') {
            column_ = 0;
            pendingWrap_ = false;
        } else if (b == '\n' || b == 11 || b == 12) {
            lineFeed();
        } else if (b == 8) {
            if (column_ > 0) {
                --column_;
            }
            pendingWrap_ = false;
        } else if (b == '\t') {
            column_ = std::min(kColumns - 1, (column_ / 8 + 1) * 8);
        } else if (b < 0x20 || b == 0x7F) {
            // Bell and other controls draw nothing.
        } else if (b < 0x80) {
            put(b);
        } else if ((b & 0xE0) == 0xC0) {
            utf8Code_ = b & 0x1F;
            utf8Remaining_ = 1;
        } else if ((b & 0xF0) == 0xE0) {
            utf8Code_ = b & 0x0F;
            utf8Remaining_ = 2;
        } else if ((b & 0xF8) == 0xF0) {
            utf8Code_ = b & 0x07;
            utf8Remaining_ = 3;
        }
    }

    void put(char32_t c) {
        if (pendingWrap_) {
            column_ = 0;
            lineFeed();
            pendingWrap_ = false;
        }
        cells_[row_][column_] = c;
        last_ = c;
        if (column_ == kColumns - 1) {
            pendingWrap_ = true;
        } else {
            ++column_;
        }
    }

    void lineFeed() {
        if (row_ == scrollBottom_) {
            scrollUp(1);
        } else if (row_ < kRows - 1) {
            ++row_;
        }
    }
    void scrollUp(int count) {
        for (int i = 0; i < count; ++i) {
            cells_.erase(cells_.begin() + scrollTop_);
            cells_.insert(cells_.begin() + scrollBottom_, std::u32string(kColumns, U' '));
        }
    }
    void scrollDown(int count) {
        for (int i = 0; i < count; ++i) {
            cells_.erase(cells_.begin() + scrollBottom_);
            cells_.insert(cells_.begin() + scrollTop_, std::u32string(kColumns, U' '));
        }
    }

    void escapeByte(unsigned char b) {
        state_ = State::text;
        switch (b) {
            case '[':
                state_ = State::csi;
                params_.clear();
                private_ = false;
                return;
            case ']':
                state_ = State::osc;
                return;
            case '(':
            case ')':
            case '*':
            case '+':
                state_ = State::charset;
                return;
            case '7':
                savedRow_ = row_;
                savedColumn_ = column_;
                return;
            case '8':
                row_ = savedRow_;
                column_ = savedColumn_;
                pendingWrap_ = false;
                return;
            case 'D':
                lineFeed();
                return;
            case 'E':
                column_ = 0;
                lineFeed();
                return;
            case 'M':
                if (row_ == scrollTop_) {
                    scrollDown(1);
                } else if (row_ > 0) {
                    --row_;
                }
                return;
            case 'c':
                *this = VirtualTerminal();
                return;
            default:
                return;  // ESC = and ESC > (keypad modes) and the rest change no cell.
        }
    }

    void csiByte(unsigned char b) {
        if (b >= '0' && b <= '9') {
            params_ += static_cast<char>(b);
            return;
        }
        if (b == ';' || b == ':') {
            params_ += ';';
            return;
        }
        if (b == '?' || b == '>' || b == '=' || b == '<') {
            private_ = true;
            return;
        }
        if (b >= 0x20 && b <= 0x2F) {
            return;  // Intermediate bytes.
        }
        state_ = State::text;
        std::vector<int> p;
        std::stringstream in(params_);
        std::string part;
        while (std::getline(in, part, ';')) {
            p.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
        }
        auto arg = [&](std::size_t i, int fallback) {
            return i < p.size() && p[i] != 0 ? p[i] : fallback;
        };
        if (private_) {
            if (b == 'h' || b == 'l') {
                for (int mode : p) {
                    if (mode == 1) {
                        applicationCursor_ = b == 'h';
                    } else if (mode == 1049 || mode == 47 || mode == 1047) {
                        alternateScreen(b == 'h');
                    }
                }
            }
            return;
        }
        pendingWrap_ = false;
        switch (b) {
            case 'H':
            case 'f':
                row_ = std::clamp(arg(0, 1) - 1, 0, kRows - 1);
                column_ = std::clamp(arg(1, 1) - 1, 0, kColumns - 1);
                break;
            case 'A':
                row_ = std::max(0, row_ - arg(0, 1));
                break;
            case 'B':
            case 'e':
                row_ = std::min(kRows - 1, row_ + arg(0, 1));
                break;
            case 'C':
            case 'a':
                column_ = std::min(kColumns - 1, column_ + arg(0, 1));
                break;
            case 'D':
                column_ = std::max(0, column_ - arg(0, 1));
                break;
            case 'E':
                row_ = std::min(kRows - 1, row_ + arg(0, 1));
                column_ = 0;
                break;
            case 'F':
                row_ = std::max(0, row_ - arg(0, 1));
                column_ = 0;
                break;
            case 'G':
            case '`':
                column_ = std::clamp(arg(0, 1) - 1, 0, kColumns - 1);
                break;
            case 'd':
                row_ = std::clamp(arg(0, 1) - 1, 0, kRows - 1);
                break;
            case 'K': {
                const int mode = p.empty() ? 0 : p[0];
                const int from = mode == 0 ? column_ : 0;
                const int to = mode == 1 ? column_ : kColumns - 1;
                for (int c = from; c <= to; ++c) {
                    cells_[row_][c] = U' ';
                }
                break;
            }
            case 'J': {
                const int mode = p.empty() ? 0 : p[0];
                if (mode == 0) {
                    for (int c = column_; c < kColumns; ++c) {
                        cells_[row_][c] = U' ';
                    }
                    eraseRows(row_ + 1, kRows - 1);
                } else if (mode == 1) {
                    eraseRows(0, row_ - 1);
                    for (int c = 0; c <= column_; ++c) {
                        cells_[row_][c] = U' ';
                    }
                } else {
                    eraseRows(0, kRows - 1);
                }
                break;
            }
            case 'X':
                for (int c = column_; c < std::min(kColumns, column_ + arg(0, 1)); ++c) {
                    cells_[row_][c] = U' ';
                }
                break;
            case 'b':
                for (int i = 0; i < arg(0, 1); ++i) {
                    put(last_);
                }
                break;
            case '@': {
                std::u32string& line = cells_[row_];
                line.insert(column_, std::u32string(arg(0, 1), U' '));
                line.resize(kColumns);
                break;
            }
            case 'P': {
                std::u32string& line = cells_[row_];
                line.erase(column_, std::min(arg(0, 1), kColumns - column_));
                line.resize(kColumns, U' ');
                break;
            }
            case 'L':
                if (row_ >= scrollTop_ && row_ <= scrollBottom_) {
                    for (int i = 0; i < arg(0, 1); ++i) {
                        cells_.erase(cells_.begin() + scrollBottom_);
                        cells_.insert(cells_.begin() + row_, std::u32string(kColumns, U' '));
                    }
                }
                break;
            case 'M':
                if (row_ >= scrollTop_ && row_ <= scrollBottom_) {
                    for (int i = 0; i < arg(0, 1); ++i) {
                        cells_.erase(cells_.begin() + row_);
                        cells_.insert(cells_.begin() + scrollBottom_,
                                      std::u32string(kColumns, U' '));
                    }
                }
                break;
            case 'S':
                scrollUp(arg(0, 1));
                break;
            case 'T':
                scrollDown(arg(0, 1));
                break;
            case 'r':
                scrollTop_ = std::clamp(arg(0, 1) - 1, 0, kRows - 1);
                scrollBottom_ = std::clamp(arg(1, kRows) - 1, scrollTop_, kRows - 1);
                row_ = 0;
                column_ = 0;
                break;
            case 's':
                savedRow_ = row_;
                savedColumn_ = column_;
                break;
            case 'u':
                row_ = savedRow_;
                column_ = savedColumn_;
                break;
            case 'n':
                if (arg(0, 0) == 6) {
                    replies_ += "\x1b[" + std::to_string(row_ + 1) + ";" +
                                std::to_string(column_ + 1) + "R";
                } else if (arg(0, 0) == 5) {
                    replies_ += "\x1b[0n";
                }
                break;
            case 'c':
                replies_ += "\x1b[?1;2c";
                break;
            default:
                break;  // SGR and the rest change no cell.
        }
    }

    // Entering keeps the normal screen aside and starts blank; leaving brings it back.
    void alternateScreen(bool enter) {
        if (enter && !inAlternate_) {
            normalScreen_ = cells_;
            eraseRows(0, kRows - 1);
        } else if (!enter && inAlternate_) {
            cells_ = normalScreen_;
        }
        inAlternate_ = enter;
    }

    void eraseRows(int from, int to) {
        for (int r = std::max(0, from); r <= std::min(kRows - 1, to); ++r) {
            cells_[r].assign(kColumns, U' ');
        }
    }

    std::vector<std::u32string> cells_;
    std::vector<std::u32string> normalScreen_;
    bool inAlternate_ = false;
    int row_ = 0;
    int column_ = 0;
    int savedRow_ = 0;
    int savedColumn_ = 0;
    int scrollTop_ = 0;
    int scrollBottom_ = kRows - 1;
    bool pendingWrap_ = false;
    bool applicationCursor_ = false;
    char32_t last_ = U' ';
    State state_ = State::text;
    std::string params_;
    bool private_ = false;
    char32_t utf8Code_ = 0;
    int utf8Remaining_ = 0;
    std::string replies_;
};

// ---------------------------------------------------------------------------------------------
// A program running on a pseudo-terminal of its own.

std::string printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 0x1B) {
            out += "\\e";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// What arrived in answer to one step: how many bytes, and when the last of them came.
struct Burst {
    bool complete = false;  // The awaited screen came and the output went quiet.
    std::size_t bytes = 0;
    double millis = 0;  // From the step's start to the last byte that arrived.
    std::string data;
};

class PtySession {
  public:
    PtySession(const std::vector<std::string>& argv, const std::string& directory) {
        winsize size{};
        size.ws_col = kColumns;
        size.ws_row = kRows;
        start_ = Clock::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) {
            throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
        }
        if (pid_ == 0) {
            if (!directory.empty() && chdir(directory.c_str()) != 0) {
                _exit(126);
            }
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            unsetenv("LC_ALL");
            unsetenv("ESCDELAY");
            std::vector<char*> args;
            for (const std::string& arg : argv) {
                args.push_back(const_cast<char*>(arg.c_str()));
            }
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtySession() {
        if (!reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
        if (pidfd_ >= 0) {
            close(pidfd_);
        }
    }
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    pid_t pid() const { return pid_; }
    const VirtualTerminal& terminal() const { return terminal_; }
    Clock::time_point startTime() const { return start_; }

    void send(const std::string& keys) {
        std::size_t done = 0;
        while (done < keys.size()) {
            const ssize_t n = write(master_, keys.data() + done, keys.size() - done);
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                throw std::runtime_error("write to the terminal failed");
            }
            done += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
    }
    std::string arrowDown() const {
        return terminal_.applicationCursorKeys() ? "\x1bOB" : "\x1b[B";
    }

    // Reads until `ready` holds and no byte came for `quiet`, or `timeout` passed since `from`.
    Burst collect(const std::function<bool()>& ready, Clock::time_point from, Millis quiet = kQuiet,
                  Millis timeout = kScreenTimeout) {
        Burst burst;
        Clock::time_point lastByte = from;
        bool wasReady = ready();
        Clock::time_point readySince = Clock::now();
        for (;;) {
            const Clock::time_point now = Clock::now();
            if (wasReady && now - std::max(lastByte, readySince) >= quiet) {
                burst.complete = true;
                break;
            }
            if (now - from >= timeout) {
                break;
            }
            const Millis wait = wasReady ? quiet - Millis(now - std::max(lastByte, readySince))
                                         : timeout - Millis(now - from);
            pollfd fds[2] = {{master_, POLLIN, 0}, {pidfd_, POLLIN, 0}};
            const int ready_count =
                poll(fds, pidfd_ >= 0 ? 2 : 1, std::max(1, static_cast<int>(wait.count() + 1)));
            if (ready_count < 0 && errno != EINTR) {
                break;
            }
            const std::size_t got = drain();
            if (got > 0) {
                lastByte = lastRead_;
                burst.bytes += got;
                burst.data += lastChunk_;
                if (!wasReady && ready()) {
                    wasReady = true;
                    readySince = lastByte;
                }
            } else if (exited()) {
                burst.complete = wasReady;
                break;
            }
        }
        burst.millis = Millis(lastByte - from).count();
        if (!traceScenario.empty() && traceScenario == tracing_) {
            std::fprintf(stderr, "[%s] %zu bytes: %s\n", tracing_.c_str(), burst.bytes,
                         printable(burst.data).c_str());
        }
        return burst;
    }

    // Sends `keys` and collects the answer until the screen shows what `ready` asks for.
    Burst step(const std::string& keys, const std::function<bool()>& ready, Millis quiet = kQuiet) {
        const Clock::time_point from = Clock::now();
        send(keys);
        return collect(ready, from, quiet);
    }
    // Sends `keys` and collects whatever comes until it goes quiet.
    Burst anyAnswer(const std::string& keys, Millis quiet = kQuiet) {
        const std::size_t before = total_;
        return step(
            keys, [this, before] { return total_ > before; }, quiet);
    }

    // Waits for the process to end; returns its wait status, or nothing on timeout.
    std::optional<int> waitExit(Millis timeout) {
        const Clock::time_point from = Clock::now();
        while (!reaped_) {
            if (reap()) {
                break;
            }
            if (Clock::now() - from >= timeout) {
                return std::nullopt;
            }
            pollfd fds[2] = {{pidfd_, POLLIN, 0}, {master_, POLLIN, 0}};
            poll(fds, 2, 5);
            drain();
        }
        reapTime_ = Clock::now();
        return status_;
    }
    Clock::time_point reapTime() const { return reapTime_; }

    // Reads whatever is there, without waiting, and keeps going while the program writes.
    void soak(Millis duration) {
        const Clock::time_point until =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(duration);
        while (Clock::now() < until && !exited()) {
            pollfd fd{master_, POLLIN, 0};
            const Millis left = until - Clock::now();
            poll(&fd, 1, std::max(1, static_cast<int>(left.count())));
            drain();
        }
    }

    void trace(const std::string& name) { tracing_ = name; }

  private:
    std::size_t drain() {
        std::size_t got = 0;
        lastChunk_.clear();
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            lastRead_ = Clock::now();
            terminal_.feed(buffer, static_cast<std::size_t>(n));
            lastChunk_.append(buffer, static_cast<std::size_t>(n));
            got += static_cast<std::size_t>(n);
        }
        total_ += got;
        const std::string replies = terminal_.takeReplies();
        if (!replies.empty()) {
            send(replies);
        }
        return got;
    }
    bool exited() {
        if (reaped_) {
            return true;
        }
        pollfd fd{pidfd_, POLLIN, 0};
        return pidfd_ >= 0 && poll(&fd, 1, 0) > 0;
    }
    bool reap() {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
            status_ = status;
        }
        return reaped_;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    int pidfd_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    Clock::time_point start_;
    Clock::time_point lastRead_;
    Clock::time_point reapTime_;
    std::size_t total_ = 0;
    std::string lastChunk_;
    std::string tracing_;
    VirtualTerminal terminal_;
};

// ---------------------------------------------------------------------------------------------
// Fixtures and figures.

struct Fixture {
    std::filesystem::path directory;
    explicit Fixture(const std::string& tag) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("lexbrio-bench-" + tag + "-XXXXXX"))
                .string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        directory = pattern;
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
};

std::string englishWord(int n) {
    return "english word " + std::to_string(n);
}
std::string foreignWord(int n) {
    return "mot etranger " + std::to_string(n);
}
std::string pluralWord(int n) {
    return "mots etrangers " + std::to_string(n);
}

// A list file of `count` words, in the list file format (CR LF lines, the count before the
// first English text).
void writeListFile(const std::filesystem::path& path, const std::string& title, int count) {
    std::ofstream out(path, std::ios::binary);
    out << title << "\r\n" << count;
    for (int n = 1; n <= count; ++n) {
        out << englishWord(n) << "\r\n" << foreignWord(n) << "\r\n" << pluralWord(n) << "\r\n";
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Figure {
    std::string name;
    std::string unit;
    std::vector<double> samples;
    std::string target;  // Shown as is.
    std::function<bool(double)> passes;
    std::string notMeasured;  // Why there is no figure.
};

class Report {
  public:
    Figure& figure(const std::string& name, const std::string& unit, const std::string& target,
                   std::function<bool(double)> passes = nullptr) {
        for (Figure& f : figures_) {
            if (f.name == name) {
                return f;
            }
        }
        figures_.push_back(Figure{name, unit, {}, target, std::move(passes), {}});
        return figures_.back();
    }
    // Why a figure has no value; the first line is the reason, the rest (a screen dump) is
    // shown with --verbose.
    void notMeasured(const std::string& name, const std::string& why) {
        for (Figure& f : figures_) {
            if (f.name == name && f.samples.empty() && f.notMeasured.empty()) {
                f.notMeasured = why;
            }
        }
    }
    std::optional<double> value(const std::string& name) const {
        for (const Figure& f : figures_) {
            if (f.name == name && !f.samples.empty()) {
                return median(f.samples);
            }
        }
        return std::nullopt;
    }
    std::deque<Figure>& figures() { return figures_; }

  private:
    // A deque, so that the references handed out stay valid as figures are added.
    std::deque<Figure> figures_;
};

std::string format(double value, const std::string& unit) {
    char text[64];
    if (unit == "ms") {
        std::snprintf(text, sizeof text, "%.2f ms", value);
    } else if (unit == "x") {
        std::snprintf(text, sizeof text, "%.2f", value);
    } else {
        std::snprintf(text, sizeof text, "%.0f %s", value, unit.c_str());
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// Scenarios. Each runs the program afresh in a directory of its own.

struct Options {
    std::string lexbrio;
    std::string dialog = "dialog";
    int runs = 30;
    int slowRuns = 5;
    bool markdown = false;
    bool strict = false;
    bool verbose = false;
    // --probe PROGRAM TEXT [-- ARGS]: only time PROGRAM from exec to TEXT on the screen.
    std::vector<std::string> probe;
    std::string probeText;
};

bool atNotice(const PtySession& s) {
    return s.terminal().shows("Hit a key to continue.....");
}
bool atMenu(const PtySession& s) {
    return s.terminal().shows("Make your choice--");
}
bool atChooser(const PtySession& s, const std::string& name) {
    return s.terminal().shows("Choose a file name") && s.terminal().shows(name);
}

// Start-up to the notice, the menu, and 6 to the end of the process.
void startAndQuit(const Options& options, Report& report) {
    Figure& startup = report.figure("start-up: exec to the complete notice", "ms", "< 5 ms",
                                    [](double v) { return v < 5.0; });
    Figure& quit = report.figure("key 6 to exit (process reaped)", "ms", "< 5 ms",
                                 [](double v) { return v < 5.0; });
    Figure& notice = report.figure("bytes: the start-up notice", "B", "-");
    Figure& menu =
        report.figure("bytes: the menu", "B", "<= 700 B", [](double v) { return v <= 700; });
    Figure& status = report.figure("exit status after 6", "", "0", [](double v) { return v == 0; });
    Fixture fixture("start");
    for (int run = 0; run < options.runs; ++run) {
        PtySession session({options.lexbrio}, fixture.directory.string());
        session.trace("start");
        const Burst shown = session.collect([&] { return atNotice(session); }, session.startTime());
        if (!shown.complete) {
            report.notMeasured(startup.name,
                               "the notice did not appear:\n" + session.terminal().dump());
            return;
        }
        startup.samples.push_back(shown.millis);
        notice.samples.push_back(static_cast<double>(shown.bytes));
        session.trace("menu");
        const Burst drawn = session.step(" ", [&] { return atMenu(session); });
        if (!drawn.complete) {
            report.notMeasured(menu.name, "the menu did not appear");
            return;
        }
        menu.samples.push_back(static_cast<double>(drawn.bytes));
        const Clock::time_point sent = Clock::now();
        session.send("6");
        const std::optional<int> ended = session.waitExit(kScreenTimeout);
        if (!ended) {
            report.notMeasured(quit.name, "the program did not end after 6");
            return;
        }
        quit.samples.push_back(Millis(session.reapTime() - sent).count());
        status.samples.push_back(WIFEXITED(*ended) ? WEXITSTATUS(*ended) : 128 + WTERMSIG(*ended));
    }
}

// Opens the chooser (menu entry 3) in a directory of a few list files and moves down.
void chooserArrow(const Options& options, Report& report) {
    Figure& arrow = report.figure("bytes: one arrow key in the chooser", "B", "<= 80 B",
                                  [](double v) { return v <= 80; });
    Fixture fixture("chooser");
    // Names of the full eight-dot-three length, the widest an arrow key usually redraws.
    for (int n = 1; n <= 5; ++n) {
        writeListFile(fixture.directory / ("VOCABLS" + std::to_string(n) + ".DAT"), "List", 3);
    }
    for (int run = 0; run < options.runs; ++run) {
        PtySession session({options.lexbrio}, fixture.directory.string());
        if (!session.collect([&] { return atNotice(session); }, session.startTime()).complete ||
            !session.step(" ", [&] { return atMenu(session); }).complete) {
            report.notMeasured(arrow.name, "the program did not reach its menu");
            return;
        }
        if (!session.step("3", [&] { return atChooser(session, "VOCABLS"); }).complete) {
            report.notMeasured(arrow.name,
                               "menu entry 3 showed no chooser:\n" + session.terminal().dump());
            return;
        }
        session.trace("arrow");
        // Down through the five names and round to the first again.
        for (int key = 0; key < 6; ++key) {
            const Burst moved = session.anyAnswer(session.arrowDown());
            if (!moved.complete) {
                report.notMeasured(arrow.name, "the chooser did not answer an arrow key");
                return;
            }
            arrow.samples.push_back(static_cast<double>(moved.bytes));
        }
    }
}

// Types characters into the first English field of Create a new list.
void typedCharacter(const Options& options, Report& report) {
    Figure& typed = report.figure("bytes: one character typed into a field", "B", "<= 16 B",
                                  [](double v) { return v <= 16; });
    Fixture fixture("create");
    for (int run = 0; run < options.runs; ++run) {
        PtySession session({options.lexbrio}, fixture.directory.string());
        if (!session.collect([&] { return atNotice(session); }, session.startTime()).complete ||
            !session.step(" ", [&] { return atMenu(session); }).complete) {
            report.notMeasured(typed.name, "the program did not reach its menu");
            return;
        }
        const Burst entry = session.step("4", [&] {
            return session.terminal().showsAt(1, 3, "English") &&
                   session.terminal().showsAt(1, 4, "1.");
        });
        if (!entry.complete) {
            report.notMeasured(
                typed.name, "menu entry 4 showed no first prompt:\n" + session.terminal().dump());
            return;
        }
        session.trace("type");
        const std::string word = "elephant";
        for (std::size_t i = 0; i < word.size(); ++i) {
            const Burst echoed = session.step(std::string(1, word[i]), [&] {
                return session.terminal().showsAt(3, 4, word.substr(0, i + 1));
            });
            if (!echoed.complete) {
                report.notMeasured(typed.name, "a typed character was not echoed");
                return;
            }
            typed.samples.push_back(static_cast<double>(echoed.bytes));
        }
    }
}

// Goes from the menu through the chooser of one list file with Enter. True when it got there.
bool chooseTheList(PtySession& session, const std::string& menuKey) {
    return session.collect([&] { return atNotice(session); }, session.startTime()).complete &&
           session.step(" ", [&] { return atMenu(session); }).complete &&
           session.step(menuKey, [&] { return atChooser(session, "BENCH50.DAT"); }).complete;
}

// Loads the 50-word list for Review and measures the page that follows the first pause.
void reviewPage(const Options& options, Report& report) {
    Figure& page = report.figure("bytes: one Review page of 22 words", "B", "<= 2500 B",
                                 [](double v) { return v <= 2500; });
    Fixture fixture("review");
    writeListFile(fixture.directory / "BENCH50.DAT", "Bench fifty", 50);
    for (int run = 0; run < options.runs; ++run) {
        PtySession session({options.lexbrio}, fixture.directory.string());
        if (!chooseTheList(session, "1")) {
            report.notMeasured(page.name, "menu entry 1 showed no chooser");
            return;
        }
        const Burst first = session.step("\r", [&] {
            return session.terminal().shows("Paused. Hit a key") &&
                   session.terminal().shows(englishWord(22));
        });
        if (!first.complete) {
            report.notMeasured(
                page.name, "Review showed no first page and pause:\n" + session.terminal().dump());
            return;
        }
        session.trace("review");
        const Burst second = session.step(" ", [&] {
            return session.terminal().shows("Paused. Hit a key") &&
                   session.terminal().shows(englishWord(44)) &&
                   session.terminal().shows(englishWord(23));
        });
        if (!second.complete) {
            report.notMeasured(page.name, "Review showed no second page of 22 words:\n" +
                                              session.terminal().dump());
            return;
        }
        page.samples.push_back(static_cast<double>(second.bytes));
    }
}

// Reads utime + stime (clock ticks) and the voluntary context switches of a process.
struct ProcessTimes {
    long ticks = -1;
    long wakeups = -1;
    double cpuMillis = -1;
};
ProcessTimes processTimes(pid_t pid) {
    ProcessTimes times;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(text.substr(close + 2));
        std::vector<std::string> f;
        std::string field;
        while (fields >> field) {
            f.push_back(field);
        }
        // Fields 14 and 15 of the file; the list starts at field 3.
        if (f.size() > 13) {
            times.ticks = std::stol(f[11]) + std::stol(f[12]);
        }
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
            times.wakeups = std::stol(line.substr(line.find(':') + 1));
        }
    }
    clockid_t clock;
    timespec spent{};
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &spent) == 0) {
        times.cpuMillis =
            static_cast<double>(spent.tv_sec) * 1e3 + static_cast<double>(spent.tv_nsec) / 1e6;
    }
    return times;
}

// Loads the 50-word list for Test and answers the first words, right and wrong in turn.
void testAnswers(const Options& options, Report& report) {
    Figure& marked = report.figure("bytes: one answer marked in Test", "B", "-");
    Figure& typed = report.figure("bytes: one character typed into a Test answer", "B", "<= 16 B",
                                  [](double v) { return v <= 16; });
    Figure& idle = report.figure("CPU ticks over a 2 s wait in a Test answer (line input)", "ticks",
                                 "0", [](double v) { return v == 0; });
    Fixture fixture("test");
    writeListFile(fixture.directory / "BENCH50.DAT", "Bench fifty", 50);
    for (int run = 0; run < options.runs; ++run) {
        PtySession session({options.lexbrio}, fixture.directory.string());
        if (!chooseTheList(session, "2")) {
            report.notMeasured(marked.name, "menu entry 2 showed no chooser");
            report.notMeasured(typed.name, "menu entry 2 showed no chooser");
            return;
        }
        const Burst first = session.step("\r", [&] {
            return session.terminal().shows(englishWord(1)) &&
                   session.terminal().showsAt(28, 4, "1.");
        });
        if (!first.complete) {
            const std::string why =
                "Test showed no first word and prompt:\n" + session.terminal().dump();
            report.notMeasured(marked.name, why);
            report.notMeasured(typed.name, why);
            report.notMeasured(idle.name, why);
            return;
        }
        if (run < options.slowRuns) {
            const ProcessTimes before = processTimes(session.pid());
            session.soak(Millis(2000));
            const ProcessTimes after = processTimes(session.pid());
            idle.samples.push_back(static_cast<double>(after.ticks - before.ticks));
        }
        for (int n = 1; n <= 4; ++n) {
            const int row = 3 + n;
            for (int form = 0; form < 2; ++form) {
                const int column = form == 0 ? 28 : 55;
                const std::string prompt = std::to_string(n) + ".";
                const std::string right = form == 0 ? foreignWord(n) : pluralWord(n);
                const std::string answer = (n + form) % 2 ? right : "wrong";
                session.trace("test-type");
                for (std::size_t i = 0; i < answer.size(); ++i) {
                    const Burst echoed = session.step(std::string(1, answer[i]), [&] {
                        return session.terminal().showsAt(column + static_cast<int>(prompt.size()),
                                                          row, answer.substr(0, i + 1));
                    });
                    if (!echoed.complete) {
                        report.notMeasured(typed.name, "an answer's character was not echoed");
                        report.notMeasured(marked.name, "an answer's character was not echoed");
                        return;
                    }
                    typed.samples.push_back(static_cast<double>(echoed.bytes));
                }
                session.trace("test-mark");
                const std::string next =
                    form == 0 ? std::to_string(n) + "." : std::to_string(n + 1) + ".";
                const int nextColumn = form == 0 ? 55 : 28;
                const int nextRow = form == 0 ? row : row + 1;
                const Burst done = session.step("\r", [&] {
                    return session.terminal().showsAt(column, row, right) &&
                           session.terminal().showsAt(nextColumn, nextRow, next);
                });
                if (!done.complete) {
                    report.notMeasured(marked.name,
                                       "an answer was not marked:\n" + session.terminal().dump());
                    return;
                }
                marked.samples.push_back(static_cast<double>(done.bytes));
            }
        }
    }
}

long peakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// CPU across a 2-second wait at the menu.
void idleCpu(const Options& options, Report& report) {
    Figure& ticks = report.figure("CPU ticks (utime+stime) over a 2 s wait at the menu", "ticks",
                                  "0", [](double v) { return v == 0; });
    Figure& cpu = report.figure("CPU time over a 2 s wait at the menu", "ms", "0 (info)");
    Figure& wakeups = report.figure("wake-ups over a 2 s wait at the menu", "", "0",
                                    [](double v) { return v == 0; });
    Figure& menuPeak = report.figure("peak RSS at the menu (start-up only)", "KiB", "- (info)");
    Fixture fixture("idle");
    for (int run = 0; run < options.slowRuns; ++run) {
        PtySession session({options.lexbrio}, fixture.directory.string());
        if (!session.collect([&] { return atNotice(session); }, session.startTime()).complete ||
            !session.step(" ", [&] { return atMenu(session); }).complete) {
            report.notMeasured(ticks.name, "the program did not reach its menu");
            return;
        }
        const ProcessTimes before = processTimes(session.pid());
        session.soak(Millis(2000));
        const ProcessTimes after = processTimes(session.pid());
        ticks.samples.push_back(static_cast<double>(after.ticks - before.ticks));
        wakeups.samples.push_back(static_cast<double>(after.wakeups - before.wakeups));
        cpu.samples.push_back(after.cpuMillis - before.cpuMillis);
        menuPeak.samples.push_back(static_cast<double>(peakResidentKiB(session.pid())));
    }
}

// A whole session: load the 50-word list from the menu, page through its Review, test it to
// the score, and read the peak resident memory before quitting.
void peakMemory(const Options& options, Report& report) {
    Figure& peak = report.figure("peak RSS: load 50 words, Review, Test", "KiB", "<= 4096 KiB",
                                 [](double v) { return v <= 4096; });
    Fixture fixture("memory");
    writeListFile(fixture.directory / "BENCH50.DAT", "Bench fifty", 50);
    const Millis quick{10.0};
    auto fail = [&](const std::string& why, const PtySession& session) {
        report.notMeasured(peak.name, why + ":\n" + session.terminal().dump());
    };
    for (int run = 0; run < options.slowRuns; ++run) {
        PtySession session({options.lexbrio}, fixture.directory.string());
        if (!chooseTheList(session, "3")) {
            fail("menu entry 3 showed no chooser", session);
            return;
        }
        // Review from Load: two pauses and the final wait.
        if (!session
                 .step(
                     "\r", [&] { return session.terminal().shows("Paused. Hit a key"); }, quick)
                 .complete ||
            !session
                 .step(
                     " ",
                     [&] {
                         return session.terminal().shows("Paused. Hit a key") &&
                                session.terminal().shows(englishWord(44));
                     },
                     quick)
                 .complete ||
            !session
                 .step(
                     " ", [&] { return session.terminal().shows(pluralWord(50)); }, quick)
                 .complete ||
            !session
                 .step(
                     " ", [&] { return atMenu(session); }, quick)
                 .complete) {
            fail("Review of the loaded list did not run to the menu", session);
            return;
        }
        if (!session
                 .step(
                     "2", [&] { return session.terminal().showsAt(28, 4, "1."); }, quick)
                 .complete) {
            fail("Test showed no first prompt", session);
            return;
        }
        for (int n = 1; n <= 50; ++n) {
            for (int form = 0; form < 2; ++form) {
                const std::string answer =
                    n % 3 == 0 ? "wrong" : (form == 0 ? foreignWord(n) : pluralWord(n));
                const Burst answered = session.anyAnswer(answer + "\r", quick);
                if (!answered.complete) {
                    fail("Test did not answer word " + std::to_string(n), session);
                    return;
                }
            }
            if (session.terminal().shows("You got")) {
                break;
            }
            if (session.terminal().shows("Next page. Hit a key")) {
                session.anyAnswer(" ", quick);
            }
        }
        if (!session.terminal().shows("You got")) {
            session.collect([&] { return session.terminal().shows("You got"); }, Clock::now(),
                            quick);
        }
        if (!session.terminal().shows("You got")) {
            fail("Test showed no score", session);
            return;
        }
        if (!session
                 .step(
                     " ", [&] { return atMenu(session); }, quick)
                 .complete) {
            fail("the menu did not come back after the score", session);
            return;
        }
        peak.samples.push_back(static_cast<double>(peakResidentKiB(session.pid())));
        session.send("6");
        session.waitExit(kScreenTimeout);
    }
}

// dialog --infobox on the same terminal: exec to its text, and from there to its exit.
void dialogInfobox(const Options& options, Report& report) {
    Figure& shown = report.figure("dialog --infobox: exec to its text", "ms", "-");
    Figure& ended = report.figure("dialog --infobox: text to exit (process reaped)", "ms", "-");
    const std::string text = "Lexbrio benchmark line";
    for (int run = 0; run < options.runs; ++run) {
        PtySession session({options.dialog, "--infobox", text, "3", "30"}, "");
        const Burst burst = session.collect([&] { return session.terminal().shows(text); },
                                            session.startTime(), Millis(0.0));
        if (!burst.complete) {
            report.notMeasured(shown.name,
                               "dialog showed no text (is " + options.dialog + " installed?)");
            return;
        }
        shown.samples.push_back(burst.millis);
        const Clock::time_point arrived =
            session.startTime() + std::chrono::duration_cast<Clock::duration>(Millis(burst.millis));
        if (!session.waitExit(kScreenTimeout)) {
            report.notMeasured(ended.name, "dialog did not end");
            return;
        }
        ended.samples.push_back(Millis(session.reapTime() - arrived).count());
    }
}

// The floor of this machine: the time to start a program on the terminal and see its text.
void probe(const Options& options, const std::vector<std::string>& argv, const std::string& text) {
    std::vector<double> shown;
    for (int run = 0; run < options.runs; ++run) {
        PtySession session(argv, "");
        const Burst burst = session.collect([&] { return session.terminal().shows(text); },
                                            session.startTime(), Millis(0.0));
        if (!burst.complete) {
            std::printf("not measured: %s showed no \"%s\"\n", argv[0].c_str(), text.c_str());
            return;
        }
        shown.push_back(burst.millis);
    }
    std::printf("%s: exec to \"%s\": median %.2f ms over %d runs\n", argv[0].c_str(), text.c_str(),
                median(shown), options.runs);
}

// The yardstick is dialog showing one line: both of the program's times are set against it.
void ratios(Report& report) {
    const auto lexStart = report.value("start-up: exec to the complete notice");
    const auto lexQuit = report.value("key 6 to exit (process reaped)");
    const auto dialogShown = report.value("dialog --infobox: exec to its text");
    Figure& startRatio = report.figure("start-up / dialog's exec-to-text", "x", "<= 1",
                                       [](double v) { return v <= 1.0; });
    Figure& quitRatio = report.figure("6-to-exit / dialog's exec-to-text", "x", "<= 1",
                                      [](double v) { return v <= 1.0; });
    if (lexStart && dialogShown) {
        startRatio.samples.push_back(*lexStart / *dialogShown);
    } else {
        startRatio.notMeasured = "needs the start-up and dialog figures";
    }
    if (lexQuit && dialogShown) {
        quitRatio.samples.push_back(*lexQuit / *dialogShown);
    } else {
        quitRatio.notMeasured = "needs the exit and dialog figures";
    }
}

int printReport(Report& report, const Options& options) {
    int missed = 0;
    if (options.markdown) {
        std::printf("| Figure | Median | Target | Pass |\n|---|---|---|---|\n");
    } else {
        std::printf("%-56s %14s %13s  %s\n", "figure", "median", "target", "pass");
    }
    std::vector<std::string> reasons;
    for (const Figure& f : report.figures()) {
        std::string value;
        std::string verdict;
        if (f.samples.empty()) {
            value = "-";
            verdict = "not measured";
            std::string why = f.notMeasured.empty() ? "no samples" : f.notMeasured;
            if (!options.verbose) {
                why = why.substr(0, why.find('\n'));
            }
            while (!why.empty() && why.back() == ':') {
                why.pop_back();
            }
            reasons.push_back("not measured: " + f.name + ": " + why);
        } else {
            const double m = median(f.samples);
            value = format(m, f.unit);
            if (f.passes) {
                const bool ok = f.passes(m);
                verdict = ok ? "yes" : "NO";
                missed += ok ? 0 : 1;
            }
        }
        if (options.markdown) {
            std::printf("| %s | %s | %s | %s |\n", f.name.c_str(), value.c_str(), f.target.c_str(),
                        verdict.c_str());
        } else {
            std::printf("%-56s %14s %13s  %s\n", f.name.c_str(), value.c_str(), f.target.c_str(),
                        verdict.c_str());
        }
    }
    for (const std::string& reason : reasons) {
        std::printf("%s\n", reason.c_str());
    }
    std::printf("runs: %d per figure (%d for CPU and memory); cores: %ld\n", options.runs,
                options.slowRuns, sysconf(_SC_NPROCESSORS_ONLN));
    return missed;
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw std::runtime_error(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--runs") {
            options.runs = std::max(1, std::stoi(next()));
        } else if (arg == "--slow-runs") {
            options.slowRuns = std::max(1, std::stoi(next()));
        } else if (arg == "--dialog") {
            options.dialog = next();
        } else if (arg == "--markdown") {
            options.markdown = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--strict") {
            options.strict = true;
        } else if (arg == "--trace") {
            traceScenario = next();
        } else if (arg == "--probe") {
            options.probe.push_back(next());
            options.probeText = next();
        } else if (arg == "--") {
            for (++i; i < argc; ++i) {
                options.probe.push_back(argv[i]);
            }
        } else if (options.lexbrio.empty()) {
            options.lexbrio = std::filesystem::absolute(arg).string();
        } else {
            throw std::runtime_error("unknown argument " + arg);
        }
    }
    if (options.lexbrio.empty() && options.probe.empty()) {
        throw std::runtime_error(
            "usage: pty_driver LEXBRIO [--runs N] [--slow-runs N] [--dialog PATH] [--markdown]"
            " [--trace start|menu|arrow|type|review|test-type|test-mark] [--strict] [--verbose]");
    }
    if (options.dialog.find('/') == std::string::npos) {
        for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
            if (access((dir + options.dialog).c_str(), X_OK) == 0) {
                options.dialog = dir + options.dialog;
                break;
            }
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = parse(argc, argv);
        signal(SIGPIPE, SIG_IGN);
        if (!options.probe.empty()) {
            probe(options, options.probe, options.probeText);
            return 0;
        }
        Report report;
        startAndQuit(options, report);
        dialogInfobox(options, report);
        ratios(report);
        chooserArrow(options, report);
        typedCharacter(options, report);
        testAnswers(options, report);
        reviewPage(options, report);
        idleCpu(options, report);
        peakMemory(options, report);
        const int missed = printReport(report, options);
        return options.strict && missed > 0 ? 1 : 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pty_driver: %s\n", error.what());
        return 2;
    }
}
