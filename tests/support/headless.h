// Test support: the real program code on a headless console, and a scratch directory.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/layout.h"
#include "console/screen.h"
#include "support/headless_backend.h"

namespace lexbrio::testing {

// Attaches `backend` as the console until the next attach or the end of the test, and puts the
// four windows into their start state; with `layOut` also lays them out as the program does at
// start-up (regions and colours).
HeadlessBackend& attach(std::unique_ptr<HeadlessBackend> backend, bool layOut = true);

// Attaches a fresh headless console of `width` x `height` with `script` as the keys to come.
HeadlessBackend& attachHeadless(KeyScript script = {}, int width = 80, int height = 25,
                                bool layOut = true);
// A headless backend that keeps the screen's rows as they stood at each wait for a key: what
// the user saw before each key, to tell whether every page or message stayed up for its key.
class ScreenAtEachKey : public HeadlessBackend {
  public:
    explicit ScreenAtEachKey(KeyScript keys, int width = 80, int height = 25)
        : HeadlessBackend(width, height, std::move(keys)) {}
    void show(const Screen& shown) override;
    Key waitKey() override;

    // One entry a wait: the shown rows, from row 1, trailing blanks cut.
    std::vector<std::vector<std::string>> screens;

  private:
    std::vector<std::string> lastShown_;
};

// Attaches a ScreenAtEachKey on 80 x 25, laid out as at start-up unless `layOut` is false.
ScreenAtEachKey& attachWatched(KeyScript script, bool layOut = true);

// The backend attached by the last attachHeadless.
HeadlessBackend& headless();

Screen& screen();
// `length` cells from (col, row) of the screen as code page 437 bytes.
std::string textAt(int col, int row, int length);
// Whole screen row `row` with trailing blanks removed.
std::string rowAt(int row);
// Row `row` of `screen` as code page 437 bytes.
inline std::string rowText(const Screen& screen, int row) {
    return screen.text(1, row, screen.width());
}
// True when every cell of the `length` cells from (col, row) has foreground `fg`.
bool colourAt(int col, int row, int length, int fg);
// The screen as text, one line a row with trailing blanks cut: for failure messages.
std::string dump();

// A fresh temporary directory made the current directory for the test's lifetime.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` to `name` inside the directory.
    void write(const std::string& name, std::string_view bytes) const;
    std::string read(const std::string& name) const;

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace lexbrio::testing
