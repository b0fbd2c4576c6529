/*
 * Starts a program on a pseudo-terminal and feeds what it writes to a libvterm screen, so that
 * waits can test what is shown. Steps send keys and then collect output; each read goes through
 * drain, which updates the screen, the byte count and the time of the last read, and sends back
 * the terminal's replies. The end of the process is first noticed through a pidfd, and its status
 * is taken separately by reap. Everything runs on the caller's thread, so output is read only
 * while one of the waiting methods is running.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "base/cp437.h"

namespace lexbrio::bench {
namespace {

// Shared by all sessions; empty means no tracing. collect compares it with the name the session
// was last given.
std::string traceScenario;

}  // namespace

// ---------------------------------------------------------------------------------------------

VirtualTerminal::VirtualTerminal()
    : vterm_(vterm_new(kRows, kColumns)), rows_(kRows, std::string(kColumns, ' ')) {
    if (vterm_ == nullptr) {
        throw std::runtime_error("vterm_new failed");
    }
    vterm_set_utf8(vterm_, 1);
    // libvterm keeps this pointer for its callback, so the object must stay at its address;
    // copying is deleted in the class.
    vterm_output_set_callback(vterm_, &VirtualTerminal::output, this);
    screen_ = vterm_obtain_screen(vterm_);
    // As xterm: the program's screen goes on the alternate one and the shell's comes back.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() {
    vterm_free(vterm_);
}

void VirtualTerminal::output(const char* bytes, std::size_t size, void* user) {
    static_cast<VirtualTerminal*>(user)->output_.append(bytes, size);
}

void VirtualTerminal::feed(const char* data, std::size_t size) {
    vterm_input_write(vterm_, data, size);
    // Only marks the text as old, so several reads in a row cost no rebuilding until somebody
    // looks.
    rowsStale_ = true;
}

char32_t VirtualTerminal::cell(int column, int rowNumber) const {
    VTermScreenCell cell{};
    // Positions here start at 1 and libvterm's at 0, with the row first: column 1 of row 1 is {0,
    // 0}.
    if (vterm_screen_get_cell(screen_, VTermPos{rowNumber - 1, column - 1}, &cell) == 0) {
        return U' ';
    }
    // Erased cells hold no character; the right half of a wide one holds -1.
    const uint32_t c = cell.chars[0];
    return c == 0 || c == static_cast<uint32_t>(-1) ? U' ' : static_cast<char32_t>(c);
}

// Rebuilds all rows at once when they are stale. The returned reference stays, but its text
// changes with the first look after another feed.
const std::string& VirtualTerminal::row(int number) const {
    if (rowsStale_) {
        for (int r = 1; r <= kRows; ++r) {
            std::string& text = rows_[r - 1];
            text.clear();
            for (int c = 1; c <= kColumns; ++c) {
                appendUtf8(text, cell(c, r));
            }
        }
        rowsStale_ = false;
    }
    return rows_[number - 1];
}

// Searches row by row, so a text that wraps onto the next row is not found.
bool VirtualTerminal::shows(const std::string& text) const {
    for (int r = 1; r <= kRows; ++r) {
        if (row(r).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool VirtualTerminal::showsAt(int column, int rowNumber, const std::string& text) const {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int at = column + static_cast<int>(i);
        // Text that would run past the right edge does not match: "menu" at column 78 would need
        // column 81.
        if (at > kColumns || cell(at, rowNumber) != static_cast<char32_t>(text[i])) {
            return false;
        }
    }
    return true;
}

std::string VirtualTerminal::dump() const {
    std::string text;
    for (int r = 1; r <= kRows; ++r) {
        text += row(r);
        text += '\n';
    }
    return text;
}

// libvterm hands the key to the same callback as its replies. Cutting it off the end again leaves
// replies already waiting in place and keeps drain from sending the key a second time.
std::string VirtualTerminal::arrowDown() {
    const std::size_t before = output_.size();
    vterm_keyboard_key(vterm_, VTERM_KEY_DOWN, VTERM_MOD_NONE);
    std::string key = output_.substr(before);
    output_.resize(before);
    return key;
}

std::string VirtualTerminal::takeReplies() {
    return std::exchange(output_, {});
}

// ---------------------------------------------------------------------------------------------

std::string printable(const std::string& bytes) {
    std::string out;
    // Unsigned, so that bytes of UTF-8 sequences above 0x7F pass unchanged and are not taken for
    // controls below 0x20.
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

void traceSteps(const std::string& name) {
    traceScenario = name;
}

PtySession::PtySession(const std::vector<std::string>& argv, const std::string& directory) {
    winsize size{};
    size.ws_col = kColumns;
    size.ws_row = kRows;
    start_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
        throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    }
    // The child leaves through _exit on failure, so it neither flushes the driver's copied output
    // buffers nor runs its exit handlers.
    if (pid_ == 0) {
        if (!directory.empty() && chdir(directory.c_str()) != 0) {
            _exit(126);
        }
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        // LC_ALL would override the LANG set above, and ESCDELAY would change how long ncurses
        // waits after an Esc.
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
    // A pidfd turns readable when the process ends, which lets one poll wait for output and exit
    // together. If the call fails it is -1, and the code does without it.
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    // drain reads until nothing is left, which on a blocking descriptor would hang.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
    // Once reaped, the process id may belong to another process, so it must not be signalled.
    if (!reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(master_);
    if (pidfd_ >= 0) {
        close(pidfd_);
    }
}

void PtySession::send(const std::string& keys) {
    std::size_t done = 0;
    while (done < keys.size()) {
        const ssize_t n = write(master_, keys.data() + done, keys.size() - done);
        // A full terminal buffer or a signal only means trying again, and a short write goes on
        // from the first byte not yet taken.
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            throw std::runtime_error("write to the terminal failed");
        }
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

// The quiet time runs from the later of the last byte and the moment the screen was ready. If the
// awaited text comes at 12 ms and more output at 20 ms, the wait ends at about 50 ms with a quiet
// of 30, and the burst reports 20.
Burst PtySession::collect(const std::function<bool()>& ready, Clock::time_point from, Millis quiet,
                          Millis timeout) {
    Burst burst;
    Clock::time_point lastByte = from;
    // The screen may already show what is asked for; then no byte needs to arrive, only the quiet
    // time to pass.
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
        // Adding one rounds up, 12.4 ms to 13, so that poll does not return just short of the
        // deadline and loop again.
        const int readyCount =
            poll(fds, pidfd_ >= 0 ? 2 : 1, std::max(1, static_cast<int>(wait.count() + 1)));
        if (readyCount < 0 && errno != EINTR) {
            break;
        }
        const std::size_t got = drain();
        if (got > 0) {
            lastByte = lastRead_;
            burst.bytes += got;
            burst.data += lastChunk_;
            // Asked only after new bytes, as the screen cannot change without them. Once it has
            // held it is not asked again, even if later output wipes the text.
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

Burst PtySession::step(const std::string& keys, const std::function<bool()>& ready, Millis quiet) {
    // Taken before sending, so the time includes handing the keys to the terminal.
    const Clock::time_point from = Clock::now();
    send(keys);
    return collect(ready, from, quiet);
}

Burst PtySession::anyAnswer(const std::string& keys, Millis quiet) {
    // The count before sending is remembered, so any later byte makes the step ready, whatever it
    // draws.
    const std::size_t before = total_;
    return step(
        keys, [this, before] { return total_ > before; }, quiet);
}

std::optional<int> PtySession::waitExit(Millis timeout) {
    const Clock::time_point from = Clock::now();
    while (!reaped_) {
        if (reap()) {
            break;
        }
        if (Clock::now() - from >= timeout) {
            return std::nullopt;
        }
        pollfd fds[2] = {{pidfd_, POLLIN, 0}, {master_, POLLIN, 0}};
        // The output is read while waiting, since a program blocked on a full terminal could not
        // exit. The 5 ms limit brings the loop back to reap even without a pidfd, as poll passes
        // over a negative descriptor.
        poll(fds, 2, 5);
        drain();
    }
    reapTime_ = Clock::now();
    return status_;
}

void PtySession::soak(Millis duration) {
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(duration);
    while (Clock::now() < until && !exited()) {
        pollfd fd{master_, POLLIN, 0};
        const Millis left = until - Clock::now();
        poll(&fd, 1, std::max(1, static_cast<int>(left.count())));
        drain();
    }
}

std::size_t PtySession::drain() {
    std::size_t got = 0;
    // Holds the bytes of this call alone; collect joins them into its burst.
    lastChunk_.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        // Ends on an empty terminal as well as on the error Linux gives once the program's side is
        // closed.
        if (n <= 0) {
            break;
        }
        lastRead_ = Clock::now();
        terminal_.feed(buffer, static_cast<std::size_t>(n));
        lastChunk_.append(buffer, static_cast<std::size_t>(n));
        got += static_cast<std::size_t>(n);
    }
    total_ += got;
    // Answered at once, because a program that asks for the cursor position may draw nothing until
    // it hears back.
    const std::string replies = terminal_.takeReplies();
    if (!replies.empty()) {
        send(replies);
    }
    return got;
}

// Looks without reaping, so the status stays there for waitExit. Without a pidfd it is false until
// reap has succeeded.
bool PtySession::exited() {
    if (reaped_) {
        return true;
    }
    pollfd fd{pidfd_, POLLIN, 0};
    return pidfd_ >= 0 && poll(&fd, 1, 0) > 0;
}

// Does not block. The status is stored because the system hands it out only once.
bool PtySession::reap() {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        status_ = status;
    }
    return reaped_;
}

}  // namespace lexbrio::bench
