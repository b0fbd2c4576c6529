// How a signal ends the program: the terminal (a pseudo-terminal here) is given back from the
// handler, its modes as they were and the prepared bytes sent, then the program exits with
// 128 + N, or a crash takes its own course.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ostream>
#include <string>

#include "console/terminal/signal_pipe.h"
#include "console/terminal/terminal_restore.h"

namespace lexbrio {
namespace {

constexpr const char* kRestoreBytes = "\x1b[?1049l(given back)";

class PseudoTerminal {
  public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        }
    }
    ~PseudoTerminal() {
        close(slave_);
        close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return master_ >= 0 && slave_ >= 0; }
    int slave() const { return slave_; }

    // What the program wrote to the terminal.
    std::string written() const {
        std::string text;
        pollfd ready{master_, POLLIN, 0};
        char buffer[256];
        while (poll(&ready, 1, 20) > 0) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
};

bool sameModes(const termios& a, const termios& b) {
    for (std::size_t i = 0; i < NCCS; ++i) {
        if (a.c_cc[i] != b.c_cc[i]) {
            return false;
        }
    }
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag;
}

// In the death test's child: the program's situation with `terminal` on standard output (the
// user's modes saved, then raw ones set, the restore prepared), until `signalNumber` comes.
[[noreturn]] void runUntil(int signalNumber, int terminal, bool ignoredAtStart = false) {
    dup2(terminal, STDOUT_FILENO);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // no core file in the build tree
    // What the program finds at start: the default action, whatever a sanitizer installed.
    std::signal(signalNumber, ignoredAtStart ? SIG_IGN : SIG_DFL);
    saveTerminalModes();
    SignalPipe signals;
    termios raw{};
    tcgetattr(STDOUT_FILENO, &raw);
    cfmakeraw(&raw);
    tcsetattr(STDOUT_FILENO, TCSANOW, &raw);
    prepareTerminalRestore(kRestoreBytes, "lexbrio: the warning after exit.\n");
    setTerminalHeld(true);
    raise(signalNumber);
    std::_Exit(0);
}

struct EndingCase {
    const char* name;
    int signalNumber;
    bool crash;  // killed by the signal itself, rather than an exit with 128 + N
};

void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

const EndingCase kEndingCases[] = {
    {"Interrupt", SIGINT, false},
    {"Quit", SIGQUIT, false},
    {"Terminate", SIGTERM, false},
    {"HangUp", SIGHUP, false},
    {"SegmentationFault", SIGSEGV, true},
    {"BusError", SIGBUS, true},
    {"ArithmeticError", SIGFPE, true},
    {"IllegalInstruction", SIGILL, true},
    {"Abort", SIGABRT, true},
};

class SignalEndings : public ::testing::TestWithParam<EndingCase> {};

TEST_P(SignalEndings, GiveTheTerminalBackFirst) {
    GTEST_FLAG_SET(death_test_style, "fast");
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    termios userModes{};
    ASSERT_EQ(tcgetattr(terminal.slave(), &userModes), 0);
    const EndingCase& c = GetParam();
    if (c.crash) {
        EXPECT_EXIT(runUntil(c.signalNumber, terminal.slave()),
                    ::testing::KilledBySignal(c.signalNumber), "the warning after exit");
    } else {
        EXPECT_EXIT(runUntil(c.signalNumber, terminal.slave()),
                    ::testing::ExitedWithCode(128 + c.signalNumber), "the warning after exit");
    }
    EXPECT_EQ(terminal.written(), kRestoreBytes);
    termios after{};
    ASSERT_EQ(tcgetattr(terminal.slave(), &after), 0);
    EXPECT_TRUE(sameModes(after, userModes)) << "the user's modes are not back";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndings, ::testing::ValuesIn(kEndingCases),
                         [](const ::testing::TestParamInfo<EndingCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

// A signal ignored when the program starts (as under nohup) stays ignored.
TEST(IgnoredSignals, StayIgnored) {
    GTEST_FLAG_SET(death_test_style, "fast");
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    EXPECT_EXIT(runUntil(SIGHUP, terminal.slave(), true), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(terminal.written(), "");
}

}  // namespace
}  // namespace lexbrio
