// Drives the built program on a pseudo-terminal the way a user at an 80x25 xterm would, and
// measures what that user feels: the time to the first screen and to the exit, the bytes sent
// to the terminal per screen and per key, the CPU used while waiting for a key and the memory
// of a whole session. `dialog --infobox` is timed on the same terminal for comparison.
//
// Usage: pty_driver LEXBRIO [--runs N] [--slow-runs N] [--dialog PATH] [--markdown]
//                           [--trace SCENARIO] [--strict] [--verbose]
//        pty_driver --probe PROGRAM TEXT [-- ARGS...]   (exec to TEXT only, for comparisons)
// --trace prints the bytes of each step of one scenario; --strict fails on a missed target.
// Every figure is the median of its runs. A scenario whose screen does not come within its
// time limit is reported as not measured and the others go on.
//
// pty_session.h runs a program on the terminal and follows its screen, scenarios.h holds the
// measurements and report.h the table.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "pty_session.h"
#include "report.h"
#include "scenarios.h"

namespace lexbrio::bench {
namespace {

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw std::runtime_error(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--runs") {
            options.runs = std::max(1, std::stoi(next()));
        } else if (arg == "--slow-runs") {
            options.slowRuns = std::max(1, std::stoi(next()));
        } else if (arg == "--dialog") {
            options.dialog = next();
        } else if (arg == "--markdown") {
            options.markdown = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--strict") {
            options.strict = true;
        } else if (arg == "--trace") {
            traceSteps(next());
        } else if (arg == "--probe") {
            options.probe.push_back(next());
            options.probeText = next();
        } else if (arg == "--") {
            for (++i; i < argc; ++i) {
                options.probe.push_back(argv[i]);
            }
        } else if (options.lexbrio.empty()) {
            options.lexbrio = std::filesystem::absolute(arg).string();
        } else {
            throw std::runtime_error("unknown argument " + arg);
        }
    }
    if (options.lexbrio.empty() && options.probe.empty()) {
        throw std::runtime_error(
            "usage: pty_driver LEXBRIO [--runs N] [--slow-runs N] [--dialog PATH] [--markdown]"
            " [--trace start|menu|arrow|type|review|test-type|test-mark] [--strict] [--verbose]");
    }
    if (options.dialog.find('/') == std::string::npos) {
        for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
            if (access((dir + options.dialog).c_str(), X_OK) == 0) {
                options.dialog = dir + options.dialog;
                break;
            }
        }
    }
    return options;
}

}  // namespace
}  // namespace lexbrio::bench

int main(int argc, char** argv) {
    using namespace lexbrio::bench;
    try {
        const Options options = parse(argc, argv);
        signal(SIGPIPE, SIG_IGN);
        if (!options.probe.empty()) {
            probe(options);
            return 0;
        }
        Report report;
        runScenarios(options, report);
        const int missed = printReport(report, options.markdown, options.verbose);
        std::printf("runs: %d per figure (%d for CPU and memory); cores: %ld\n", options.runs,
                    options.slowRuns, sysconf(_SC_NPROCESSORS_ONLN));
        return options.strict && missed > 0 ? 1 : 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pty_driver: %s\n", error.what());
        return 2;
    }
}
