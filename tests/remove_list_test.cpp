#include "activities/remove_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/colours.h"
#include "support/assertions.h"
#include "support/list_files.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

// The parameter is the number of Down presses before Enter, and so also the chosen file's index in
// the directory's listing, counted from 0.
class RemoveList : public ::testing::TestWithParam<int> {};

// Each of three files in turn: exactly that one goes, the others keep their bytes.
TEST_P(RemoveList, DeletesTheChosenFileOnly) {
    ScratchDirectory dir;
    dir.write("ONE.DAT", "one\r\n");
    dir.write("long-name-two.DAT", "two\r\n");
    dir.write("three.dat", "three\r\n");
    // Taken while all three names are still there; the checks need this order to be the one the
    // arrow walks through.
    const auto names = namesIn(dir.path());
    KeyScript keys;
    for (int i = 0; i < GetParam(); ++i) {
        keys.down();
    }
    attachHeadless(keys.enter());
    WordList list;

    EXPECT_EQ(removeList(list), 0);

    for (int i = 0; i < 3; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::filesystem::exists(dir.path() / name), i != GetParam()) << name;
    }
    for (const auto& [name, content] : {std::pair{"ONE.DAT", "one\r\n"},
                                        {"long-name-two.DAT", "two\r\n"},
                                        {"three.dat", "three\r\n"}}) {
        if (std::filesystem::exists(dir.path() / name)) {
            EXPECT_EQ(dir.read(name), content);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachFile, RemoveList, ::testing::Range(0, 3), [](const auto& testCase) {
    return "OnRow" + std::to_string(testCase.param + 2);
});

TEST(RemoveListEsc, DeletesNothing) {
    ScratchDirectory dir;
    writeListFiles(dir, 30, "x");
    attachHeadless(KeyScript().up().enter().escape());
    WordList list;
    removeList(list);
    EXPECT_EQ(namesIn(dir.path()).size(), 30u);
}

// KEEP.TXT is no list file, so there is nothing to choose and the scripted Enter has to stay
// unread.
TEST(RemoveListNoFiles, ReturnsAtOnceDrawingNothing) {
    ScratchDirectory dir;
    dir.write("KEEP.TXT", "x");
    attachHeadless(KeyScript().enter());
    WordList list;
    EXPECT_EQ(removeList(list), 0);
    EXPECT_EQ(headless().keysRead, 0);
    EXPECT_EQ(rowAt(1), "");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "KEEP.TXT"));
}

// Two Enters are scripted but one must be read, so a second wait would show as a count of 2.
TEST(RemoveListOverLimit, DeletesNothing) {
    ScratchDirectory dir;
    writeListFiles(dir, 201, "x");
    attachHeadless(KeyScript().enter().enter());
    WordList list;
    removeList(list);
    EXPECT_EQ(namesIn(dir.path()).size(), 201u);
    EXPECT_EQ(headless().keysRead, 1);
}

// The file has the title of the list in memory but one word against its three, so a list reloaded
// or cleared along with the file would differ from the copy.
TEST(RemoveListLoaded, KeepsTheListInMemory) {
    ScratchDirectory dir;
    dir.write("ANIMALS.DAT", "Animals\r\n1dog\r\nchien\r\nchiens\r\n");
    WordList list = numberedList(3, "Animals");
    const WordList before = list;
    attachHeadless(KeyScript().enter());

    removeList(list);

    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ANIMALS.DAT"));
    EXPECT_TRUE(sameWordList(list, before));
}

// What stands under the chosen name by the time Enter is pressed is deleted only if it is
// still a file: a directory put in its place stays, and nothing is said.
// A removal the system refuses, or of a file gone since it was listed, is told on a screen of
// its own until a whole key; a long message breaks between words.
TEST(RemoveListRefused, SaysWhyUntilAWholeKey) {
    // The name has 64 characters. After "Could not remove " it would pass column 80, so it starts
    // row 2; there ": No such file" brings the row to 78, and " or" would make it 81, so the rest
    // goes to row 3.
    const std::string longName = std::string(60, 'n') + ".DAT";
    const struct {
        const char* what;
        std::string name;
        bool directoryInstead;
        std::vector<std::string> rows;
    } cases[] = {
        {"a directory in its place",
         "GONE.DAT",
         true,
         {"Could not remove GONE.DAT: Is a directory"}},
        {"gone since it was listed",
         "GONE.DAT",
         false,
         {"Could not remove GONE.DAT: No such file or directory"}},
        {"a long message",
         longName,
         false,
         {"Could not remove", longName + ": No such file", "or directory"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        dir.write(c.name, "x");
        // The hook takes the file away once it has been listed, so the failure comes from the
        // removal and not from an empty list.
        attachHeadlessWithHook(KeyScript().enter().down().text("z"), 1, [&] {
            std::filesystem::remove(dir.path() / c.name);
            if (c.directoryInstead) {
                std::filesystem::create_directory(dir.path() / c.name);
            }
        });
        WordList list;

        EXPECT_EQ(removeList(list), 0);

        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            EXPECT_EQ(rowAt(row), c.rows[i]) << dump();
            EXPECT_TRUE(colourAt(1, row, static_cast<int>(c.rows[i].size()), kRed));
        }
        EXPECT_EQ(rowAt(static_cast<int>(c.rows.size()) + 1), "");
        // Down gives two codes, 0 and a scan code; one left over would come here before the z.
        EXPECT_EQ(readKey(), 'z') << "the arrow that ended the message was read whole";
        EXPECT_EQ(mainWindow.foreground(), kCyan);
        EXPECT_EQ(std::filesystem::is_directory(dir.path() / c.name), c.directoryInstead);
    }
}

}  // namespace

// A name in another script is told with its characters, and the message breaks by cells.
TEST(RemoveListRefused, TellsANameWithItsCharactersBrokenByCells) {
    std::string name;
    for (int i = 0; i < 20; ++i) {
        name += "\xE5\xAD\x97";  // 字, two cells
    }
    name += ".DAT";
    ScratchDirectory dir;
    dir.write(name, "x");
    attachHeadlessWithHook(KeyScript().enter().text("z"), 1,
                           [&] { std::filesystem::remove(dir.path() / name); });
    WordList list;

    removeList(list);

    // 62 cells to "DAT:", though 82 bytes: the words fit the first row as their cells do.
    const std::string first = "Could not remove " + name + ": No such file or";
    EXPECT_EQ(screen().utf8Text(1, 1, 78), first) << dump();
    EXPECT_EQ(screen().utf8Text(1, 2, 9), "directory") << dump();
}
