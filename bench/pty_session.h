// A program running on a pseudo-terminal of its own, 80x25, with its screen followed by libvterm
// so that the driver waits for what the screen shows instead of guessing delays.

#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace lexbrio::bench {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
// No output for this long means the program has finished drawing and waits again.
inline constexpr Millis kQuiet{30.0};
inline constexpr Millis kScreenTimeout{3000.0};

// The screen an xterm of 80x25 would show. libvterm also answers the queries a terminal answers
// (cursor position, status, device attributes); the answers wait in `takeReplies`.
class VirtualTerminal {
  public:
    VirtualTerminal();
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    void feed(const char* data, std::size_t size);

    // The row as UTF-8, 1-based; a blank cell is a space.
    const std::string& row(int number) const;
    bool shows(const std::string& text) const;
    // ASCII text at a 1-based cell.
    bool showsAt(int column, int rowNumber, const std::string& text) const;
    std::string dump() const;

    // What the terminal sends for the down arrow in its present cursor key mode.
    std::string arrowDown();
    // Replies owed to the program.
    std::string takeReplies();

  private:
    static void output(const char* bytes, std::size_t size, void* user);
    char32_t cell(int column, int rowNumber) const;

    VTerm* vterm_;
    VTermScreen* screen_;
    std::string output_;
    // The rows as text, made again on the first look after a feed: the waits look after every
    // read, and the screen changes far less often than that.
    mutable std::vector<std::string> rows_;
    mutable bool rowsStale_ = true;
};

// What arrived in answer to one step: how many bytes, and when the last of them came.
struct Burst {
    bool complete = false;  // The awaited screen came and the output went quiet.
    std::size_t bytes = 0;
    double millis = 0;  // From the step's start to the last byte that arrived.
    std::string data;
};

// Bytes with the controls spelt out, for traces.
std::string printable(const std::string& bytes);

// Steps of the scenario part named here print their bytes to stderr (--trace).
void traceSteps(const std::string& name);

class PtySession {
  public:
    // Starts argv[0] (a path) in `directory` (none: the driver's own) with TERM=xterm-256color
    // and LANG=C.UTF-8.
    PtySession(const std::vector<std::string>& argv, const std::string& directory);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    pid_t pid() const { return pid_; }
    const VirtualTerminal& terminal() const { return terminal_; }
    // Just before the fork.
    Clock::time_point startTime() const { return start_; }

    void send(const std::string& keys);
    // Every byte the program has written so far.
    std::size_t bytesRead() const { return total_; }
    std::string arrowDown() { return terminal_.arrowDown(); }

    // Reads until `ready` holds and no byte came for `quiet`, or `timeout` passed since `from`.
    Burst collect(const std::function<bool()>& ready, Clock::time_point from, Millis quiet = kQuiet,
                  Millis timeout = kScreenTimeout);
    // Sends `keys` and collects the answer until the screen shows what `ready` asks for.
    Burst step(const std::string& keys, const std::function<bool()>& ready, Millis quiet = kQuiet);
    // Sends `keys` and collects whatever comes until it goes quiet.
    Burst anyAnswer(const std::string& keys, Millis quiet = kQuiet);

    // Waits for the process to end; returns its wait status, or nothing on timeout.
    std::optional<int> waitExit(Millis timeout);
    Clock::time_point reapTime() const { return reapTime_; }

    // Reads whatever comes for `duration`, answering queries, without waiting for anything.
    void soak(Millis duration);

    // Names the part of the scenario that the next steps belong to, for --trace.
    void trace(const std::string& name) { tracing_ = name; }

  private:
    std::size_t drain();
    bool exited();
    bool reap();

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

}  // namespace lexbrio::bench
