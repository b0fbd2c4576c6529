#include "scenarios.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_list_file.h"
#include "process_readings.h"
#include "pty_session.h"
#include "scenario_runner.h"

namespace lexbrio::bench {
namespace {

// Where the screens put things, 1-based on the 80x25 terminal.
struct Place {
    int column;
    int row;
};
// The list screens (Create a new list, Test): the column headings on row 3, then a word a row,
// each of its three texts in its column.
constexpr int kHeadingRow = 3;
constexpr int kFirstWordRow = 4;
constexpr int kEnglishColumn = 1;
constexpr int kForeignColumn = 28;
constexpr int kPluralColumn = 55;
// Test stops a page a row short of the columns' last row.
constexpr int kTestPageWords = kRows - kFirstWordRow;

// The prompt before the answers of word n, and the place an answer typed there starts.
std::string prompt(int n) {
    return std::to_string(n) + ".";
}
Place afterPrompt(Place at, int n) {
    return {at.column + static_cast<int>(prompt(n).size()), at.row};
}

const std::string kNotice = "Hit a key to continue.....";
const std::string kMenu = "Make your choice--";
const std::string kChooser = "Choose a file name";
const std::string kReviewPause = "Paused. Hit a key";
const std::string kTestNextPage = "Next page. Hit a key";
const std::string kTestScore = "You got";
const std::string kLoadRefused = "Could not load";
const std::string kDialogText = "Lexbrio benchmark line";
const std::string kNeighbourReady = "waiting";  // What bench/libstdcxx_neighbour.cpp prints.
const std::string kFiftyWords = "BENCH50.DAT";
const std::string kOneMiB = "BENCH1M.DAT";
constexpr Millis kQuick{10.0};   // Quiet enough between the steps of a long session.
constexpr Millis kIdle{2000.0};  // The wait whose CPU is measured.
constexpr double kDirtyAtTheMenuKiB = 300.0;

Ready showing(const std::string& text) {
    return [text](const VirtualTerminal& t) { return t.shows(text); };
}
Ready showingAt(Place at, const std::string& text) {
    return [at, text](const VirtualTerminal& t) { return t.showsAt(at.column, at.row, text); };
}
Ready all(Ready a, Ready b) {
    return [a, b](const VirtualTerminal& t) { return a(t) && b(t); };
}
Ready either(Ready a, Ready b) {
    return [a, b](const VirtualTerminal& t) { return a(t) || b(t); };
}

std::function<bool(double)> below(double limit) {
    return [limit](double v) { return v < limit; };
}
std::function<bool(double)> atMost(double limit) {
    return [limit](double v) { return v <= limit; };
}
std::function<bool(double)> exactly(double wanted) {
    return [wanted](double v) { return v == wanted; };
}

// Every figure, in the order of the table; the scenarios keep these as their handles.
struct Figures {
    Report& r;
    Figure& startup = r.add("start-up: exec to the complete notice", "ms", "< 5 ms", below(5));
    Figure& quit = r.add("key 6 to exit (process reaped)", "ms", "< 5 ms", below(5));
    Figure& noticeBytes = r.add("bytes: the start-up notice", "B", "-");
    Figure& menuBytes = r.add("bytes: the menu", "B", "<= 700 B", atMost(700));
    Figure& status = r.add("exit status after 6", "", "0", exactly(0));
    Figure& dialogShown = r.add("dialog --infobox: exec to its text", "ms", "-");
    Figure& dialogEnded = r.add("dialog --infobox: text to exit (process reaped)", "ms", "-");
    Figure& floorShown = r.add("the C++ floor (cxx_floor): exec to its complete screen", "ms", "-");
    Figure& floorLinkedShown = r.add(
        "the floor linked as the program (cxx_floor_as_linked): exec to its screen", "ms", "-");
    Figure& startRatio =
        r.addRatio("start-up / dialog's exec-to-text", "<= 1", atMost(1), startup, dialogShown);
    Figure& floorRatio =
        r.addRatio("start-up / the C++ floor's", "<= 1.03", atMost(1.03), startup, floorShown);
    // What the linking costs, and what the program's own work costs on top of it.
    Figure& linkingRatio = r.addRatio("the floor as linked / the C++ floor", "- (info)", nullptr,
                                      floorLinkedShown, floorShown);
    Figure& ownRatio = r.addRatio("start-up / the floor as linked", "- (info)", nullptr, startup,
                                  floorLinkedShown);
    Figure& quitRatio =
        r.addRatio("6-to-exit / dialog's exec-to-text", "<= 1", atMost(1), quit, dialogShown);
    Figure& chooserBytes = r.add("bytes: the chooser page (menu entry 3)", "B", "-");
    Figure& arrowBytes = r.add("bytes: one arrow key in the chooser", "B", "<= 80 B", atMost(80));
    Figure& fieldCharBytes =
        r.add("bytes: one character typed into a field", "B", "<= 16 B", atMost(16));
    Figure& markBytes = r.add("bytes: one answer marked in Test", "B", "-");
    Figure& answerCharBytes =
        r.add("bytes: one character typed into a Test answer", "B", "<= 16 B", atMost(16));
    Figure& answerIdleTicks =
        r.add("CPU ticks over a 2 s wait in a Test answer (line input)", "ticks", "0", exactly(0));
    Figure& reviewPageBytes =
        r.add("bytes: one Review page of 22 words", "B", "<= 2500 B", atMost(2500));
    Figure& menuIdleTicks =
        r.add("CPU ticks (utime+stime) over a 2 s wait at the menu", "ticks", "0", exactly(0));
    Figure& menuIdleCpu = r.add("CPU time over a 2 s wait at the menu", "ms", "0 (info)");
    Figure& menuWakeups = r.add("wake-ups over a 2 s wait at the menu", "", "0", exactly(0));
    Figure& menuPeak = r.add("peak RSS at the menu (start-up only)", "KiB", "- (info)");
    // The PSS depends on how many other processes share the libraries: information.
    Figure& menuPss = r.add("PSS at the menu (start-up only)", "KiB", "- (info)");
    Figure& menuPrivate = r.add("private memory at the menu (start-up only)", "KiB", "- (info)");
    Figure& menuDirty = r.add("Private_Dirty at the menu (start-up only)", "KiB", "<= 300 KiB",
                              atMost(kDirtyAtTheMenuKiB));
    Figure& msgboxDirty =
        r.add("dialog --msgbox: Private_Dirty at its waiting screen", "KiB", "- (info)");
    Figure& dirtyRatio = r.addRatio("Private_Dirty at the menu / dialog --msgbox's", "- (info)",
                                    nullptr, menuDirty, msgboxDirty);
    Figure& floorDirty = r.add("the C++ floor: Private_Dirty at its screen", "KiB", "- (info)");
    Figure& libstdcxxUsers =
        r.add("other processes mapping libstdc++ at that reading", "", "- (info)");
    Figure& menuPssBeside =
        r.add("PSS at the menu, one more C++ process beside it", "KiB", "- (info)");
    Figure& sessionPeak = r.add("peak RSS: load 50 words, Review, Test", "KiB", "- (info)");
    Figure& sessionPss = r.add("PSS after: load 50 words, Review, Test", "KiB", "- (info)");
    Figure& sessionPrivate =
        r.add("private memory after: load 50 words, Review, Test", "KiB", "- (info)");
    Figure& bigFilePeak = r.add("peak RSS: a list file of 1 MiB chosen in Load", "KiB", "- (info)");
    Figure& bigFilePss = r.add("PSS after a list file of 1 MiB chosen in Load", "KiB", "- (info)");
};

// ---------------------------------------------------------------------------------------------
// The steps the tables are made of.

// What the notice and the menu cost, where a scenario measures them; they are traced there.
struct MenuFigures {
    Figure* noticeMillis = nullptr;
    Figure* noticeBytes = nullptr;
    Figure* menuBytes = nullptr;
};

// From the start through the notice to the menu.
Steps reachTheMenu(const MenuFigures& measured = {}) {
    return {
        {.action = Action::start,
         .ready = showing(kNotice),
         .failure = "the notice did not appear",
         .bytes = measured.noticeBytes,
         .millis = measured.noticeMillis,
         .trace = measured.noticeBytes ? "start" : ""},
        {.keys = " ",
         .ready = showing(kMenu),
         .failure = "the menu did not appear",
         .bytes = measured.menuBytes,
         .trace = measured.menuBytes ? "menu" : ""},
    };
}

// The menu entry's key, to the chooser showing `fileName`.
Step chooseFrom(const std::string& menuKey, const std::string& fileName, Figure* bytes = nullptr) {
    return {.keys = menuKey,
            .ready = all(showing(kChooser), showing(fileName)),
            .failure = "menu entry " + menuKey + " showed no chooser",
            .bytes = bytes,
            .trace = bytes ? "chooser" : ""};
}

// `text` typed a character at a time, each echoed at `at`.
Steps typing(const std::string& text, Place at, Figure* bytes, const std::string& trace,
             const std::string& failure) {
    Steps steps;
    for (std::size_t i = 0; i < text.size(); ++i) {
        steps.push_back({.keys = std::string(1, text[i]),
                         .ready = showingAt(at, text.substr(0, i + 1)),
                         .failure = failure,
                         .bytes = bytes,
                         .trace = trace});
    }
    return steps;
}

Steps repeated(int times, const Step& step) {
    return Steps(static_cast<std::size_t>(times), step);
}

struct IdleFigures {
    Figure* ticks = nullptr;
    Figure* cpuMillis = nullptr;
    Figure* wakeups = nullptr;
};

// The CPU the process uses while it waits for `duration` with nothing typed.
Step idleFor(Millis duration, const IdleFigures& figures, bool slowOnly = false) {
    return {.action = Action::measure,
            .measure =
                [duration, figures](PtySession& session) {
                    const ProcessTimes before = processTimes(session.pid());
                    session.soak(duration);
                    const ProcessTimes after = processTimes(session.pid());
                    const std::pair<Figure*, double> readings[] = {
                        {figures.ticks, static_cast<double>(after.ticks - before.ticks)},
                        {figures.cpuMillis, after.cpuMillis - before.cpuMillis},
                        {figures.wakeups, static_cast<double>(after.wakeups - before.wakeups)},
                    };
                    for (const auto& [figure, value] : readings) {
                        if (figure != nullptr) {
                            figure->samples.push_back(value);
                        }
                    }
                },
            .measured = {figures.ticks, figures.cpuMillis, figures.wakeups},
            .slowOnly = slowOnly};
}

// The peak resident set counts every page of the shared libraries that the process touched,
// though the other processes use the same pages; the proportional set size divides each shared
// page among its users, the private memory is what the process alone holds, and of that the
// dirty part is what it wrote. The PSS of libstdc++ thus depends on what else runs: the other
// processes that map it are counted beside it (the driver is one).
struct MemoryFigures {
    Figure* peak = nullptr;
    Figure* proportional = nullptr;
    Figure* privateMemory = nullptr;
    Figure* privateDirty = nullptr;
    Figure* libstdcxxUsers = nullptr;
};

void addReading(Figure* figure, long kib, const std::string& why) {
    if (figure == nullptr) {
        return;
    }
    if (kib < 0) {
        figure->missing(why);
    } else {
        figure->samples.push_back(static_cast<double>(kib));
    }
}

std::string rollupOf(pid_t pid) {
    return "/proc/" + std::to_string(pid) + "/smaps_rollup";
}

Step readMemory(const MemoryFigures& figures) {
    return {.action = Action::measure,
            .measure =
                [figures](PtySession& session) {
                    const std::string status = "/proc/" + std::to_string(session.pid()) + "/status";
                    const std::string rollup = rollupOf(session.pid());
                    const long clean = procKiB(rollup, "Private_Clean:");
                    const long dirty = procKiB(rollup, "Private_Dirty:");
                    addReading(figures.peak, procKiB(status, "VmHWM:"), "no VmHWM in " + status);
                    addReading(figures.proportional, procKiB(rollup, "Pss:"),
                               "no Pss in " + rollup);
                    addReading(figures.privateMemory, clean < 0 || dirty < 0 ? -1 : clean + dirty,
                               "no Private_Clean and Private_Dirty in " + rollup);
                    addReading(figures.privateDirty, dirty, "no Private_Dirty in " + rollup);
                    if (figures.libstdcxxUsers != nullptr) {
                        figures.libstdcxxUsers->samples.push_back(
                            processesMapping("libstdc++", session.pid()));
                    }
                },
            .measured = {figures.peak, figures.proportional, figures.privateMemory,
                         figures.privateDirty, figures.libstdcxxUsers}};
}

// The program's PSS while another C++ process maps libstdc++ too, as on a system where other
// C++ programs run: the library's shared pages are then divided once more.
Step pssBesideNeighbour(const std::string& neighbour, Figure* pss) {
    return {.action = Action::measure,
            .measure =
                [neighbour, pss](PtySession& program) {
                    PtySession other({neighbour}, "");
                    if (!other
                             .collect([&] { return other.terminal().shows(kNeighbourReady); },
                                      other.startTime())
                             .complete) {
                        pss->missing("the C++ neighbour " + neighbour + " did not start");
                        return;
                    }
                    if (!mapsFile(other.pid(), "libstdc++")) {
                        pss->missing("the C++ neighbour " + neighbour + " maps no libstdc++");
                        return;
                    }
                    addReading(pss, procKiB(rollupOf(program.pid()), "Pss:"),
                               "no Pss in " + rollupOf(program.pid()));
                },
            .measured = {pss}};
}

// Test, from its first prompt: each form of the words of `words` answered in turn, right when
// `right(n)` says so, and the page turned where it ends. The steps end at the score.
Steps answeringTest(int words, const std::function<bool(int)>& right, Millis quiet) {
    Steps steps;
    for (int n = 1; n <= words; ++n) {
        const int row = kFirstWordRow + (n - 1) % kTestPageWords;
        const std::string foreign = right(n) ? foreignWord(n) : "wrong";
        const std::string plural = right(n) ? pluralWord(n) : "wrong";
        const std::string failure = "Test did not answer word " + std::to_string(n);
        steps.push_back({.keys = foreign + "\r",
                         .ready = showingAt({kPluralColumn, row}, prompt(n)),
                         .failure = failure,
                         .quiet = quiet});
        Ready next = showingAt({kForeignColumn, row + 1}, prompt(n + 1));
        if (n == words) {
            next = showing(kTestScore);
        } else if (n % kTestPageWords == 0) {
            next = showing(kTestNextPage);
        }
        steps.push_back({.keys = plural + "\r", .ready = next, .failure = failure, .quiet = quiet});
        if (n < words && n % kTestPageWords == 0) {
            steps.push_back({.keys = " ",
                             .ready = showingAt({kForeignColumn, kFirstWordRow}, prompt(n + 1)),
                             .failure = "Test showed no next page after word " + std::to_string(n),
                             .quiet = quiet});
        }
    }
    return steps;
}

// Test, from its first prompt: the first words answered a character at a time, right and wrong
// in turn, each typed character and each marked answer measured.
Steps markingTest(int words, Figure* typedBytes, Figure* markedBytes) {
    Steps steps;
    for (int n = 1; n <= words; ++n) {
        const int row = kFirstWordRow + n - 1;
        const Place foreign{kForeignColumn, row};
        const Place plural{kPluralColumn, row};
        const std::pair<Place, std::string> forms[] = {{foreign, foreignWord(n)},
                                                       {plural, pluralWord(n)}};
        for (int form = 0; form < 2; ++form) {
            const auto& [at, rightAnswer] = forms[form];
            const std::string answer = (n + form) % 2 ? rightAnswer : "wrong";
            steps = joined({steps, typing(answer, afterPrompt(at, n), typedBytes, "test-type",
                                          "an answer's character was not echoed")});
            // Marked, the right answer stands in the prompt's place and the next prompt shows.
            const Ready nextPrompt = form == 0
                                         ? showingAt(plural, prompt(n))
                                         : showingAt({kForeignColumn, row + 1}, prompt(n + 1));
            steps.push_back({.keys = "\r",
                             .ready = all(showingAt(at, rightAnswer), nextPrompt),
                             .failure = "an answer was not marked",
                             .bytes = markedBytes,
                             .trace = "test-mark"});
        }
    }
    return steps;
}

void fiftyWords(const std::filesystem::path& directory) {
    writeBenchListFile(directory / kFiftyWords, "Bench fifty", 50);
}

// ---------------------------------------------------------------------------------------------
// The scenarios.

struct Scenarios {
    const Options& options;
    Figures& f;

    // The C++ floor from exec to its screen, the program's notice painted whole; or, given
    // `privateDirty`, its written memory there.
    Scenario floor(Figure* privateDirty = nullptr) const {
        Steps steps{{.action = Action::start,
                     .ready = showing(kNotice),
                     .failure = "the C++ floor showed no notice (is " + options.floor + " built?)",
                     .millis = privateDirty == nullptr ? &f.floorShown : nullptr}};
        if (privateDirty != nullptr) {
            steps.push_back(readMemory({.privateDirty = privateDirty}));
        }
        return {.argv = {options.floor}, .steps = steps};
    }

    // The floor linked as the program is, from exec to its screen.
    Scenario floorAsLinked() const {
        return {.argv = {options.floorAsLinked},
                .steps = {{.action = Action::start,
                           .ready = showing(kNotice),
                           .failure = "the floor as linked showed no notice (is " +
                                      options.floorAsLinked + " built?)",
                           .millis = &f.floorLinkedShown}}};
    }

    // Start-up to the notice, the menu, and 6 to the end of the process; beside it, run by run,
    // dialog showing one line, the yardstick of both times, and the C++ floor.
    std::vector<Scenario> startAndQuit() const {
        return {
            {.argv = {options.lexbrio},
             .steps = joined({reachTheMenu({&f.startup, &f.noticeBytes, &f.menuBytes}),
                              {{.action = Action::quit,
                                .keys = "6",
                                .failure = "the program did not end after 6",
                                .millis = &f.quit,
                                .status = &f.status}}})},
            {.argv = {options.dialog, "--infobox", kDialogText, "3", "30"},
             .steps = {{.action = Action::start,
                        .ready = showing(kDialogText),
                        .failure = "dialog showed no text (is " + options.dialog + " installed?)",
                        .millis = &f.dialogShown,
                        .quiet = Millis(0.0)},
                       {.action = Action::quit,
                        .failure = "dialog did not end",
                        .millis = &f.dialogEnded}}},
            floor(),
            floorAsLinked(),
        };
    }

    // The chooser (menu entry 3) in a directory of a few list files, and the down arrow through
    // the five names and round to the first again.
    Scenario chooser() const {
        return {.argv = {options.lexbrio},
                .prepare =
                    [](const std::filesystem::path& directory) {
                        // Names of the full eight-dot-three length, the widest an arrow key
                        // usually redraws.
                        for (int n = 1; n <= 5; ++n) {
                            writeBenchListFile(directory / ("VOCABLS" + std::to_string(n) + ".DAT"),
                                               "List", 3);
                        }
                    },
                .steps = joined({reachTheMenu(),
                                 {chooseFrom("3", "VOCABLS", &f.chooserBytes)},
                                 repeated(6, {.action = Action::arrowDown,
                                              .failure = "the chooser did not answer an arrow key",
                                              .bytes = &f.arrowBytes,
                                              .trace = "arrow"})})};
    }

    // Characters typed into the first English field of Create a new list.
    Scenario typedCharacter() const {
        const Place english{kEnglishColumn, kFirstWordRow};
        return {.argv = {options.lexbrio},
                .steps = joined({reachTheMenu(),
                                 {{.keys = "4",
                                   .ready = all(showingAt({kEnglishColumn, kHeadingRow}, "English"),
                                                showingAt(english, prompt(1))),
                                   .failure = "menu entry 4 showed no first prompt"}},
                                 typing("elephant", afterPrompt(english, 1), &f.fieldCharBytes,
                                        "type", "a typed character was not echoed")})};
    }

    // The 50-word list loaded for Test: a wait in the first answer, then the first words
    // answered right and wrong in turn.
    Scenario testAnswers() const {
        return {
            .argv = {options.lexbrio},
            .prepare = fiftyWords,
            .steps = joined({reachTheMenu(),
                             {chooseFrom("2", kFiftyWords),
                              {.keys = "\r",
                               .ready = all(showing(englishWord(1)),
                                            showingAt({kForeignColumn, kFirstWordRow}, prompt(1))),
                               .failure = "Test showed no first word and prompt"},
                              idleFor(kIdle, {.ticks = &f.answerIdleTicks}, true)},
                             markingTest(4, &f.answerCharBytes, &f.markBytes)})};
    }

    // The 50-word list loaded for Review, and the page that follows the first pause.
    Scenario reviewPage() const {
        const Ready paused = showing(kReviewPause);
        return {
            .argv = {options.lexbrio},
            .prepare = fiftyWords,
            .steps = joined(
                {reachTheMenu(),
                 {chooseFrom("1", kFiftyWords),
                  {.keys = "\r",
                   .ready = all(paused, showing(englishWord(22))),
                   .failure = "Review showed no first page and pause"},
                  {.keys = " ",
                   .ready = all(paused, all(showing(englishWord(44)), showing(englishWord(23)))),
                   .failure = "Review showed no second page of 22 words",
                   .bytes = &f.reviewPageBytes,
                   .trace = "review"}}})};
    }

    // At the menu: a wait of 2 s, the memory after it, and the PSS again with another C++
    // process beside it; run by run with dialog --msgbox, which waits for a key as the menu does.
    std::vector<Scenario> idleAtTheMenu() const {
        return {
            {.argv = {options.lexbrio},
             .steps = joined({reachTheMenu(),
                              {idleFor(kIdle, {&f.menuIdleTicks, &f.menuIdleCpu, &f.menuWakeups}),
                               readMemory({&f.menuPeak, &f.menuPss, &f.menuPrivate, &f.menuDirty,
                                           &f.libstdcxxUsers}),
                               pssBesideNeighbour(options.neighbour, &f.menuPssBeside)}})},
            {.argv = {options.dialog, "--msgbox", kDialogText, "6", "30"},
             .steps = {{.action = Action::start,
                        .ready = showing(kDialogText),
                        .failure = "dialog --msgbox showed no text"},
                       readMemory({.privateDirty = &f.msgboxDirty})}},
            floor(&f.floorDirty),
        };
    }

    // A whole session: load the 50-word list from the menu, page through its Review, test it to
    // the score, and read the memory back at the menu before quitting.
    Scenario wholeSession() const {
        const Ready paused = showing(kReviewPause);
        return {.argv = {options.lexbrio},
                .prepare = fiftyWords,
                .steps = joined({
                    reachTheMenu(),
                    {chooseFrom("3", kFiftyWords),
                     // Review from Load: two pauses and the final wait.
                     {.keys = "\r",
                      .ready = paused,
                      .failure = "Review of the loaded list showed no first page",
                      .quiet = kQuick},
                     {.keys = " ",
                      .ready = all(paused, showing(englishWord(44))),
                      .failure = "Review of the loaded list showed no second page",
                      .quiet = kQuick},
                     {.keys = " ",
                      .ready = showing(pluralWord(50)),
                      .failure = "Review of the loaded list showed no last page",
                      .quiet = kQuick},
                     {.keys = " ",
                      .ready = showing(kMenu),
                      .failure = "Review of the loaded list did not return to the menu",
                      .quiet = kQuick},
                     {.keys = "2",
                      .ready = showingAt({kForeignColumn, kFirstWordRow}, prompt(1)),
                      .failure = "Test showed no first prompt",
                      .quiet = kQuick}},
                    answeringTest(
                        50, [](int n) { return n % 3 != 0; }, kQuick),
                    {{.keys = " ",
                      .ready = showing(kMenu),
                      .failure = "the menu did not come back after the score",
                      .quiet = kQuick},
                     readMemory({&f.sessionPeak, &f.sessionPss, &f.sessionPrivate}),
                     {.action = Action::quit,
                      .keys = "6",
                      .failure = "the program did not end after 6"}},
                })};
    }

    // A list file of 1 MiB chosen in Load. The program reads a whole file before it looks at
    // it; the figure is the peak of handling it, whether it loads the list or refuses the file.
    Scenario bigListFile() const {
        return {.argv = {options.lexbrio},
                .prepare =
                    [](const std::filesystem::path& directory) {
                        writeBenchListFile(directory / kOneMiB, "Bench fifty, padded to 1 MiB", 50,
                                           1 << 20);
                    },
                .steps = joined({reachTheMenu(),
                                 {chooseFrom("3", kOneMiB),
                                  {.keys = "\r",
                                   .ready = either(showing(kReviewPause), showing(kLoadRefused)),
                                   .failure = "the list file was neither loaded for Review nor "
                                              "refused"},
                                  readMemory({&f.bigFilePeak, &f.bigFilePss})}})};
    }
};

}  // namespace

void runScenarios(const Options& options, Report& report) {
    Figures figures{report};
    const Scenarios scenarios{options, figures};
    const int runs = options.runs;
    const int slow = options.slowRuns;
    for (int round = 0; round < options.rounds; ++round) {
        runInTurn(scenarios.startAndQuit(), runs, slow);
        runInTurn({scenarios.chooser()}, runs, slow);
        runInTurn({scenarios.typedCharacter()}, runs, slow);
        runInTurn({scenarios.testAnswers()}, runs, slow);
        runInTurn({scenarios.reviewPage()}, runs, slow);
        runInTurn(scenarios.idleAtTheMenu(), slow, slow);
        runInTurn({scenarios.wholeSession()}, slow, slow);
        runInTurn({scenarios.bigListFile()}, slow, slow);
        report.endRound();
    }
}

void probe(const Options& options) {
    Report report;
    std::vector<Figure*> shown;
    std::vector<Scenario> scenarios;
    for (const Options::Probe& p : options.probes) {
        Figure& figure = report.add(p.argv[0] + ": exec to \"" + p.text + "\"", "ms", "-");
        shown.push_back(&figure);
        scenarios.push_back({.argv = p.argv,
                             .steps = {{.action = Action::start,
                                        .ready = showing(p.text),
                                        .failure = p.argv[0] + " showed no \"" + p.text + "\"",
                                        .millis = &figure,
                                        .quiet = Millis(0.0)}}});
    }
    for (std::size_t i = 1; i < shown.size(); ++i) {
        report.addRatio(options.probes[0].argv[0] + " / " + options.probes[i].argv[0], "-", nullptr,
                        *shown[0], *shown[i]);
    }
    for (int round = 0; round < options.rounds; ++round) {
        runInTurn(scenarios, options.runs, 0);
        report.endRound();
    }
    std::fputs(formatReport(report, options.markdown, options.verbose).text.c_str(), stdout);
}

}  // namespace lexbrio::bench
