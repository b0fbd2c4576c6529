// Test support for the list file screens: fixture directories of list files, the directory's
// own order, the chooser's centred rows and colours, and a hook into the key reads.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/headless.h"
#include "support/numbered_lists.h"
#include "support/word_lists.h"
#include "wordlist/word_list.h"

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

// Every name in `dir` in the order the directory gives them (what a directory search sees).
inline std::vector<std::string> directoryOrder(const ScratchDirectory& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    return names;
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

// A list of `words` words titled `title`: english "eN", foreign "fN", plural "pN".
inline WordList makeWordList(std::string_view title, int words) {
    WordList list;
    setText(list.title, std::string(title).c_str(), kMaxTitleLength);
    list.wordCount = static_cast<std::int16_t>(words);
    for (int i = 0; i < words; ++i) {
        setText(list.entries[i].english, numbered('e', i).c_str(), kMaxTextLength);
        setText(list.entries[i].foreign, numbered('f', i).c_str(), kMaxTextLength);
        setText(list.entries[i].plural, numbered('p', i).c_str(), kMaxTextLength);
    }
    return list;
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
    auto backend =
        std::make_unique<HookedBackend>(std::move(script), keyNumber, std::move(beforeKey));
    HookedBackend& attached = *backend;
    attachConsole(std::move(backend));
    screenWidth = 80;
    screenHeight = 25;
    layOutWindows();
    return attached;
}

}  // namespace lexbrio::testing
