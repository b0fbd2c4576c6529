// A row's looks cell by cell, for the tests: the program takes them in runs of one look.
#pragma once

#include <span>
#include <vector>

#include "console/screen.h"
#include "terminal/colour_mapping.h"

namespace lexbrio::testing {

inline std::vector<CellLook> rowLooks(std::span<const Cell> row, ColourDepth depth) {
    std::vector<LookRun> runs;
    lexbrio::rowLooks(row, depth, runs);
    std::vector<CellLook> looks;
    for (const LookRun& run : runs) {
        looks.insert(looks.end(), run.end - run.start, run.look);
    }
    return looks;
}

}  // namespace lexbrio::testing
