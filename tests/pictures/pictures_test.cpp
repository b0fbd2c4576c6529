// The pictures in doc/pictures are what the program draws today.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "listfiles/directory_search.h"
#include "pictures/scenes.h"
#include "support/case_names.h"

using namespace lexbrio;
using namespace lexbrio::pictures;

namespace {

const std::filesystem::path kPictures = LEXBRIO_PICTURES;

// Reads in binary so that line ends are compared as they are. A file that cannot be opened reads
// as empty, so the caller checks first that it exists.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where two texts first part, for a failure message: the line and both versions of it.
std::string firstDifference(const std::string& committed, const std::string& drawn) {
    std::size_t start = 0;
    int line = 1;
    for (;;) {
        const std::size_t a = committed.find('\n', start);
        const std::size_t b = drawn.find('\n', start);
        const std::string lineA = committed.substr(start, a == std::string::npos ? a : a - start);
        const std::string lineB = drawn.substr(start, b == std::string::npos ? b : b - start);
        if (lineA != lineB || a == std::string::npos || b == std::string::npos) {
            return "line " + std::to_string(line) + ": committed \"" + lineA + "\", drawn \"" +
                   lineB + "\"";
        }
        start = a + 1;
        ++line;
    }
}

class CommittedPicture : public ::testing::TestWithParam<Scene> {};

TEST_P(CommittedPicture, IsWhatTheProgramDraws) {
    const Scene& scene = GetParam();
    const std::string drawn = drawScene(scene);
    const std::filesystem::path file = kPictures / scene.file;
    // An assertion that stops the test here keeps a missing file from being reported as a
    // difference from empty text.
    ASSERT_TRUE(std::filesystem::exists(file))
        << "doc/pictures/" << scene.file << " is missing: run scripts/pictures";
    const std::string committed = fileBytes(file);
    // Comparing inside EXPECT_TRUE keeps both whole SVG texts out of the failure message. The
    // difference is worked out only on failure.
    EXPECT_TRUE(committed == drawn)
        << "doc/pictures/" << scene.file
        << " is not what the program draws now: run scripts/pictures to remake it ("
        << firstDifference(committed, drawn) << ")";
}

// GoogleTest wants unique names without hyphens, so a stem such as start-up-notice goes through
// caseName, and no two scenes may share a stem.
INSTANTIATE_TEST_SUITE_P(Pictures, CommittedPicture, ::testing::ValuesIn(scenes()),
                         [](const auto& testCase) {
                             return lexbrio::testing::caseName(
                                 std::filesystem::path(testCase.param.file).stem().string());
                         });

// The other direction of the check above: a scene that is renamed or dropped must take its old
// file with it, and nothing else may be kept in the directory.
TEST(Pictures, NoCommittedPictureIsLeftOver) {
    for (const auto& entry : std::filesystem::directory_iterator(kPictures)) {
        const std::string name = entry.path().filename().string();
        const bool made = std::any_of(scenes().begin(), scenes().end(),
                                      [&](const Scene& scene) { return scene.file == name; });
        EXPECT_TRUE(made) << "doc/pictures/" << name << " is no picture the program makes";
    }
}

// Keys that no longer reach the screen a picture is of make no picture at all.
TEST(Pictures, KeysThatMissTheirScreenMakeNoPicture) {
    // One space ends the notice and leaves the menu waiting, so there is a screen but the wrong
    // one. With 6 the program quits, so it never waits on an empty script.
    const struct {
        const char* name;
        KeyScript keys;
        const char* why;
    } cases[] = {
        {"a screen without the text", KeyScript{}.text(" "), "does not show"},
        {"the program ends first", KeyScript{}.text(" 6"), "did not wait"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Scene scene{"wrong.svg", "wrong", {}, c.keys, "Choose a file name"};
        // Both failures throw the same type, so the message is caught and searched to tell them
        // apart.
        try {
            drawScene(scene);
            ADD_FAILURE() << "a picture was made";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.why), std::string::npos) << error.what();
        }
    }
}

// The chooser's picture holds several names: only a directory read in name order gives the
// same picture on every file system.
TEST(Pictures, DirectoriesAreReadInNameOrder) {
    // findListFiles is given no path, so the scratch directory must exist for as long as the
    // search runs.
    const lexbrio::testing::ScratchDirectory directory;
    std::vector<std::string> names;
    for (char letter = 'A'; letter <= 'T'; ++letter) {
        names.push_back(std::string(1, letter) + ".DAT");
    }
    std::vector<std::string> created = names;
    // Shuffling keeps the order of creation from passing for name order; the fixed seed repeats
    // the same shuffle on each run.
    std::shuffle(created.begin(), created.end(), std::mt19937(7));
    for (const std::string& name : created) {
        directory.write(name, "");
    }
    ListFileTable table;
    findListFiles(table);
    std::vector<std::string> found;
    for (int i = 0; i < table.nameCount; ++i) {
        found.push_back(table.names[static_cast<std::size_t>(i)].realName);
    }
    EXPECT_EQ(found, names);
}

}  // namespace
