/*
 * Puts the console on an in-memory backend fed by scripted keys, so that tests can read back what
 * was drawn. A test first attaches a backend, which becomes the console's until the test ends; the
 * helpers that read text, rows and colours then look at that console's screen, with columns and
 * rows counted from 1. Scratch directories stand apart from this: each is the working directory
 * for as long as its object lives.
 */
#include "support/headless.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>

namespace lexbrio::testing {

namespace {

std::optional<ConsoleAttachment> attachment;
// Not an owner: it points into the backend that the attachment holds, so the two are set and
// cleared together.
HeadlessBackend* current = nullptr;

// Each test attaches the console it needs: one left from the test before would hide a test
// that forgot to.
class DetachAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        attachment.reset();
        current = nullptr;
    }
};

// Initialised before main, so the listener is in place before the first test; GoogleTest owns and
// deletes it.
const bool detacherInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DetachAfterEachTest);
    return true;
}();

}  // namespace

HeadlessBackend& attach(std::unique_ptr<HeadlessBackend> backend, bool layOut) {
    // Taken before the move below, which leaves the pointer null.
    HeadlessBackend& attached = *backend;
    attachment.reset();
    attachment.emplace(std::move(backend));
    current = &attached;
    resetWindows();
    if (layOut) {
        screenWidth = attached.width();
        screenHeight = attached.height();
        layOutWindows();
    }
    return attached;
}

HeadlessBackend& attachHeadless(KeyScript script, int width, int height, bool layOut) {
    return attach(std::make_unique<HeadlessBackend>(width, height, std::move(script)), layOut);
}

void ScreenAtEachKey::show(const Screen& shown) {
    lastShown_.clear();
    for (int row = 1; row <= shown.height(); ++row) {
        std::string text = rowText(shown, row);
        // Trailing blanks and null characters go, so "ab  " is kept as "ab" and an empty row as
        // "".
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) {
            text.pop_back();
        }
        lastShown_.push_back(text);
    }
}

Key ScreenAtEachKey::waitKey() {
    // Recorded before the key is handed over, so screens[0] holds the rows on show when the first
    // key was asked for. Two waits with no show between them record the same rows twice.
    screens.push_back(lastShown_);
    return HeadlessBackend::waitKey();
}

ScreenAtEachKey& attachWatched(KeyScript script, bool layOut) {
    // The cast holds because attach returns the very object it was given.
    return static_cast<ScreenAtEachKey&>(
        attach(std::make_unique<ScreenAtEachKey>(std::move(script)), layOut));
}

// Valid only after an attach in the same test; before that the pointer is null.
HeadlessBackend& headless() {
    return *current;
}

Screen& screen() {
    return console().screen();
}

std::string textAt(int col, int row, int length) {
    return screen().text(col, row, length);
}

std::string rowAt(int row) {
    std::string text = rowText(screen(), row);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) {
        text.pop_back();
    }
    return text;
}

bool colourAt(int col, int row, int length, int fg) {
    // Column 3 with length 2 checks columns 3 and 4; a length of 0 gives true.
    for (int c = col; c < col + length; ++c) {
        if (screen().at(c, row).fg != fg) {
            return false;
        }
    }
    return true;
}

std::string dump() {
    std::ostringstream out;
    out << "\n";
    for (int row = 1; row <= screen().height(); ++row) {
        out << (row < 10 ? " " : "") << row << "|" << rowAt(row) << "\n";
    }
    return out.str();
}

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate =
            std::filesystem::temp_directory_path() /
            ("lexbrio-test-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
        // False means the name is already taken, so another is drawn; other failures throw.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            std::filesystem::current_path(path_);
            return;
        }
    }
    throw std::runtime_error("cannot make a scratch directory");
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // Leaves the directory before removing it; the error codes keep the destructor from throwing.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchDirectory::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace lexbrio::testing
