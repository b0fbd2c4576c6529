// The measurements: each scenario runs the program afresh on a pseudo-terminal, in a scratch
// directory of its own, and adds its samples to the report; the whole set may be repeated in
// rounds.

#pragma once

#include <string>
#include <vector>

#include "report.h"

namespace lexbrio::bench {

struct Options {
    std::string lexbrio;
    std::string dialog = "dialog";
    int runs = 30;
    int slowRuns = 5;  // For CPU and memory, whose runs take seconds.
    int rounds = 1;    // --repeat: the whole set again, for the median of the medians.
    // A C++ program that maps libstdc++ and waits (none: the one beside the driver).
    std::string neighbour;
    // The C++ floor, bench/cxx_floor (none: the one beside the driver).
    std::string floor;
    // The floor linked as the program is, bench/cxx_floor_as_linked (none: beside the driver).
    std::string floorAsLinked;
    bool markdown = false;
    bool strict = false;
    bool verbose = false;
    // --probe PROGRAM TEXT [-- ARGS], once or more: only time each PROGRAM from exec to its
    // TEXT on the screen, the programs in turn run by run.
    struct Probe {
        std::vector<std::string> argv;
        std::string text;
    };
    std::vector<Probe> probes;
};

// Every scenario, `options.rounds` times; the figures in the order of the table.
void runScenarios(const Options& options, Report& report);

// The time to start each probed program on the terminal and see its text, the programs in turn
// run by run, the first against each other in each round.
void probe(const Options& options);

}  // namespace lexbrio::bench
