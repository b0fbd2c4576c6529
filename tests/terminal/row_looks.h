// A row's looks as a value, for the tests: the program fills a buffer of its own.
#pragma once

#include <span>
#include <vector>

#include "console/screen.h"
#include "terminal/colour_mapping.h"

namespace lexbrio::testing {

inline std::vector<CellLook> rowLooks(std::span<const Cell> row, ColourDepth depth) {
    std::vector<CellLook> looks(row.size());
    lexbrio::rowLooks(row, depth, looks);
    return looks;
}

}  // namespace lexbrio::testing
