// How a signal ends the program: the terminal (a pseudo-terminal here) is given back from the
// handler, its modes as they were and the prepared bytes sent, then the signal ends the
// program as its default action does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "terminal/signal_pipe.h"
#include "terminal/terminal_restore.h"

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
    std::string name;
    int signalNumber;
};

void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

// Every signal the program ends on, by its abbreviation: "INT", "RTMIN_3".
std::vector<EndingCase> endingCases() {
    std::vector<EndingCase> cases;
    for (const int signalNumber : SignalPipe::endingSignals()) {
        const char* abbreviation = sigabbrev_np(signalNumber);
        cases.push_back({signalNumber >= SIGRTMIN || abbreviation == nullptr
                             ? "RTMIN_" + std::to_string(signalNumber - SIGRTMIN)
                             : abbreviation,
                         signalNumber});
    }
    return cases;
}

class SignalEndings : public ::testing::TestWithParam<EndingCase> {};

// The parent (a shell, a script's loop) sees the very signal, as if the program had not
// caught it.
TEST_P(SignalEndings, GiveTheTerminalBackThenEndByTheSignal) {
    GTEST_FLAG_SET(death_test_style, "fast");
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    termios userModes{};
    ASSERT_EQ(tcgetattr(terminal.slave(), &userModes), 0);
    const int signalNumber = GetParam().signalNumber;
    EXPECT_EXIT(runUntil(signalNumber, terminal.slave()), ::testing::KilledBySignal(signalNumber),
                "the warning after exit");
    EXPECT_EQ(terminal.written(), kRestoreBytes);
    termios after{};
    ASSERT_EQ(tcgetattr(terminal.slave(), &after), 0);
    EXPECT_TRUE(sameModes(after, userModes)) << "the user's modes are not back";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndings, ::testing::ValuesIn(endingCases()),
                         [](const ::testing::TestParamInfo<EndingCase>& testInfo) {
                             return testInfo.param.name;
                         });

// Whether signal `signalNumber`'s default action ends a process, found out in a child of its
// own.
bool defaultActionEnds(int signalNumber) {
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        std::signal(signalNumber, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signalNumber);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(signalNumber);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return false;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == signalNumber;
}

// A signal left out of the table would end the program with the terminal raw.
TEST(SignalEndingsTable, HoldsEverySignalWhoseDefaultActionEndsTheProcess) {
    const SignalPipe::SignalNumbers table = SignalPipe::endingSignals();
    for (int signalNumber = 1; signalNumber <= SIGRTMAX; ++signalNumber) {
        // Beyond any handler; ignored by the program; kept by the C library for its threads.
        if (signalNumber == SIGKILL || signalNumber == SIGSTOP || signalNumber == SIGXFSZ ||
            (signalNumber > SIGSYS && signalNumber < SIGRTMIN)) {
            continue;
        }
        const bool inTable = std::find(table.begin(), table.end(), signalNumber) != table.end();
        EXPECT_EQ(inTable, defaultActionEnds(signalNumber))
            << "signal " << signalNumber << " (" << strsignal(signalNumber) << ")";
    }
}

// A signal ignored when the program starts (as under nohup, or SIGPIPE under a parent that
// ignores it) stays ignored.
TEST(IgnoredSignals, StayIgnored) {
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const int signalNumber : {SIGHUP, SIGPIPE, SIGRTMIN}) {
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.ok());
        EXPECT_EXIT(runUntil(signalNumber, terminal.slave(), true), ::testing::ExitedWithCode(0),
                    "")
            << strsignal(signalNumber);
        EXPECT_EQ(terminal.written(), "") << strsignal(signalNumber);
    }
}

}  // namespace
}  // namespace lexbrio
