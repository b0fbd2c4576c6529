// The cursor colour given back on a terminal that answers as rxvt-unicode does: the built
// program on a pseudo-terminal of this test's own, which plays the terminal. tmux cannot play
// it: it answers the colour question itself, or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/headless.h"

namespace lexbrio::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kQuestion = "\x1b]12;?\a";
constexpr std::string_view kReset = "\x1b]112\a";
constexpr std::string_view kSetBlack = "\x1b]12;rgb:0000/0000/0000\a";
// rxvt-unicode-256color's normal screen again, the first of what gives the terminal back.
constexpr std::string_view kNormalScreen = "\x1b[?1049l";
// What the shell after the program reads of the input that was left: nothing, or the answer.
constexpr std::string_view kLeftMark = "left=[";

// The program under `sh`, on a pseudo-terminal of 80x25 whose other end is this object; after
// the program, the shell prints what input was left for it.
class PlayedTerminal {
  public:
    explicit PlayedTerminal(const std::string& directory) {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (chdir(directory.c_str()) != 0) {
                _exit(126);
            }
            setenv("TERM", "rxvt-unicode-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            const char* script =
                "\"$0\"; stty -icanon min 0 time 3; "
                "printf 'left=[%s]\\n' \"$(dd bs=64 count=1 2>/dev/null | od -An -c | tr -d ' "
                "\\n')\"";
            execl("/bin/sh", "sh", "-c", script, LEXBRIO_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~PlayedTerminal() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) {
            close(master_);
        }
    }
    PlayedTerminal(const PlayedTerminal&) = delete;
    PlayedTerminal& operator=(const PlayedTerminal&) = delete;

    bool started() const { return pid_ > 0 && master_ >= 0; }
    // The program's pid: the shell's child.
    void signalProgram(int signalNumber) const {
        const std::string children =
            "/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children";
        const int child = std::stoi(testing::fileBytes(children));
        kill(child, signalNumber);
    }

    void send(std::string_view bytes) const {
        EXPECT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads until `text` has come (true), or `timeout` passes, or the output ends.
    bool readUntil(std::string_view text, std::chrono::milliseconds timeout = 5s) {
        const auto until = Clock::now() + timeout;
        while (output_.find(text) == std::string::npos) {
            if (!readFor(until)) {
                return false;
            }
        }
        return true;
    }
    // Reads until nothing has come for `quiet`.
    void readUntilQuiet(std::chrono::milliseconds quiet) {
        while (readFor(Clock::now() + quiet)) {
        }
    }
    // Reads to the end; the shell's exit status.
    std::optional<int> finish(std::chrono::milliseconds timeout = 5s) {
        const auto until = Clock::now() + timeout;
        while (readFor(until)) {
        }
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() > until) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(10ms);
        }
    }

    const std::string& output() const { return output_; }

  private:
    bool readFor(Clock::time_point until) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        pollfd input{master_, POLLIN, 0};
        if (left.count() <= 0 || poll(&input, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) {
            return false;  // EIO: every process of the terminal has closed it
        }
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    std::string output_;
};

enum class Answer { none, atStart, atTheEnd };

struct ColourCase {
    const char* name;
    Answer answer;
    std::string answerBytes;  // as urxvt ends it, with ST or with BEL
    bool bySignal;            // ended by SIGTERM instead of Quit
    bool givenBackExplicitly;
};

void PrintTo(const ColourCase& c, std::ostream* out) {
    *out << c.name;
}

std::string visible(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        out += c == '\x1b' ? std::string("\\e")
               : c == '\a' ? std::string("\\a")
                           : std::string(1, c);
    }
    return out;
}

class CursorColourOnUrxvt : public ::testing::TestWithParam<ColourCase> {};

TEST_P(CursorColourOnUrxvt, IsGivenBackAsTheTerminalAnswered) {
    const ColourCase& c = GetParam();
    testing::ScratchDirectory directory;
    PlayedTerminal terminal(directory.path().string());
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.readUntil(kQuestion)) << visible(terminal.output());
    if (c.answer == Answer::atStart) {
        terminal.send(c.answerBytes);
    }
    // The notice comes whether the terminal answers or not, and an answer is no key for it.
    ASSERT_TRUE(terminal.readUntil("Hit a key to continue")) << visible(terminal.output());
    EXPECT_FALSE(terminal.readUntil("Make your choice", 300ms)) << "the answer was taken as a key";
    terminal.send("x");
    ASSERT_TRUE(terminal.readUntil("Make your choice")) << visible(terminal.output());
    terminal.readUntilQuiet(50ms);

    const auto quitting = Clock::now();
    if (c.bySignal) {
        terminal.signalProgram(SIGTERM);
    } else {
        terminal.send("6");
    }
    if (c.answer == Answer::atTheEnd) {
        // The last screen is out: the program waits for the answer still due.
        terminal.readUntilQuiet(20ms);
        terminal.send(c.answerBytes);
    }
    ASSERT_TRUE(terminal.readUntil(kNormalScreen)) << visible(terminal.output());
    // A terminal that does not answer is waited for 100 ms at most.
    EXPECT_LT(Clock::now() - quitting, 1s);
    ASSERT_TRUE(terminal.finish().has_value()) << visible(terminal.output());

    const std::string& output = terminal.output();
    const std::string end = output.substr(output.rfind(kNormalScreen));
    const std::string_view expected = c.givenBackExplicitly ? kSetBlack : kReset;
    const std::string_view other = c.givenBackExplicitly ? kReset : kSetBlack;
    EXPECT_NE(end.find(expected), std::string::npos) << visible(end);
    EXPECT_EQ(end.find(other), std::string::npos) << visible(end);
    // Nothing of the answer reached the shell after the program.
    EXPECT_NE(end.find(std::string(kLeftMark) + "]"), std::string::npos) << visible(end);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CursorColourOnUrxvt,
    ::testing::Values(ColourCase{"AnsweredWithST", Answer::atStart,
                                 "\x1b]12;rgb:0000/0000/0000\x1b\\", false, true},
                      ColourCase{"AnsweredWithBell", Answer::atStart,
                                 "\x1b]12;rgb:0000/0000/0000\a", false, true},
                      ColourCase{"AnsweredThenEndedBySignal", Answer::atStart,
                                 "\x1b]12;rgb:0000/0000/0000\x1b\\", true, true},
                      ColourCase{"AnsweredOnlyAtTheEnd", Answer::atTheEnd,
                                 "\x1b]12;rgb:0000/0000/0000\x1b\\", false, true},
                      ColourCase{"NotAnswered", Answer::none, "", false, false},
                      ColourCase{"NotAnsweredAndEndedBySignal", Answer::none, "", true, false}),
    [](const ::testing::TestParamInfo<ColourCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

}  // namespace
}  // namespace lexbrio::e2e
