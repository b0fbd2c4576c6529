// Test support for the list file screens: directories of list files, the chooser's centred rows
// and colours, and a hook into the key reads.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/headless.h"

namespace lexbrio::testing {

// Writes `count` list files named L000.DAT, L001.DAT, ... with `content`.
inline void writeListFiles(const ScratchDirectory& dir, int count, std::string_view content = {}) {
    for (int i = 0; i < count; ++i) {
        std::string name = std::to_string(i);
        name.insert(0, 3 - std::min<std::size_t>(3, name.size()), '0');
        dir.write("L" + name + ".DAT", content);
    }
}

// The keys of `a`, then those of `b`.
inline KeyScript operator+(KeyScript a, const KeyScript& b) {
    a.keys.insert(a.keys.end(), b.keys.begin(), b.keys.end());
    return a;
}

// The column where printCentered starts `text` on the 80-column screen.
inline int centredColumn(std::string_view text) {
    return screenWidth / 2 - static_cast<int>(text.size()) / 2;
}

// Row `row` holds `text` centred and nothing else.
inline bool rowShowsCentred(int row, std::string_view text) {
    return rowAt(row) ==
           std::string(static_cast<std::size_t>(centredColumn(text) - 1), ' ') + std::string(text);
}

// Every cell of `text` centred on `row` is drawn in `fg` on `bg`.
inline bool centredInColours(int row, std::string_view text, int fg, int bg) {
    const int col = centredColumn(text);
    for (int c = col; c < col + static_cast<int>(text.size()); ++c) {
        const Cell& cell = screen().at(c, row);
        if (cell.fg != fg || cell.bg != bg) {
            return false;
        }
    }
    return true;
}

// A headless backend that runs `beforeKey` once, just before the program waits for key
// number `keyNumber` (from 1): a way to change the disk between listing and choosing.
class HookedBackend : public HeadlessBackend {
  public:
    HookedBackend(KeyScript keys, long keyNumber, std::function<void()> beforeKey)
        : HeadlessBackend(80, 25, std::move(keys)),
          keyNumber_(keyNumber),
          beforeKey_(std::move(beforeKey)) {}

    Key waitKey() override {
        if (++waits_ == keyNumber_ && beforeKey_) {
            beforeKey_();
        }
        return HeadlessBackend::waitKey();
    }

  private:
    long keyNumber_;
    long waits_ = 0;
    std::function<void()> beforeKey_;
};

// As attachHeadless on 80 x 25, with `beforeKey` run before key number `keyNumber`.
inline HookedBackend& attachHeadlessWithHook(KeyScript script, long keyNumber,
                                             std::function<void()> beforeKey) {
    return static_cast<HookedBackend&>(attach(
        std::make_unique<HookedBackend>(std::move(script), keyNumber, std::move(beforeKey))));
}

}  // namespace lexbrio::testing
