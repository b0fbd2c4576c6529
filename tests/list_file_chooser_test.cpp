/*
 * Drives the list file chooser with scripted keys on a headless screen, then checks the cells,
 * colours, cursor, bells and returned choice it leaves behind. A test fills a scratch directory,
 * attaches a key script, calls chooseListFile and compares the screen with the names namesIn
 * reports, mostly through expectPage. The script has to be attached before the call, and it has to
 * end in a key that makes the chooser return, Esc or Enter on a name, where a list is shown. Other
 * cases call shownListFileName and findListFiles directly, for how names are displayed and for the
 * search limits.
 */
#include "listfiles/list_file_chooser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "console/colours.h"
#include "listfiles/directory_search.h"
#include "support/case_names.h"
#include "support/list_files.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

constexpr std::string_view kHeading = "Choose a file name";
constexpr std::string_view kNextPage = "Next Page";

// The screen shows `page` (from 1) of `names`, 23 a page, highlighted on `highlightRow`.
void expectPage(const std::vector<std::string>& names, int page, int highlightRow) {
    // Rounds up: 23 names give 45 / 23 = 1 page, 24 give 46 / 23 = 2.
    const int pageCount = static_cast<int>((names.size() + 22) / 23);
    const bool last = page == pageCount;
    SCOPED_TRACE("page " + std::to_string(page) + dump());
    EXPECT_TRUE(rowShowsCentred(1, kHeading));
    EXPECT_TRUE(centredInColours(1, kHeading, kCyan, kBlack));
    for (int row = 2; row <= 24; ++row) {
        // Row 2 holds the page's first name, so page 2 starts at index 23 and its row 24 is index
        // 45.
        const std::size_t index = static_cast<std::size_t>((page - 1) * 23 + row - 2);
        // Past the last name a row must be blank, which catches names left over from a fuller page
        // drawn earlier.
        if (index >= names.size()) {
            EXPECT_EQ(rowAt(row), "") << "row " << row;
            continue;
        }
        EXPECT_TRUE(rowShowsCentred(row, names[index])) << "row " << row;
        // No row of the loop is 0, so a caller passes highlightRow 0 to demand that nothing is
        // highlighted.
        const bool lit = row == highlightRow;
        EXPECT_TRUE(centredInColours(row, names[index], lit ? kWhite : kCyan, lit ? kBlue : kBlack))
            << "row " << row;
    }
    if (last) {
        EXPECT_EQ(rowAt(25), "");
    } else {
        EXPECT_TRUE(rowShowsCentred(25, kNextPage));
        // Row 25 can be highlighted only where "Next Page" is drawn; on the last page it has to
        // stay blank.
        const bool lit = highlightRow == 25;
        EXPECT_TRUE(centredInColours(25, kNextPage, lit ? kWhite : kCyan, lit ? kBlue : kBlack));
    }
}

// Builds the keys that turn from page 1 to the given page, two for each turn, so page 3 needs up,
// enter, up, enter and page 1 needs none. It relies on a new page opening with its first name
// highlighted, and it must not go past the last page, where up lands on a name and enter would
// choose it.
KeyScript toPage(int page) {
    KeyScript keys;
    for (int p = 1; p < page; ++p) {
        keys.up().enter();  // up from the first name lands on "Next Page"
    }
    return keys;
}

// One directory size with its expected layout written out by hand, so the page arithmetic in
// expectPage is checked against independent figures.
struct DirectoryCase {
    int files;
    int pages;
    int namesOnLastPage;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// DirectoryCase; without it a failure would print the struct's raw bytes.
void PrintTo(const DirectoryCase& c, std::ostream* os) {
    *os << c.files << " list files";
}

// Runs the paging tests once for each directory size. GoogleTest builds a new fixture for every
// test, so the scratch directory and names are never shared between cases.
class ChooserPages : public ::testing::TestWithParam<DirectoryCase> {
  protected:
    void SetUp() override {
        writeListFiles(dir, GetParam().files);
        names = namesIn(dir.path());
        // A fatal failure in SetUp skips the test body, so the tests can use names[0] and
        // names.back() without checking for an empty list.
        ASSERT_EQ(static_cast<int>(names.size()), GetParam().files);
    }
    // Attaches a new script on every call, which lets one test open the chooser several times over
    // the same files.
    ListFileChoice run(KeyScript keys) {
        attachHeadless(std::move(keys));
        return chooseListFile();
    }
    // The lowest row the highlight can reach: "Next Page" on row 25, or the last name on the final
    // page. With 200 files, page 9 holds 16 names in rows 2 to 17.
    int bottomRowOf(int page) const {
        return page < GetParam().pages ? 25 : GetParam().namesOnLastPage + 1;
    }

    ScratchDirectory dir;
    std::vector<std::string> names;
};

TEST_P(ChooserPages, FirstPageInDirectoryOrderWithHighlightOnRowTwo) {
    const ListFileChoice choice = run(KeyScript().escape());
    EXPECT_EQ(choice.outcome, ChoiceOutcome::cancelled);
    expectPage(names, 1, 2);
    // The cursor stands, in the normal shape, right after the highlighted name.
    EXPECT_EQ(screen().cursorRow, 2);
    EXPECT_EQ(screen().cursorColumn, centredColumn(names[0]) + static_cast<int>(names[0].size()));
    EXPECT_EQ(screen().cursorShape, CursorShape::normal);
}

// Esc ends each run, so the two directions need separate runs from the start. On a page with a
// single name, both moves end on row 2 again.
TEST_P(ChooserPages, UpFromTheFirstRowWrapsToTheBottomRowAndDownWrapsBack) {
    for (int page = 1; page <= GetParam().pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        run(toPage(page) + KeyScript().up().escape());
        expectPage(names, page, bottomRowOf(page));
        run(toPage(page) + KeyScript().up().down().escape());
        expectPage(names, page, 2);
    }
}

TEST_P(ChooserPages, DownWalksEveryRowOfThePage) {
    const int bottom = bottomRowOf(1);
    for (int row = 2; row <= bottom; ++row) {
        // Each row is reached from a fresh start: row 2 takes no down key and row 25 takes 23, so
        // a failure points to one exact position.
        KeyScript keys;
        for (int step = 2; step < row; ++step) {
            keys.down();
        }
        run(keys.escape());
        expectPage(names, 1, row);
    }
}

TEST_P(ChooserPages, EnterOnTheLastNameOfTheLastPageChoosesIt) {
    const int pages = GetParam().pages;
    // The last page has no "Next Page" row, so up from its first name wraps to the very last name,
    // or stays there if it is the only one.
    const ListFileChoice choice = run(toPage(pages) + KeyScript().up().enter());
    ASSERT_EQ(choice.outcome, ChoiceOutcome::chosen);
    EXPECT_EQ(choice.fileName, names.back());
    EXPECT_EQ(choice.shownName, names.back());
    // Enter draws the chosen name back in the normal colours and leaves them set.
    expectPage(names, pages, 0);
    EXPECT_EQ(mainWindow.foreground(), kCyan);
    EXPECT_EQ(mainWindow.background(), kBlack);
    EXPECT_EQ(headless().script.keys.size(), 0u);
}

// The sizes sit on the page edges: a lone name, one full page, one name over, two full pages, and
// the 200 file maximum, where 8 * 23 = 184 leaves 16 for page 9.
INSTANTIATE_TEST_SUITE_P(Directories, ChooserPages,
                         ::testing::Values(DirectoryCase{1, 1, 1}, DirectoryCase{23, 1, 23},
                                           DirectoryCase{24, 2, 1}, DirectoryCase{46, 2, 23},
                                           DirectoryCase{200, 9, 16}),
                         [](const auto& testCase) {
                             return "Of" + std::to_string(testCase.param.files) +
                                    (testCase.param.files == 1 ? "ListFile" : "ListFiles");
                         });

TEST(Chooser, NoListFilesDrawsNothingAndReadsNoKey) {
    ScratchDirectory dir;
    dir.write("NOTES.TXT", "x");
    attachHeadless(KeyScript().enter());
    // Red and the cursor shape are set or read after attachHeadless and before the call, so the
    // checks at the end show that the chooser itself changed neither.
    mainWindow << setColour(kRed);
    const CursorShape shape = screen().cursorShape;

    const ListFileChoice choice = chooseListFile();

    EXPECT_EQ(choice.outcome, ChoiceOutcome::noListFiles);
    EXPECT_EQ(headless().keysRead, 0);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(rowAt(row), "") << dump();
    }
    EXPECT_EQ(mainWindow.foreground(), kRed);
    EXPECT_EQ(screen().cursorShape, shape);
}

// An arrow key arrives as two codes. The message has to consume both as one key, or the scan code
// would be taken as the answer to whatever is asked next; the Enter behind it must still be
// waiting.
TEST(Chooser, MoreThanTwoHundredFilesShowTheLimitMessageAndReadOneWholeKey) {
    ScratchDirectory dir;
    writeListFiles(dir, 201);
    attachHeadless(KeyScript().down().enter());

    const ListFileChoice choice = chooseListFile();

    EXPECT_EQ(choice.outcome, ChoiceOutcome::cancelled);
    EXPECT_EQ(headless().keysRead, 1);
    EXPECT_EQ(readKey(), kEnter) << "the arrow's scan code was left for the next read";
    EXPECT_EQ(rowAt(1),
              "This program can't handle more than 200 files. Please delete some, or move them");
    // The text is 79 characters and a space, exactly 80 columns, so the sentence continues at
    // column 1 of row 2. rowAt leaves out the trailing space, which is why the full width is
    // compared as well.
    EXPECT_EQ(textAt(1, 1, 80),
              "This program can't handle more than 200 files. Please delete some, or move them ");
    EXPECT_EQ(rowAt(2), "to anotherdirectory");
    EXPECT_TRUE(colourAt(1, 1, 80, kRed));
    EXPECT_TRUE(colourAt(1, 2, 19, kRed));
    for (int row = 3; row <= 25; ++row) {
        EXPECT_EQ(rowAt(row), "") << dump();
    }
}

TEST(Chooser, EscOnALaterPageCancelsWithTheNormalColoursSet) {
    ScratchDirectory dir;
    // Thirty names put 7 on page 2, so one down from row 2 reaches row 3 without wrapping.
    writeListFiles(dir, 30);
    const auto names = namesIn(dir.path());
    attachHeadless(toPage(2) + KeyScript().down().escape());

    const ListFileChoice choice = chooseListFile();

    EXPECT_EQ(choice.outcome, ChoiceOutcome::cancelled);
    expectPage(names, 2, 3);  // nothing redrawn: the highlight stays where Esc found it
    // The next screen must not inherit the highlight's blue background.
    EXPECT_EQ(mainWindow.foreground(), kCyan);
    EXPECT_EQ(mainWindow.background(), kBlack);
    // Clearing fills the window with the current background, so a leftover blue would show up in
    // the cell checked next.
    mainWindow << clearWindow;
    EXPECT_EQ(screen().at(1, 1).bg, kBlack);
}

// One key sequence with the row and the number of bells it must produce, starting from row 2 of a
// list in rows 2 to 6.
struct KeyCase {
    const char* name;
    KeyScript keys;
    int highlightRow;  // on a page of five names
    long bells;
};

class ChooserKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ChooserKeys, MoveTheHighlightOrRing) {
    ScratchDirectory dir;
    writeListFiles(dir, 5);
    const auto names = namesIn(dir.path());
    // The added Esc closes the chooser, so the sequences under test only need to hold the keys
    // they are about.
    attachHeadless(GetParam().keys + KeyScript().escape());

    EXPECT_EQ(chooseListFile().outcome, ChoiceOutcome::cancelled);

    expectPage(names, 1, GetParam().highlightRow);
    EXPECT_EQ(screen().bellCount, GetParam().bells);
}

// H, K, M and P have the same codes as the PC scan codes for up, left, right and down, so these
// capitals move the highlight while lower case p rings. Keys that do nothing ring once each, as
// the two digits show, but a zero stays silent. In the last case the highlight goes from 2 to 3,
// the x rings, and the next down reaches 4.
INSTANTIATE_TEST_SUITE_P(
    Codes, ChooserKeys,
    ::testing::Values(
        KeyCase{"Down", KeyScript().down(), 3, 0}, KeyCase{"Right", KeyScript().right(), 3, 0},
        KeyCase{"Up", KeyScript().up(), 6, 0}, KeyCase{"Left", KeyScript().left(), 6, 0},
        KeyCase{"CapitalP", KeyScript().text("P"), 3, 0},
        KeyCase{"CapitalM", KeyScript().text("M"), 3, 0},
        KeyCase{"CapitalH", KeyScript().text("H"), 6, 0},
        KeyCase{"CapitalK", KeyScript().text("K"), 6, 0},
        KeyCase{"LowerP", KeyScript().text("p"), 2, 1},
        KeyCase{"F1", KeyScript().extended(scan::kF1), 2, 1},
        KeyCase{"Zero", KeyScript().key(0), 2, 0}, KeyCase{"Digits", KeyScript().text("12"), 2, 2},
        KeyCase{"CharacterThePcLacks", KeyScript().outsideCodePage(), 2, 1},
        KeyCase{"DownRingDown", KeyScript().down().text("x").down(), 4, 1}),
    NamedCase());

TEST(Chooser, ListsOrdinaryDatFilesInAnyCaseOnly) {
    ScratchDirectory dir;
    for (const char* name : {"A.DAT", "lower.dat", "Mixed.DaT", "NOTES.TXT", ".HIDDEN.DAT", ".DAT",
                             "XDAT", "A.DATA"}) {
        dir.write(name, "x");
    }
    // What an entry is counts as well as its name: a directory, a link to one and a link to
    // nothing are left out, while a link to an ordinary file is listed.
    std::filesystem::create_directory(dir.path() / "FOLDER.DAT");
    std::filesystem::create_directory_symlink(dir.path() / "FOLDER.DAT",
                                              dir.path() / "TOFOLDER.DAT");
    std::filesystem::create_symlink(dir.path() / "A.DAT", dir.path() / "TOFILE.DAT");
    std::filesystem::create_symlink(dir.path() / "MISSING", dir.path() / "DANGLING.DAT");

    attachHeadless(KeyScript().escape());
    chooseListFile();

    // Directory order is not predictable, so the names are compared as a set. Row 25 is read too,
    // so a stray "Next Page" would appear as an extra entry.
    std::set<std::string> shown;
    for (int row = 2; row <= 25; ++row) {
        std::string text = rowAt(row);
        // On a blank row find_first_not_of gives npos, and erase(0, npos) empties the string, so
        // the row is skipped.
        text.erase(0, text.find_first_not_of(' '));
        if (!text.empty()) {
            shown.insert(text);
        }
    }
    EXPECT_EQ(shown, (std::set<std::string>{"A.DAT", "lower.dat", "Mixed.DaT", "TOFILE.DAT"}))
        << dump();
}

class ChooserLongNames : public ::testing::TestWithParam<int> {};

// Picks each of four names in turn, among them one with more than eight characters before its
// extension, which must not be shortened on screen or in the result.
TEST_P(ChooserLongNames, AreShownAndReturnedWhole) {
    ScratchDirectory dir;
    for (const char* name : {"ABCDEFGH.DAT", "spanish-animals1.DAT", "B.DAT", "CDEFGHIJ.DAT"}) {
        dir.write(name, "x");
    }
    const auto names = namesIn(dir.path());
    const int pick = GetParam();
    KeyScript keys;
    for (int i = 0; i < pick; ++i) {
        keys.down();
    }
    attachHeadless(keys.enter());

    const ListFileChoice choice = chooseListFile();

    ASSERT_EQ(choice.outcome, ChoiceOutcome::chosen);
    EXPECT_EQ(choice.fileName, names[static_cast<std::size_t>(pick)]);
    expectPage(names, 1, 0);
}

// Range leaves out its end, so the picks are 0 to 3 and the highlight stands on rows 2 to 5.
INSTANTIATE_TEST_SUITE_P(EveryRow, ChooserLongNames, ::testing::Range(0, 4),
                         [](const auto& testCase) {
                             return "OnRow" + std::to_string(testCase.param + 2);
                         });

// A saved file name can be far longer than a row: such a name is cut to fit its own row, the
// rows below keep their names, and Enter still gives the whole real name.
TEST(Chooser, NameTooLongForItsRowIsCutOnItsOwnRow) {
    ScratchDirectory dir;
    const std::string fits = std::string(75, 'f') + ".DAT";  // 79: the most a row centres
    const std::string justOver = std::string(76, 'o') + ".DAT";
    const std::string farOver = std::string(200, 'x') + ".DAT";
    for (const std::string& name : {std::string("A.DAT"), fits, justOver, farOver}) {
        dir.write(name, "x");
    }
    const auto names = namesIn(dir.path());
    // The expected text of a row: up to 79 characters unchanged, otherwise 76 characters and three
    // dots, again 79. The 80 character name is the shortest one that is cut, and it loses its
    // extension on screen.
    const auto shownAs = [&](const std::string& name) {
        return name.size() <= 79 ? name : name.substr(0, 76) + "...";
    };

    for (std::size_t pick = 0; pick < names.size(); ++pick) {
        SCOPED_TRACE("pick " + names[pick]);
        KeyScript keys;
        for (std::size_t i = 0; i < pick; ++i) {
            keys.down();
        }
        attachHeadless(keys.enter());

        const ListFileChoice choice = chooseListFile();

        ASSERT_EQ(choice.outcome, ChoiceOutcome::chosen);
        EXPECT_EQ(choice.fileName, names[pick]);
        EXPECT_TRUE(rowShowsCentred(1, kHeading)) << dump();
        // Every pick checks all the rows, since a name that ran past its own row would overwrite
        // or shift the one below. After Enter no name is highlighted, so all are expected in the
        // normal colours.
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int row = static_cast<int>(i) + 2;
            EXPECT_TRUE(rowShowsCentred(row, shownAs(names[i]))) << "row " << row << dump();
            EXPECT_TRUE(centredInColours(row, shownAs(names[i]), kCyan, kBlack)) << "row " << row;
        }
        // Four names end on row 5, so any text here has spilled over from a long name.
        EXPECT_EQ(rowAt(6), "") << dump();
    }
}

TEST(Chooser, ShowsANameWithItsCharactersAndReturnsItsRealBytes) {
    ScratchDirectory dir;
    dir.write("Espa\xC3\xB1ol.DAT", "x");
    attachHeadless(KeyScript().enter());

    const ListFileChoice choice = chooseListFile();

    ASSERT_EQ(choice.outcome, ChoiceOutcome::chosen);
    EXPECT_EQ(choice.fileName, "Espa\xC3\xB1ol.DAT");
    EXPECT_EQ(choice.shownName, "Espa\xC3\xB1ol.DAT");
    // The same letter is two UTF-8 bytes in the file name but the single code page byte A4 in this
    // comparison. A hex escape takes in every hex digit that follows it, and this one ends
    // properly because o is not a hex digit.
    EXPECT_TRUE(rowShowsCentred(2, "Espa\xA4ol.DAT")) << dump();
}

// Names in other scripts, wide characters too, are centred and cut by their cells.
TEST(Chooser, CentresAndCutsANameByItsCells) {
    ScratchDirectory dir;
    // 日本語 and 40 more ideographs: 86 cells with ".DAT", past the 79 a row takes.
    std::string longName = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
    for (int i = 0; i < 40; ++i) {
        longName += "\xE5\xAD\x97";  // 字
    }
    const std::string cyrillic = "\xD0\xB4\xD0\xBE\xD0\xBC.DAT";  // дом.DAT
    dir.write(longName + ".DAT", "x");
    dir.write(cyrillic, "x");
    attachHeadless(KeyScript().escape());
    chooseListFile();

    int longRow = 2;
    int cyrillicRow = 3;
    // Either file may come first in the directory, so the row holding the Cyrillic letter decides
    // which is which.
    if (screen().utf8Text(1, 2, 80).find("\xD0\xB4") != std::string::npos) {
        std::swap(longRow, cyrillicRow);
    }
    // Seven cells, from column 40 - 3.
    EXPECT_EQ(screen().utf8Text(37, cyrillicRow, 7), cyrillic) << dump();
    // A blank just before the name proves where it starts. Centred by its 10 bytes instead of its
    // 7 cells, it would begin further left.
    EXPECT_EQ(screen().at(36, cyrillicRow).ch, U' ');
    // 38 ideographs (76 cells) and "...": 79 cells from column 1.
    std::string cut = longName.substr(0, 38 * 3) + "...";
    EXPECT_EQ(screen().utf8Text(1, longRow, 79), cut) << dump();
}

struct ShownCase {
    const char* name;
    const char* real;
    const char* shown;
};

class ShownNames : public ::testing::TestWithParam<ShownCase> {};

// An undrawable character becomes one question mark however many bytes it has, as the two byte
// Hebrew letter shows, while bytes that are not valid UTF-8 get one each. Characters the code page
// lacks, such as the euro sign, are kept.
TEST_P(ShownNames, KeepTheirCharactersAndShowWhatCannotBeDrawnAsQuestionMarks) {
    EXPECT_EQ(shownListFileName(GetParam().real), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShownNames,
    ::testing::Values(
        ShownCase{"plain ASCII as it is", "PLAIN.DAT", "PLAIN.DAT"},
        ShownCase{"e acute", "caf\xC3\xA9.DAT", "caf\xC3\xA9.DAT"},
        ShownCase{"a euro sign the code page lacks", "\xE2\x82\xAC.DAT", "\xE2\x82\xAC.DAT"},
        ShownCase{"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC.DAT", "\xE6\x97\xA5\xE6\x9C\xAC.DAT"},
        ShownCase{"Hebrew, which no text may hold", "\xD7\x90.DAT", "?.DAT"},
        ShownCase{"bytes that are not UTF-8", "bad\xFF\xFE.DAT", "bad??.DAT"},
        ShownCase{"control codes", "two\nlines\a.DAT", "two?lines?.DAT"},
        ShownCase{"a bullet, whose code page byte would ring", "dot\xE2\x80\xA2.DAT",
                  "dot\xE2\x80\xA2.DAT"},
        ShownCase{"a smiley", "smile\xE2\x98\xBA.DAT", "smile\xE2\x98\xBA.DAT"},
        ShownCase{"delete, shown as its glyph", "del\x7F.DAT", "del\x7F.DAT"}),
    NamedCase());

// The second search reuses the filled table, so findListFiles has to reset the flag and the count
// itself.
TEST(DirectorySearch, StopsAtTheFirstFilePastTheLimit) {
    ScratchDirectory dir;
    writeListFiles(dir, 205);
    ListFileTable table;
    findListFiles(table);
    EXPECT_TRUE(table.overLimit);
    EXPECT_EQ(table.nameCount, kMaxListFiles);

    // Removing L000 to L004 leaves 205 - 5 = 200 files, exactly the limit, which must not count as
    // over it.
    std::filesystem::remove(dir.path() / "L000.DAT");
    for (int i = 1; i <= 4; ++i) {
        std::filesystem::remove(dir.path() / ("L00" + std::to_string(i) + ".DAT"));
    }
    findListFiles(table);
    EXPECT_FALSE(table.overLimit);
    EXPECT_EQ(table.nameCount, kMaxListFiles);
}

TEST(DirectorySearch, ADirectoryThatCannotBeReadHasNoListFiles) {
    ScratchDirectory dir;
    dir.write("A.DAT", "x");
    ListFileTable table;
    // The path of an ordinary file fails to open as a directory, and the later path does not exist
    // at all; both must give an empty table. The temporary path behind c_str() lives until the
    // call returns, so findListFiles can use the pointer only during the call.
    findListFiles(table, (dir.path() / "A.DAT").c_str());
    EXPECT_EQ(table.nameCount, 0);
    EXPECT_FALSE(table.overLimit);
    findListFiles(table, (dir.path() / "missing").c_str());
    EXPECT_EQ(table.nameCount, 0);
}

}  // namespace
