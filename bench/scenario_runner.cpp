#include "scenario_runner.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace lexbrio::bench {
namespace {

// Every run starts after the same idle time. A run that follows another at once (the C++ floor
// right after dialog was reaped) starts on a processor still running fast, one that follows a
// step's quiet on one gone idle: turn about, the programs' times then differed by the order
// alone, some 0.2 ms here.
constexpr Millis kSettle{30.0};

// Owns a temporary directory and deletes it with its contents at the end. Copying is barred
// because a copy's destructor would remove the directory while the other still uses it.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lexbrio-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Lists each figure once, though repeated steps may share one, and leaves out null handles.
std::vector<Figure*> figuresOf(const Steps& steps) {
    std::vector<Figure*> figures;
    auto note = [&](Figure* f) {
        if (f != nullptr && std::find(figures.begin(), figures.end(), f) == figures.end()) {
            figures.push_back(f);
        }
    };
    for (const Step& step : steps) {
        note(step.bytes);
        note(step.millis);
        note(step.status);
        for (Figure* f : step.measured) {
            note(f);
        }
    }
    return figures;
}

int exitStatus(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

// One run of the scenario's steps; the reason it stopped, or nothing when every step came.
std::optional<std::string> runOnce(const Scenario& scenario, const std::filesystem::path& directory,
                                   bool slow) {
    std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(kSettle));
    PtySession session(scenario.argv, directory.string());
    Clock::time_point lastByte = session.startTime();
    for (const Step& step : scenario.steps) {
        if (step.slowOnly && !slow) {
            continue;
        }
        session.trace(step.trace);
        if (step.action == Action::measure) {
            step.measure(session);
            continue;
        }
        if (step.action == Action::quit) {
            const Clock::time_point from = step.keys.empty() ? lastByte : Clock::now();
            session.send(step.keys);
            const std::optional<int> ended = session.waitExit(kScreenTimeout);
            if (!ended) {
                return step.failure;
            }
            if (step.millis != nullptr) {
                step.millis->samples.push_back(Millis(session.reapTime() - from).count());
            }
            if (step.status != nullptr) {
                step.status->samples.push_back(exitStatus(*ended));
            }
            continue;
        }
        const Clock::time_point from =
            step.action == Action::start ? session.startTime() : Clock::now();
        const std::size_t before = session.bytesRead();
        session.send(step.action == Action::arrowDown ? session.arrowDown() : step.keys);
        const Burst burst = session.collect(
            [&] {
                return step.ready ? step.ready(session.terminal()) : session.bytesRead() > before;
            },
            from, step.quiet);
        if (!burst.complete) {
            return step.failure + ":\n" + session.terminal().dump();
        }
        lastByte = from + std::chrono::duration_cast<Clock::duration>(Millis(burst.millis));
        if (step.bytes != nullptr) {
            step.bytes->samples.push_back(static_cast<double>(burst.bytes));
        }
        if (step.millis != nullptr) {
            step.millis->samples.push_back(burst.millis);
        }
    }
    return std::nullopt;
}

// The order of `count` scenarios in run `run`: the rows of a balanced Latin square in turn
// (0, 1, n-1, 2, n-2, ... shifted by the row, and for an odd count each row reversed too), in
// which each scenario follows each other equally often. What ran just before a run speeds it
// or not (the pages of the libraries they share still in the processor's caches, perhaps): in
// one fixed order the program read 1.01 of the floor as linked when the floor ran before it,
// and 1.05 when dialog did.
std::vector<std::size_t> turnOrder(std::size_t count, int run) {
    std::vector<std::size_t> order(count);
    if (count == 0) {
        return order;
    }
    const std::size_t rows = count % 2 == 0 ? count : 2 * count;
    const std::size_t row = static_cast<std::size_t>(run) % rows;
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t base = j % 2 == 1 ? (j + 1) / 2 : (count - j / 2) % count;
        order[j] = (base + row) % count;
    }
    if (row >= count) {
        std::reverse(order.begin(), order.end());
    }
    return order;
}

}  // namespace

Steps joined(std::initializer_list<Steps> tables) {
    Steps steps;
    for (const Steps& table : tables) {
        steps.insert(steps.end(), table.begin(), table.end());
    }
    return steps;
}

void runInTurn(const std::vector<Scenario>& scenarios, int runs, int slowRuns) {
    std::vector<std::unique_ptr<ScratchDirectory>> directories;
    std::vector<bool> going(scenarios.size(), true);
    for (const Scenario& scenario : scenarios) {
        directories.push_back(std::make_unique<ScratchDirectory>());
        if (scenario.prepare) {
            scenario.prepare(directories.back()->path());
        }
    }
    for (int run = 0; run < runs; ++run) {
        for (const std::size_t i : turnOrder(scenarios.size(), run)) {
            if (!going[i]) {
                continue;
            }
            const std::optional<std::string> stopped =
                runOnce(scenarios[i], directories[i]->path(), run < slowRuns);
            if (stopped) {
                going[i] = false;
                for (Figure* f : figuresOf(scenarios[i].steps)) {
                    f->missing(*stopped);
                }
            }
        }
    }
}

}  // namespace lexbrio::bench
