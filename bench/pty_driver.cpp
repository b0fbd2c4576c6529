// Drives the built program on a pseudo-terminal the way a user at an 80x25 xterm would, and
// measures what that user feels: the time to the first screen and to the exit, the bytes sent
// to the terminal per screen and per key, the CPU used while waiting for a key and the memory
// of a whole session. dialog is measured on the same terminal for comparison, run by run with
// the program.
//
// Usage: pty_driver LEXBRIO [--runs N] [--slow-runs N] [--repeat N] [--dialog PATH]
//                           [--neighbour PATH] [--floor PATH] [--floor-as-linked PATH]
//                           [--markdown] [--trace STEPS]
//                           [--strict] [--verbose]
//        pty_driver --probe PROGRAM TEXT [-- ARGS...] [--probe ...]
//                   (exec to TEXT only, for comparisons; several programs in turn)
// --trace prints the bytes of the steps of that name; --strict fails on a missed target, or one
// whose rounds fall on both sides of it.
// Every figure is the median of its runs; with --repeat, the whole set runs N times and each
// figure is the median of the N medians, their spread beside it. A scenario whose screen does
// not come within its time limit is reported as not measured and the others go on.
//
// pty_session.h runs a program on the terminal and follows its screen, scenario_runner.h runs
// a table of steps, scenarios.cpp holds the tables and report.h the figures.

#include <fcntl.h>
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
        } else if (arg == "--repeat") {
            options.rounds = std::max(1, std::stoi(next()));
        } else if (arg == "--neighbour") {
            options.neighbour = std::filesystem::absolute(next()).string();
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
        } else if (arg == "--floor") {
            options.floor = std::filesystem::absolute(next()).string();
        } else if (arg == "--floor-as-linked") {
            options.floorAsLinked = std::filesystem::absolute(next()).string();
        } else if (arg == "--probe") {
            Options::Probe probe;
            // It runs in a scratch directory.
            const std::string program = next();
            probe.argv.push_back(program.find('/') == std::string::npos
                                     ? program
                                     : std::filesystem::absolute(program).string());
            probe.text = next();
            options.probes.push_back(probe);
        } else if (arg == "--" && !options.probes.empty()) {
            // The arguments of the last probe, up to the next --probe.
            for (++i; i < argc && std::string(argv[i]) != "--probe"; ++i) {
                options.probes.back().argv.push_back(argv[i]);
            }
            --i;
        } else if (options.lexbrio.empty()) {
            options.lexbrio = std::filesystem::absolute(arg).string();
        } else {
            throw std::runtime_error("unknown argument " + arg);
        }
    }
    if (options.lexbrio.empty() && options.probes.empty()) {
        throw std::runtime_error(
            "usage: pty_driver LEXBRIO [--runs N] [--slow-runs N] [--repeat N] [--dialog PATH]"
            " [--neighbour PATH] [--floor PATH] [--floor-as-linked PATH] [--markdown]"
            " [--trace start|menu|chooser|arrow|type|review|test-type|test-mark] [--strict]"
            " [--verbose]");
    }
    const std::filesystem::path here =
        std::filesystem::read_symlink("/proc/self/exe").parent_path();
    if (options.neighbour.empty()) {
        options.neighbour = (here / "libstdcxx_neighbour").string();
    }
    if (options.floor.empty()) {
        options.floor = (here / "cxx_floor").string();
    }
    if (options.floorAsLinked.empty()) {
        options.floorAsLinked = (here / "cxx_floor_as_linked").string();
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

// A program file just written by the build has its pages dirty in the page cache until the
// system writes them back, and every mapped dirty page counts in its Private_Dirty: some
// 300 KiB that an installed program does not have. Written back first, the figure is the
// program's own.
void writeBack(const std::string& program) {
    const int fd = open(program.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) {
        std::fprintf(stderr,
                     "pty_driver: cannot write %s back; Private_Dirty may count its pages\n",
                     program.c_str());
    }
    if (fd >= 0) {
        close(fd);
    }
}

}  // namespace
}  // namespace lexbrio::bench

int main(int argc, char** argv) {
    using namespace lexbrio::bench;
    try {
        const Options options = parse(argc, argv);
        signal(SIGPIPE, SIG_IGN);
        if (!options.probes.empty()) {
            probe(options);
            return 0;
        }
        writeBack(options.lexbrio);
        Report report;
        runScenarios(options, report);
        const Table table = formatReport(report, options.markdown, options.verbose);
        std::fputs(table.text.c_str(), stdout);
        std::printf("runs: %d per figure (%d for CPU and memory)", options.runs, options.slowRuns);
        if (options.rounds > 1) {
            std::printf(", in each of %d rounds: the median of the rounds' medians",
                        options.rounds);
        }
        std::printf("; cores: %ld\n", sysconf(_SC_NPROCESSORS_ONLN));
        return options.strict && table.missedTargets + table.straddledTargets > 0 ? 1 : 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pty_driver: %s\n", error.what());
        return 2;
    }
}
