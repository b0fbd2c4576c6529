#include "activities/load_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/program.h"
#include "console/colours.h"
#include "support/assertions.h"
#include "support/case_names.h"
#include "support/list_files.h"
#include "support/program.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

struct LoadFromMenu : ProgramTest {
    // Runs the program on `keys` (the start-up notice's key first) until they run out.
    void runProgram(KeyScript keys) {
        attachHeadless(KeyScript().text(" ") + keys, 80, 25, false);
        EXPECT_THROW(lexbrioMain(), InputEnded);
    }
    ScratchDirectory dir;
};

TEST_F(LoadFromMenu, ReadsTheChosenFileAndTheMenuNoLongerSaysNoList) {
    dir.write("ANIMALS.DAT", kAnimalsFile);
    dir.write("OTHER.DAT", "Other\r\n1a\r\nb\r\nc\r\n");
    const auto names = namesIn(dir.path());
    const int animals = names[0] == "ANIMALS.DAT" ? 0 : 1;
    KeyScript keys = KeyScript().text("3");
    for (int i = 0; i < animals; ++i) {
        keys.down();
    }
    // Enter picks the file; Review shows it and a key ends Review.
    runProgram(keys.enter().text(" "));

    EXPECT_STREQ(wordList.title, "Animals");
    EXPECT_EQ(wordList.wordCount, 2);
    EXPECT_STREQ(wordList.entries[1].english, "sheep");
    EXPECT_STREQ(wordList.entries[1].foreign, "mouton");
    EXPECT_STREQ(wordList.entries[1].plural, "");
    EXPECT_EQ(wordList.loadNesting, 0);
    // Back in the menu, which now has a list to speak of.
    EXPECT_TRUE(rowShowsCentred(1, "Lexbrio Menu")) << dump();
    EXPECT_EQ(rowAt(2), "") << dump();
}

TEST_F(LoadFromMenu, EscKeepsTheLoadedListAndItsTitle) {
    dir.write("ANIMALS.DAT", kAnimalsFile);
    runProgram(KeyScript().text("3").enter());
    const WordList loaded = wordList;
    ASSERT_STREQ(loaded.title, "Animals");

    dir.write("OTHER.DAT", "Other\r\n1a\r\nb\r\nc\r\n");
    runProgram(KeyScript().text("3").escape());

    EXPECT_TRUE(sameWordList(wordList, loaded));
    EXPECT_TRUE(rowShowsCentred(1, "Lexbrio Menu")) << dump();
    EXPECT_EQ(rowAt(2), "") << dump();
    // The menu is not drawn on the chooser's highlight background.
    EXPECT_EQ(screen().at(1, 1).bg, kBlack);
}

TEST(LoadList, WithoutListFilesRunsCreateAndReadsNothing) {
    ScratchDirectory dir;
    dir.write("NOTES.TXT", "Notes\r\n1a\r\nb\r\nc\r\n");
    // One word typed into Create, an empty second English field, a title and a file name.
    attachHeadless(
        KeyScript().line("dog").line("chien").line("chiens").enter().line("Pets").line("PETS"));
    mainWindow << setColour(kRed) << cursorShape(CursorShape::none);
    WordList list = filledWordList();
    list.loadNesting = 1;

    EXPECT_EQ(loadList(list), 0);

    // The list is the one typed, saved by Create; nothing was read and, called with
    // loadNesting raised, Load reviews nothing (a Review would wait for a key that never comes).
    EXPECT_EQ(list.wordCount, 1);
    EXPECT_STREQ(list.entries[0].english, "dog");
    EXPECT_STREQ(list.title, "Pets");
    EXPECT_EQ(list.loadNesting, 1);
    EXPECT_EQ(dir.read("PETS.DAT"), "Pets\r\n1dog\r\nchien\r\nchiens\r\n");
    EXPECT_TRUE(headless().script.keys.empty());
    EXPECT_EQ(mainWindow.foreground(), kCyan);
    EXPECT_EQ(screen().cursorShape, CursorShape::normal);
}

TEST(LoadList, OverTheFileLimitReadsNothing) {
    ScratchDirectory dir;
    writeListFiles(dir, 201, kAnimalsFile);
    attachHeadless(KeyScript().enter());
    WordList list = filledWordList();
    const WordList before = list;

    EXPECT_EQ(loadList(list), 0);

    EXPECT_TRUE(sameWordList(list, before));
    EXPECT_EQ(headless().keysRead, 1);
}

TEST(LoadList, LeavesTheRaisedNestingAloneAndEndsInTheNormalColours) {
    ScratchDirectory dir;
    dir.write("ANIMALS.DAT", kAnimalsFile);
    attachHeadless(KeyScript().enter());
    WordList list;
    list.loadNesting = 1;

    EXPECT_EQ(loadList(list), 0);

    EXPECT_STREQ(list.title, "Animals");
    EXPECT_EQ(list.loadNesting, 1);
    EXPECT_EQ(mainWindow.foreground(), kCyan);
    EXPECT_EQ(mainWindow.background(), kBlack);
    EXPECT_EQ(screen().cursorShape, CursorShape::normal);
}

struct DamagedCase {
    const char* name;
    const char* fixture;
    const char* reason;
};

class LoadDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(LoadDamaged, ShowsWhyAndKeepsTheList) {
    ScratchDirectory dir;
    dir.write("Espa\xC3\xB1ol.DAT", fileBytes(listFixture(GetParam().fixture)));
    attachHeadless(KeyScript().enter().text("x").text("y"));
    WordList list = filledWordList();
    list.loadNesting = 0;
    const WordList before = list;

    EXPECT_EQ(loadList(list), 0);

    EXPECT_TRUE(sameWordList(list, before));
    const std::string message = std::string("Could not load Espa\xA4ol.DAT: ") + GetParam().reason;
    EXPECT_EQ(rowAt(1), message) << dump();
    EXPECT_TRUE(colourAt(1, 1, static_cast<int>(message.size()), kRed));
    for (int row = 2; row <= 25; ++row) {
        EXPECT_EQ(rowAt(row), "") << dump();
    }
    EXPECT_EQ(headless().keysRead, 2) << "Enter, then one key for the message";
    EXPECT_EQ(mainWindow.foreground(), kCyan);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LoadDamaged,
    ::testing::Values(DamagedCase{"cut short", "TRUNCATED.DAT", "it ends in word 2 of 2"},
                      DamagedCase{"with a count of 0", "COUNT0.DAT",
                                  "it says it holds 0 words; a list holds 1 to 50"},
                      DamagedCase{"with a count of 51", "COUNT51.DAT",
                                  "it says it holds 51 words; a list holds 1 to 50"},
                      DamagedCase{"with a negative count", "COUNTNEG.DAT",
                                  "it says it holds -3 words; a list holds 1 to 50"},
                      DamagedCase{"without a count", "TITLEONLY.DAT",
                                  "it has no word count after its title"}),
    NamedCase());

// The message is ended here by an arrow key, which is read whole: its scan code must not end
// the next wait (the score screen of a Test that loaded first) before the user has seen it.
TEST(LoadList, AFileDeletedAfterListingShowsTheSystemsReason) {
    ScratchDirectory dir;
    dir.write("GONE.DAT", kAnimalsFile);
    HookedBackend& backend = attachHeadlessWithHook(KeyScript().enter().down().text("y"), 1, [&] {
        std::filesystem::remove(dir.path() / "GONE.DAT");
    });
    WordList list = filledWordList();
    const WordList before = list;

    EXPECT_EQ(loadList(list), 0);

    EXPECT_TRUE(sameWordList(list, before));
    EXPECT_EQ(rowAt(1), "Could not load GONE.DAT: No such file or directory") << dump();
    EXPECT_TRUE(colourAt(1, 1, 24, kRed));
    EXPECT_EQ(backend.keysRead, 2);
    EXPECT_EQ(readKey(), 'y');
}

// Between listing and choosing, the listed file is swapped for something no list can be: the
// message says what, the list is kept, and nothing waits on the swapped-in file.
struct SwapCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> swapIn;  // makes the path anew
    std::string reason;
};

class LoadSwapped : public ::testing::TestWithParam<SwapCase> {};

TEST_P(LoadSwapped, RefusesItAtOnceAndKeepsTheList) {
    ScratchDirectory dir;
    dir.write("SWAP.DAT", kAnimalsFile);
    const std::filesystem::path path = dir.path() / "SWAP.DAT";
    std::optional<UnwaitedFifo> fifo;
    attachHeadlessWithHook(KeyScript().enter().text("y"), 1, [&] {
        std::filesystem::remove(path);
        if (GetParam().swapIn) {
            GetParam().swapIn(path);
        } else {
            fifo.emplace(path);
        }
    });
    WordList list = filledWordList();
    const WordList before = list;

    EXPECT_EQ(loadList(list), 0);

    EXPECT_TRUE(sameWordList(list, before));
    const std::string message = "Could not load SWAP.DAT: " + GetParam().reason;
    EXPECT_EQ(rowAt(1), message) << dump();
    EXPECT_TRUE(colourAt(1, 1, static_cast<int>(message.size()), kRed));
    EXPECT_EQ(headless().keysRead, 2) << "Enter, then one key for the message";
    if (fifo) {
        EXPECT_FALSE(fifo->waitedOn()) << "Load waited on the FIFO";
    }
}

INSTANTIATE_TEST_SUITE_P(
    AfterListing, LoadSwapped,
    ::testing::Values(SwapCase{"for a FIFO", nullptr, "it is not an ordinary file"},
                      SwapCase{"for a link to /dev/zero",
                               [](const std::filesystem::path& path) {
                                   std::filesystem::create_symlink("/dev/zero", path);
                               },
                               "it is not an ordinary file"},
                      SwapCase{"for a list just over 1 MiB",
                               [](const std::filesystem::path& path) {
                                   std::ofstream out(path, std::ios::binary);
                                   out << "Big\r\n1dog\r\nchien\r\n"
                                       << std::string(1024 * 1024, 'p') << "\r\n";
                               },
                               "it is too large to be a list (1048596 bytes)"}),
    NamedCase());

}  // namespace
