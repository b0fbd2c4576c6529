#include "scenarios.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pty_session.h"

namespace lexbrio::bench {
namespace {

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
// first English text). With a `size`, padding lines after the words make the file that long;
// the reader takes in the whole file but never reads past the last word.
void writeListFile(const std::filesystem::path& path, const std::string& title, int count,
                   std::size_t size = 0) {
    std::string bytes = title + "\r\n" + std::to_string(count);
    for (int n = 1; n <= count; ++n) {
        bytes += englishWord(n) + "\r\n" + foreignWord(n) + "\r\n" + pluralWord(n) + "\r\n";
    }
    while (bytes.size() < size) {
        const std::size_t room = std::min<std::size_t>(size - bytes.size(), 80);
        const std::size_t lineEnd = std::min<std::size_t>(room, 2);
        bytes.append(room - lineEnd, '-');
        bytes.append("\r\n", lineEnd);
    }
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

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

// Goes from the start through the menu entry to the chooser that shows the list file. True
// when it got there.
bool chooseTheList(PtySession& session, const std::string& menuKey,
                   const std::string& fileName = "BENCH50.DAT") {
    return session.collect([&] { return atNotice(session); }, session.startTime()).complete &&
           session.step(" ", [&] { return atMenu(session); }).complete &&
           session.step(menuKey, [&] { return atChooser(session, fileName); }).complete;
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

// The kB value of the line that starts with `key` in a /proc file of "Key:  N kB" lines, or -1.
long procKiB(const std::string& path, const std::string& key) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stol(line.substr(key.size()));
        }
    }
    return -1;
}

// The peak resident set counts every page of the shared libraries that the process touched,
// though the other processes use the same pages; the proportional set size divides each shared
// page among its users, and the private memory is what the process alone holds.
struct MemoryFigures {
    Figure& peak;
    Figure* proportional = nullptr;
    Figure* privateMemory = nullptr;

    // A reading now; its sample goes to each figure, or the reason it has none.
    void sample(pid_t pid, Report& report) const {
        const std::string proc = "/proc/" + std::to_string(pid);
        const long hwm = procKiB(proc + "/status", "VmHWM:");
        const std::string rollup = proc + "/smaps_rollup";
        const long pss = procKiB(rollup, "Pss:");
        const long clean = procKiB(rollup, "Private_Clean:");
        const long dirty = procKiB(rollup, "Private_Dirty:");
        add(report, &peak, hwm, "no VmHWM in " + proc + "/status");
        add(report, proportional, pss, "no Pss in " + rollup);
        add(report, privateMemory, clean < 0 || dirty < 0 ? -1 : clean + dirty,
            "no Private_Clean and Private_Dirty in " + rollup);
    }

  private:
    static void add(Report& report, Figure* figure, long kib, const std::string& why) {
        if (figure == nullptr) {
            return;
        }
        if (kib < 0) {
            report.notMeasured(figure->name, why);
        } else {
            figure->samples.push_back(static_cast<double>(kib));
        }
    }
};

constexpr double kKiBPerMiB = 1024.0;

// CPU across a 2-second wait at the menu.
void idleCpu(const Options& options, Report& report) {
    Figure& ticks = report.figure("CPU ticks (utime+stime) over a 2 s wait at the menu", "ticks",
                                  "0", [](double v) { return v == 0; });
    Figure& cpu = report.figure("CPU time over a 2 s wait at the menu", "ms", "0 (info)");
    Figure& wakeups = report.figure("wake-ups over a 2 s wait at the menu", "", "0",
                                    [](double v) { return v == 0; });
    const MemoryFigures menuMemory{
        report.figure("peak RSS at the menu (start-up only)", "KiB", "- (info)"),
        &report.figure("PSS at the menu (start-up only)", "KiB", "<= 1.5 MiB",
                       [](double v) { return v <= 1.5 * kKiBPerMiB; }),
        &report.figure("private memory at the menu (start-up only)", "KiB", "- (info)"),
    };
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
        menuMemory.sample(session.pid(), report);
    }
}

// A whole session: load the 50-word list from the menu, page through its Review, test it to
// the score, and read the memory back at the menu before quitting.
void peakMemory(const Options& options, Report& report) {
    Figure& peak = report.figure("peak RSS: load 50 words, Review, Test", "KiB", "- (info)");
    const MemoryFigures memory{
        peak,
        &report.figure("PSS after: load 50 words, Review, Test", "KiB", "<= 1.6 MiB",
                       [](double v) { return v <= 1.6 * kKiBPerMiB; }),
        &report.figure("private memory after: load 50 words, Review, Test", "KiB", "- (info)"),
    };
    Fixture fixture("memory");
    writeListFile(fixture.directory / "BENCH50.DAT", "Bench fifty", 50);
    const Millis quick{10.0};
    auto fail = [&](const std::string& why, const PtySession& session) {
        for (const Figure* f : {&peak, memory.proportional, memory.privateMemory}) {
            report.notMeasured(f->name, why + ":\n" + session.terminal().dump());
        }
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
        memory.sample(session.pid(), report);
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

// Chooses a list file of 1 MiB in Load. The program reads a whole file before it looks at it;
// the figure is the peak of handling it, whether it loads the list or refuses the file.
void bigListFile(const Options& options, Report& report) {
    const MemoryFigures memory{
        report.figure("peak RSS: a list file of 1 MiB chosen in Load", "KiB", "- (info)"),
        &report.figure("PSS after a list file of 1 MiB chosen in Load", "KiB", "- (info)"),
    };
    const std::string name = "BENCH1M.DAT";
    Fixture fixture("big");
    writeListFile(fixture.directory / name, "Bench fifty, padded to 1 MiB", 50, 1 << 20);
    for (int run = 0; run < options.slowRuns; ++run) {
        PtySession session({options.lexbrio}, fixture.directory.string());
        std::string why;
        if (!chooseTheList(session, "3", name)) {
            why = "menu entry 3 showed no chooser";
        } else if (!session
                        .step("\r",
                              [&] {
                                  return session.terminal().shows("Paused. Hit a key") ||
                                         session.terminal().shows("Could not load");
                              })
                        .complete) {
            why = "the list file was neither loaded for Review nor refused";
        }
        if (!why.empty()) {
            for (const Figure* f : {&memory.peak, memory.proportional}) {
                report.notMeasured(f->name, why + ":\n" + session.terminal().dump());
            }
            return;
        }
        memory.sample(session.pid(), report);
    }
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

}  // namespace

void runScenarios(const Options& options, Report& report) {
    startAndQuit(options, report);
    dialogInfobox(options, report);
    ratios(report);
    chooserArrow(options, report);
    typedCharacter(options, report);
    testAnswers(options, report);
    reviewPage(options, report);
    idleCpu(options, report);
    peakMemory(options, report);
    bigListFile(options, report);
}

void probe(const Options& options) {
    const std::vector<std::string>& argv = options.probe;
    const std::string& text = options.probeText;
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

}  // namespace lexbrio::bench
