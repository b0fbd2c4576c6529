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
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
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

// What the restore is given to send: to the terminal, and to standard error after it.
struct Preparation {
    std::string toTerminal;
    std::string afterwards;
};

const std::vector<Preparation> kPreparedOnce = {
    {kRestoreBytes, "lexbrio: the warning after exit.\n"}};

// In the death test's child: the program's situation with `terminal` on standard output (the
// user's modes saved, then raw ones set, the restore prepared, once or in steps), until
// `signalNumber` comes; the signals' actions as they are.
[[noreturn]] void raiseWithTerminalHeld(
    int signalNumber, int terminal, const std::vector<Preparation>& preparations = kPreparedOnce) {
    dup2(terminal, STDOUT_FILENO);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // no core file in the build tree
    termios userModes{};
    tcgetattr(STDOUT_FILENO, &userModes);
    saveTerminalModes(userModes);
    SignalPipe signals;
    termios raw{};
    tcgetattr(STDOUT_FILENO, &raw);
    cfmakeraw(&raw);
    tcsetattr(STDOUT_FILENO, TCSANOW, &raw);
    for (const Preparation& preparation : preparations) {
        prepareTerminalRestore(preparation.toTerminal, preparation.afterwards);
    }
    setTerminalHeld(true);
    raise(signalNumber);
    std::_Exit(0);
}

// The same with the signal's default action, or with it ignored, at start.
[[noreturn]] void runUntil(int signalNumber, int terminal, bool ignoredAtStart = false,
                           const std::vector<Preparation>& preparations = kPreparedOnce) {
    // What the program finds at start: the default action, whatever a sanitizer installed.
    std::signal(signalNumber, ignoredAtStart ? SIG_IGN : SIG_DFL);
    raiseWithTerminalHeld(signalNumber, terminal, preparations);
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

// Prepared again as the session goes on (the first screen out, a resize, the cursor's colour),
// the restore sends what was prepared last, however little of it changed.
TEST(PreparedAgain, TheLastPreparationGoesOut) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const struct {
        const char* name;
        std::vector<Preparation> steps;
        std::string sent;
        const char* printed;
    } cases[] = {
        {"the same again", {{"same", "same line\n"}, {"same", "same line\n"}}, "same", "same line"},
        {"other bytes, as many", {{"aaaa", "line\n"}, {"bbbb", "line\n"}}, "bbbb", "line"},
        {"bytes shortened", {{"abcdef", "line\n"}, {"abc", "line\n"}}, "abc", "line"},
        {"bytes emptied", {{"bytes", "line\n"}, {"", "line\n"}}, "", "line"},
        {"bytes from none", {{"", "line\n"}, {"bytes", "line\n"}}, "bytes", "line"},
        {"other lines",
         {{"bytes", "first line\n"}, {"bytes", "second line\n"}},
         "bytes",
         "second line"},
    };
    for (const auto& c : cases) {
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.ok());
        EXPECT_EXIT(runUntil(SIGTERM, terminal.slave(), false, c.steps),
                    ::testing::KilledBySignal(SIGTERM), c.printed)
            << c.name;
        EXPECT_EQ(terminal.written(), c.sent) << c.name;
    }
}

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

// A handler that was there before the program: a test framework's, a sanitizer's.
constexpr int kEarlierStatus = 7;

extern "C" void earlierHandler(int) {
    constexpr char kSaid[] = "the earlier handler ran\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
    _exit(kEarlierStatus);
}

extern "C" void earlierInfoHandler(int signalNumber, siginfo_t*, void*) {
    earlierHandler(signalNumber);
}

// Stands in a table for earlierInfoHandler, which takes other arguments (SIG_DFL is a null
// pointer, so it cannot be null).
extern "C" void infoHandlerWanted(int) {}

struct EarlierAction {
    std::string name;
    int signalNumber;
    void (*handler)(int);  // or SIG_DFL, SIG_IGN, or infoHandlerWanted: earlierInfoHandler
    int flags;
    int blocked;  // a signal its mask holds; 0: none
};

void PrintTo(const EarlierAction& c, std::ostream* out) {
    *out << c.name;
}

struct sigaction actionOf(const EarlierAction& earlier) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (earlier.blocked != 0) {
        sigaddset(&action.sa_mask, earlier.blocked);
    }
    action.sa_flags = earlier.flags;
    if (earlier.handler == infoHandlerWanted) {
        action.sa_sigaction = earlierInfoHandler;
        action.sa_flags |= SA_SIGINFO;
    } else {
        action.sa_handler = earlier.handler;
    }
    return action;
}

struct sigaction currentAction(int signalNumber) {
    struct sigaction action {};
    sigaction(signalNumber, nullptr, &action);
    return action;
}

// What a signal's action does, for comparing and for the message: the handler, the flags
// and the signals its mask holds (the kernel's part of the mask alone).
std::string describe(const struct sigaction& action) {
    std::string text = "handler " +
                       std::to_string(reinterpret_cast<std::uintptr_t>(
                           reinterpret_cast<void*>(action.sa_handler))) +
                       ", flags " + std::to_string(action.sa_flags) + ", blocks";
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
        if (sigismember(&action.sa_mask, signalNumber) == 1) {
            text += " " + std::to_string(signalNumber);
        }
    }
    return text;
}

// Every signal's action as the test found it, put back when it ends, whatever it changed.
class SignalActions : public ::testing::Test {
  protected:
    SignalActions() {
        for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
            sigaction(signalNumber, nullptr, &saved_[signalNumber]);
        }
    }
    ~SignalActions() override {
        for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
            if (signalNumber != SIGKILL && signalNumber != SIGSTOP) {
                sigaction(signalNumber, &saved_[signalNumber], nullptr);
            }
        }
    }

  private:
    struct sigaction saved_[NSIG] = {};
};

// Each kind of earlier action, on a signal of its own: the pipe gives each back as it was,
// handler, flags and mask, and leaves an ignored one ignored.
TEST_F(SignalActions, ThePipeGivesEachEarlierActionBackAsItWas) {
    const EarlierAction earlier[] = {
        {"Handler", SIGUSR1, earlierHandler, 0, SIGUSR2},
        {"InfoHandler", SIGTERM, infoHandlerWanted, SA_NODEFER | SA_RESTART, 0},
        {"DefaultWithFlagsAndMask", SIGHUP, SIG_DFL, SA_RESTART, SIGINT},
        // Only the mask tells these from the plain default: signals 1 and 64, at its two ends.
        {"DefaultWithAMaskOnly", SIGQUIT, SIG_DFL, 0, 1},
        {"DefaultMaskingTheLastSignal", SIGXCPU, SIG_DFL, 0, NSIG - 1},
        {"Default", SIGALRM, SIG_DFL, 0, 0},
        {"WaitedSignalsHandler", SIGWINCH, earlierHandler, SA_RESTART, 0},
        {"RealTimeHandler", SIGRTMIN + 1, earlierHandler, 0, SIGRTMIN},
        {"Ignored", SIGPIPE, SIG_IGN, 0, 0},
    };
    std::vector<std::string> before;
    for (const EarlierAction& e : earlier) {
        const struct sigaction action = actionOf(e);
        ASSERT_EQ(sigaction(e.signalNumber, &action, nullptr), 0) << e.name;
        before.push_back(describe(currentAction(e.signalNumber)));
    }
    {
        SignalPipe signals;
        for (std::size_t i = 0; i < std::size(earlier); ++i) {
            const bool ignored = earlier[i].handler == SIG_IGN;
            EXPECT_EQ(describe(currentAction(earlier[i].signalNumber)) == before[i], ignored)
                << earlier[i].name << (ignored ? " is not left ignored" : " is not caught");
        }
    }
    for (std::size_t i = 0; i < std::size(earlier); ++i) {
        EXPECT_EQ(describe(currentAction(earlier[i].signalNumber)), before[i]) << earlier[i].name;
    }
}

// Every signal the pipe catches with a handler of someone else's, more than it keeps whole:
// each still comes back as it was.
TEST_F(SignalActions, EvenWithAHandlerOnEverySignalEachComesBack) {
    std::vector<int> caught(std::begin(SignalPipe::kWaited), std::end(SignalPipe::kWaited));
    for (const int signalNumber : SignalPipe::endingSignals()) {
        caught.push_back(signalNumber);
    }
    std::vector<std::string> before;
    for (const int signalNumber : caught) {
        const struct sigaction action =
            actionOf({"", signalNumber, earlierHandler, signalNumber % 2 == 0 ? SA_RESTART : 0,
                      signalNumber == SIGUSR2 ? SIGUSR1 : SIGUSR2});
        ASSERT_EQ(sigaction(signalNumber, &action, nullptr), 0);
        before.push_back(describe(currentAction(signalNumber)));
    }
    { const SignalPipe signals; }
    for (std::size_t i = 0; i < caught.size(); ++i) {
        EXPECT_EQ(describe(currentAction(caught[i])), before[i]) << strsignal(caught[i]);
    }
}

class EarlierHandlers : public ::testing::TestWithParam<EarlierAction> {};

// In the death test's child: the earlier action `earlier` on its signal (and, with `onEvery`,
// on every signal the pipe catches), then the program's situation until the signal comes.
[[noreturn]] void runWithEarlier(const EarlierAction& earlier, int terminal, bool onEvery) {
    if (onEvery) {
        for (const int signalNumber : SignalPipe::endingSignals()) {
            const struct sigaction action = actionOf({"", signalNumber, earlierHandler, 0, 0});
            sigaction(signalNumber, &action, nullptr);
        }
    }
    const struct sigaction action = actionOf(earlier);
    sigaction(earlier.signalNumber, &action, nullptr);
    raiseWithTerminalHeld(earlier.signalNumber, terminal);
}

// The terminal comes back first, then the earlier handler gets the signal, as a sanitizer's
// gets a crash to report.
TEST_P(EarlierHandlers, GetTheSignalOnceTheTerminalIsBack) {
    GTEST_FLAG_SET(death_test_style, "fast");
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    EXPECT_EXIT(runWithEarlier(GetParam(), terminal.slave(), false),
                ::testing::ExitedWithCode(kEarlierStatus), "the earlier handler ran");
    EXPECT_EQ(terminal.written(), kRestoreBytes);
}

// With a handler on every signal, more than the pipe keeps whole, the signal still reaches the
// earlier handler: the first ones caught and the last alike.
TEST_P(EarlierHandlers, GetTheSignalWhenEverySignalHasOne) {
    GTEST_FLAG_SET(death_test_style, "fast");
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    EXPECT_EXIT(runWithEarlier(GetParam(), terminal.slave(), true),
                ::testing::ExitedWithCode(kEarlierStatus), "the earlier handler ran");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EarlierHandlers,
    ::testing::Values(EarlierAction{"Term", SIGTERM, earlierHandler, 0, 0},
                      EarlierAction{"Segv", SIGSEGV, infoHandlerWanted, SA_RESTART, SIGUSR1},
                      EarlierAction{"Usr1", SIGUSR1, earlierHandler, SA_NODEFER, SIGINT},
                      EarlierAction{"LastRealTime", SIGRTMAX, earlierHandler, 0, 0}),
    [](const ::testing::TestParamInfo<EarlierAction>& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace lexbrio
