// A scenario is a table of steps run on a fresh session of a program in a scratch directory of
// its own: each step types its keys (or, the first, types nothing) and waits until the screen
// shows what it awaits, then puts what that took into its figures.

#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pty_session.h"
#include "report.h"

namespace lexbrio::bench {

using Ready = std::function<bool(const VirtualTerminal&)>;

enum class Action {
    start,      // Nothing typed: from the fork before the exec to the awaited screen.
    type,       // `keys`, then the awaited screen.
    arrowDown,  // The down arrow as the terminal sends it in its present mode.
    quit,       // `keys`, if any, then the end of the process.
    measure,    // `measure` reads the process as it waits.
};

struct Step {
    Action action = Action::type;
    std::string keys{};
    Ready ready{};          // None: whatever answer comes first, once quiet.
    std::string failure{};  // The report's reason when the awaited screen does not come.
    Figure* bytes = nullptr;
    // start: from the fork; type, arrowDown: from the keys; quit: from the keys, or without
    // keys from the last byte before, to the process reaped.
    Figure* millis = nullptr;
    Figure* status = nullptr;  // quit: the exit status (128 + the signal when killed).
    std::function<void(PtySession&)> measure{};
    std::vector<Figure*> measured{};  // The figures `measure` fills.
    Millis quiet = kQuiet;
    bool slowOnly = false;  // Only in the first slow runs: it takes seconds.
    std::string trace{};    // The name --trace knows the step by.
};
using Steps = std::vector<Step>;

// The steps of each table in turn.
Steps joined(std::initializer_list<Steps> tables);

struct Scenario {
    std::vector<std::string> argv{};
    // Fills the scratch directory before the runs.
    std::function<void(const std::filesystem::path&)> prepare{};
    Steps steps{};
};

// Scenarios that take turns run by run, so that a figure and its yardstick share the machine's
// load: run 1 of each, then run 2 of each, `runs` times, each time in the next order of them
// (a, b, c, then a, c, b, ...), so that each follows each other as often; a step marked slow
// only in the first `slowRuns`. A scenario whose screen does not come stops for the round, and its figures
// without a sample in it say why.
void runInTurn(const std::vector<Scenario>& scenarios, int runs, int slowRuns);

}  // namespace lexbrio::bench
