/*
 * Plays scripted keystrokes into createList on a headless screen and checks what comes out: the
 * cells and colours on the screen, the WordList in memory, and the bytes of the saved .DAT file.
 * Most tests build their script with typeWords, add the keys for the end of entry, the title and
 * the file name, and hand it to runCreate, whose result tells a finished run from one cut off
 * because the keys ran out. Cutting a run off on purpose is how a half-typed prompt is looked at.
 * The screen and the unread keys are shared state behind rowAt, colourAt, screen and headless, so
 * they are examined after the run they belong to. Tests that save make a ScratchDirectory first,
 * as the names typed are relative paths.
 */
#include "activities/create_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console/colours.h"
#include "support/assertions.h"
#include "support/files.h"
#include "support/headless.h"
#include "support/word_lists.h"
#include "wordlist/list_file.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

// The longest English or foreign text. Its column on screen is 27 wide, so even a full text leaves
// two blanks before the next column.
constexpr int kWordField = 25;
// The longest plural. It equals the width of the last column, so a full plural reaches column 80
// and leaves no blank behind it.
constexpr int kPluralField = 26;
const std::string kPrompt = "Filename to save (no extension): ";
// The prompt as rowAt shows it when nothing is typed behind it: without its trailing blank.
const std::string kBarePrompt = "Filename to save (no extension):";

// A field as typed: its text, and Enter unless the text fills the field.
void typeField(KeyScript& keys, const std::string& text, int limit) {
    // The text goes in as code page 437 codes, one byte for a character, so size() below counts
    // characters. UTF-8 text needs characters() instead.
    keys.text(text);
    // A full field ends by itself, so an Enter after it would land in the next field and leave
    // that one empty. "dog" (3 of 25) gets an Enter; 25 times 'E' gets none. An empty plural is a
    // lone Enter.
    if (static_cast<int>(text.size()) < limit) {
        keys.enter();
    }
}

// The script stops at the prompt for the next English text. A caller who wants to go on to the
// title adds an Enter there; one who wants the run cut off at that prompt adds nothing.
KeyScript typeWords(const std::vector<Word>& words, KeyScript keys = {}) {
    for (const Word& word : words) {
        typeField(keys, word.english, kWordField);
        typeField(keys, word.foreign, kWordField);
        typeField(keys, word.plural, kPluralField);
    }
    return keys;
}

// Runs Create on the headless screen; false when the keys ran out before it returned.
bool runCreate(WordList& list, const KeyScript& keys) {
    // What is left of the script after the run is read from headless().script, not from `keys`,
    // which is const here.
    attachHeadless(keys);
    try {
        // EXPECT and not ASSERT, because a fatal gtest assertion can't stand in a function that
        // returns a value.
        EXPECT_EQ(createList(list), 0);
        return true;
    } catch (const InputEnded&) {
        // InputEnded leaves createList in the middle of a prompt, and the screen and list stay as
        // they were at that moment for the test to examine. Another exception is not caught and
        // fails the test.
        return false;
    }
}

// The three texts of a word on screen row `row`, each at its column's left edge in its colour,
// and nothing else on the row.
void expectWordOnRow(int row, const Word& word) {
    SCOPED_TRACE("screen row " + std::to_string(row));
    // Together with the widths these cover the whole row of 80 cells: 1 to 27, 28 to 54 and 55 to
    // 80.
    const int lefts[] = {1, 28, 55};
    const int widths[] = {27, 27, 26};
    const int colours[] = {kGreen, kLightBlue, kMagenta};
    const std::string texts[] = {word.english, word.foreign, word.plural};
    for (int column = 0; column < kFormCount; ++column) {
        std::string expected = texts[column];
        // Padding to the column's width makes the comparison cover the blanks too, so leftovers of
        // a prompt such as "1." are found. resize would cut a text longer than its column, so
        // texts must keep to the field limits.
        expected.resize(static_cast<std::size_t>(widths[column]), ' ');
        EXPECT_EQ(textAt(lefts[column], row, widths[column]), expected) << dump();
        // The colour is compared under the text alone, not under the padding. The length is in
        // bytes, so this helper suits texts of one byte a character; other scripts are compared
        // with utf8Text.
        EXPECT_TRUE(
            colourAt(lefts[column], row, static_cast<int>(texts[column].size()), colours[column]));
    }
}

}  // namespace

TEST(CreateList, TypesAListAndSavesItAsAListFile) {
    ScratchDirectory dir;
    WordList list = makeList("None");
    // A value set by hand, so that the check further down can tell that Create leaves loadNesting
    // as it was.
    list.loadNesting = 4;
    KeyScript keys = typeWords(kAnimalWords);
    // The Enter answers the third English prompt and so ends the entry of words; the title and the
    // file name follow in that order.
    keys.enter().line("Animals").line("ANIMALS");
    ASSERT_TRUE(runCreate(list, keys));

    // The whole file is compared byte by byte, line ends included.
    EXPECT_EQ(dir.read("ANIMALS.DAT"), fileBytes(listFixture("ANIMALS.DAT")));
    EXPECT_EQ(list.wordCount, 2);
    EXPECT_STREQ(list.title, "Animals");
    EXPECT_STREQ(list.entries[1].foreign, "mouton");
    EXPECT_STREQ(list.entries[1].plural, "");
    EXPECT_EQ(list.loadNesting, 4);
    // No key is left over, and none was missing: after a successful save Create returns without
    // waiting for a key.
    EXPECT_TRUE(headless().script.keys.empty());

    EXPECT_EQ(rowAt(1), "You have entered 2 words.");
    // 25 is the length of the whole message.
    EXPECT_TRUE(colourAt(1, 1, 25, kLightBlue));
    EXPECT_EQ(rowAt(2), "");
    EXPECT_EQ(rowAt(3), "Enter a title for this list, or enter if you don't want one.");
    EXPECT_TRUE(colourAt(1, 3, 60, kLightBlue));
    EXPECT_EQ(rowAt(4), "Animals");
    EXPECT_EQ(rowAt(5), "");
    EXPECT_EQ(rowAt(6), "");
    EXPECT_EQ(rowAt(7), kPrompt + "ANIMALS");
    // 33 is the length of the prompt with its trailing blank; the name typed behind it is not part
    // of this check.
    EXPECT_TRUE(colourAt(1, 7, 33, kLightCyan));
    EXPECT_EQ(rowAt(8), "");
}

TEST(CreateList, PromptsAndRewritesEachRowInTheColumns) {
    WordList list = makeList("Old title");
    KeyScript keys = typeWords({{"dog", "chien", "chiens"}});
    // No Enter follows, so the keys run out inside the second English field, with its prompt still
    // on the screen.
    keys.text("sh");
    ASSERT_FALSE(runCreate(list, keys));

    // The header carries the title of the list being replaced.
    EXPECT_EQ(rowAt(1), std::string(35, ' ') + "Old title");
    EXPECT_EQ(rowAt(3).substr(0, 7), "English");
    expectWordOnRow(4, {"dog", "chien", "chiens"});
    // The next prompt, with the field being typed behind it.
    EXPECT_EQ(rowAt(5), "2.sh");
    // Four cells: the prompt "2." and the two letters typed, all in the colour of the English
    // column.
    EXPECT_TRUE(colourAt(1, 5, 4, kGreen));
    // Columns count from 1, so after four characters the cursor stands on 5.
    EXPECT_EQ(screen().cursorColumn, 5);
    EXPECT_EQ(screen().cursorRow, 5);
    EXPECT_EQ(list.wordCount, 1);

    // While the foreign text is typed, the English one already stands alone at column 1.
    list = makeList("Old title");
    ASSERT_FALSE(runCreate(list, KeyScript().line("dog").text("ch")));
    // All 27 cells of the column are compared, which shows that the prompt "1." has been wiped and
    // the word moved left to its place.
    EXPECT_EQ(textAt(1, 4, 27), "dog" + std::string(24, ' '));
    EXPECT_EQ(textAt(28, 4, 3), "ch ");
    EXPECT_TRUE(colourAt(28, 4, 2, kLightBlue));
    // The foreign column starts at 28, and two letters have been typed.
    EXPECT_EQ(screen().cursorColumn, 30);
}

// Words start on row 4, below the headings, and the screen ends at row 25. 21 words fill rows 4 to
// 24 with the prompt on row 25; from the 22nd on, each finished word pushes the columns up by one.
// After 23 words two are gone.
TEST(CreateList, ScrollsTheColumnsFromTheLastRowOn) {
    WordList list = makeList("None");
    const std::vector<Word> words = numberedWords(23);
    ASSERT_FALSE(runCreate(list, typeWords(words)));
    // Entry j stands on row j + 2 once 23 entries are done; the first two have scrolled away.
    for (int j = 2; j < 23; ++j) {
        expectWordOnRow(j + 2, words[j]);
    }
    EXPECT_EQ(rowAt(25), "24.");
    // The headings stay on row 3 while the words below them scroll.
    EXPECT_EQ(rowAt(3).substr(0, 7), "English");
}

TEST(CreateList, FieldsThatFillTheirRowKeepTheColumnsInLine) {
    // Full fields are the hard case for the cursor. "1." and 25 letters take 27 cells, just the
    // first column, but "10." and 25 letters take 28, one into the next. The plural ends in column
    // 80, where a further step would leave the row.
    const Word full{std::string(25, 'E'), std::string(25, 'F'), std::string(26, 'P')};
    struct Case {
        const char* name;
        std::vector<int> fullEntries;  // entries whose texts fill their fields
        int entries;                   // entries typed before the keys run out at the next prompt
    };
    // fullEntries count from 0: entry 9 is the tenth word, the first with a prompt of three
    // characters. Each list has ordinary words after or before the full ones, so a row that slips
    // shows up in its neighbours.
    const std::vector<Case> cases = {
        {"first row, prompt of two characters", {0}, 2},
        {"middle row, prompt of three characters", {9}, 11},
        {"two rows running", {4, 5}, 7},
        {"row 22, where the new lines start to scroll", {21}, 23},
        {"last row, after the columns scrolled", {22}, 23},
        {"last row, several times running", {23, 24, 25}, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Word> words = numberedWords(c.entries);
        for (const int entry : c.fullEntries) {
            words[static_cast<std::size_t>(entry)] = full;
        }
        WordList list = makeList("None");
        ASSERT_FALSE(runCreate(list, typeWords(words)));
        // Fatal, because the rows worked out below hold only if the list has this many words. One
        // Enter too many or too few in the script would shift all that follows.
        ASSERT_EQ(list.wordCount, c.entries);

        // 21 words fit above the prompt. With 27 entries 6 have scrolled off, so entry 6 stands on
        // row 4 and the prompt on 27 + 4 - 6 = 25. With 11 entries nothing scrolls and the prompt
        // is on row 15.
        const int scrolled = c.entries > 21 ? c.entries - 21 : 0;
        for (int j = scrolled; j < c.entries; ++j) {
            expectWordOnRow(j + 4 - scrolled, words[static_cast<std::size_t>(j)]);
        }
        const int promptRow = c.entries + 4 - scrolled;
        EXPECT_EQ(rowAt(promptRow), std::to_string(c.entries + 1) + ".") << dump();
        // Blank rows below the prompt show that a full field has not pushed out an extra line.
        // With the prompt on row 25 there is nothing left to compare.
        for (int row = promptRow + 1; row <= 25; ++row) {
            EXPECT_EQ(rowAt(row), "") << "row " << row << dump();
        }
    }
}

TEST(CreateList, AnEmptyForeignFieldDropsTheEntry) {
    ScratchDirectory dir;
    WordList list = makeList("None");
    KeyScript keys = typeWords({kAnimalWords[0]});
    // The Enter after "cat" leaves its foreign field empty. That drops "cat" and also ends the
    // entry of words, so the next line typed is already the title.
    keys.line("cat").enter().line("Pets").line("PETS");
    ASSERT_TRUE(runCreate(list, keys));
    EXPECT_EQ(list.wordCount, 1);
    EXPECT_EQ(rowAt(1), "You have entered 1 words.");
    // The count stands directly before the first English text with no line break between them,
    // hence "1dog".
    EXPECT_EQ(dir.read("PETS.DAT"), "Pets\r\n1dog\r\nchien\r\nchiens\r\n");
}

// The list in memory, its words and title, stays until the first word of the new list is
// finished: a stray Enter in Create loses nothing.
TEST(CreateList, KeepsTheListItHadUntilAWordIsTyped) {
    // The "x" in the first two scripts is a probe: Create must return before reading it. The third
    // script stops inside the plural, when the English and foreign texts are done but the word is
    // not yet finished.
    const struct {
        const char* what;
        KeyScript keys;
        bool returns;
    } cases[] = {
        {"Enter on the first English field", KeyScript().enter().text("x"), true},
        {"Enter on the first Foreign field", KeyScript().line("dog").enter().text("x"), true},
        {"input ending at the first plural", KeyScript().line("dog").line("chien").text("ch"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        const WordList before = filledWordList();
        WordList list = before;
        EXPECT_EQ(runCreate(list, c.keys), c.returns);
        EXPECT_TRUE(sameWordList(list, before));
        // With no word entered there is no question for a title or file name, and nothing is
        // written.
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
        // A run cut off by InputEnded has used up its keys, so the probe counts only where Create
        // returned.
        if (c.returns) {
            EXPECT_EQ(headless().script.keys.size(), 1u) << "nothing read after the empty field";
        }
    }
}

// Once the first word is finished it is the word list, under the old title until a new one
// is given.
TEST(CreateList, TheFirstFinishedWordReplacesTheList) {
    WordList list = filledWordList();
    // "sh" begins a second word, so the run stops after one finished word and before the title is
    // asked for.
    ASSERT_FALSE(runCreate(list, typeWords({kAnimalWords[0]}).text("sh")));
    EXPECT_EQ(list.wordCount, 1);
    EXPECT_STREQ(list.entries[0].english, "dog");
    EXPECT_STREQ(list.entries[0].plural, "chiens");
    EXPECT_STREQ(list.title, "Before");
}

TEST(CreateList, FiftyWordsEndTheEntryByThemselves) {
    ScratchDirectory dir;
    WordList list = makeList("None");
    const std::vector<Word> words = numberedWords(kMaxWords);
    KeyScript keys = typeWords(words);
    // No Enter stands between the last word and the title. If Create asked for a 51st word,
    // "Fifty" would be taken as its English text.
    keys.line("Fifty").line("FIFTY");
    ASSERT_TRUE(runCreate(list, keys));
    EXPECT_EQ(list.wordCount, 50);
    EXPECT_STREQ(list.title, "Fifty");
    EXPECT_EQ(rowAt(1), "You have entered 50 words.");

    // The file is read back into a list that already holds other words, so anything the reading
    // failed to replace would show in the comparison.
    WordList read = filledWordList();
    ASSERT_TRUE(readListFile(read, "FIFTY.DAT").whole());
    EXPECT_TRUE(sameWordList(read, [&] {
        WordList expected = list;
        // loadNesting is taken from the list just read, which leaves it out of the comparison; the
        // words and the title still have to agree.
        expected.loadNesting = read.loadNesting;
        return expected;
    }()));
}

// Keys come as code page 437 codes; the list holds their characters, and its file is code page
// 437 again, byte for byte.
TEST(CreateList, StoresTypedLettersAsTheirCharacters) {
    ScratchDirectory dir;
    WordList list = makeList("None");
    // In code page 437 \x82 is é and \x94 is ö.
    KeyScript keys = typeWords({{"coffee", "caf\x82", "\x94l"}});
    keys.enter().line("Caf\x82").line("LIST");
    ASSERT_TRUE(runCreate(list, keys));
    EXPECT_STREQ(list.title, "Caf\u00E9");
    EXPECT_EQ(wordsOf(list), (std::vector<Word>{{"coffee", "caf\u00E9", "\u00F6l"}}));
    EXPECT_EQ(dir.read("LIST.DAT"), "Caf\x82\r\n1coffee\r\ncaf\x82\r\n\x94l\r\n");
}

TEST(CreateList, TakesTheTitleAsTyped) {
    struct Case {
        const char* name;
        std::string typed;
        std::string title;
    };
    // An empty title becomes "Vocab List", but spaces count as a title and are not trimmed. The
    // 81st character differs from the others on purpose: if the title ended by itself at 80, as
    // the word fields do when full, the "u" would begin the file name and LIST.DAT would not be
    // there.
    const std::vector<Case> cases = {
        {"empty line", "", "Vocab List"},
        {"only spaces", "   ", "   "},
        {"80 characters", std::string(80, 't'), std::string(80, 't')},
        {"81 characters", std::string(80, 't') + "u", std::string(80, 't')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        WordList list = makeList("None");
        KeyScript keys = typeWords({kAnimalWords[0]});
        keys.enter().line(c.typed).line("LIST");
        ASSERT_TRUE(runCreate(list, keys));
        EXPECT_EQ(std::string(list.title), c.title);
        EXPECT_EQ(dir.read("LIST.DAT"), c.title + "\r\n1dog\r\nchien\r\nchiens\r\n");
    }
}

TEST(CreateList, OpensTheTypedNameAsAUtf8PathWithDat) {
    struct Case {
        const char* name;
        std::string typed;  // code page 437
        std::string path;   // UTF-8
    };
    // The name is converted from code page 437 to UTF-8, so \x82 becomes the two bytes \xc3\xa9.
    // The extension is added whatever the name ends in, which turns LIST.DAT into LIST.DAT.DAT.
    const std::vector<Case> cases = {
        {"code page 437 letters", "caf\x82 \x94l", "caf\xc3\xa9 \xc3\xb6l.DAT"},
        {"the house glyph of byte 127", "h\x7Fuse", "h\xe2\x8c\x82use.DAT"},
        {"a name that ends in .DAT", "LIST.DAT", "LIST.DAT.DAT"},
        {"a directory part", "lists/ANIMALS", "lists/ANIMALS.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        // The path is relative and ends up inside the scratch directory, so `dir` has to exist
        // before this line.
        std::filesystem::create_directory("lists");
        WordList list = makeList("None");
        KeyScript keys = typeWords(kAnimalWords);
        keys.enter().line("Animals").line(c.typed);
        ASSERT_TRUE(runCreate(list, keys));
        EXPECT_EQ(dir.read(c.path), fileBytes(listFixture("ANIMALS.DAT")));
    }
}

// A name holding Tab or Esc helps nobody: every control byte, typed as the key or as its glyph,
// rings at the file-name prompt and is left out, where the title would store it.
TEST(CreateList, TheFileNameRingsForControlBytes) {
    ScratchDirectory dir;
    WordList list = makeList("None");
    KeyScript keys = typeWords(kAnimalWords);
    // Backspace goes in as a glyph, not as the key: the Y surviving in the name shows that it was
    // refused as a character and erased nothing.
    keys.enter().line("Animals").text("MY").key(kTab).escape().key(kBell).glyph(kBackspace);
    keys.glyph(1).line("LIST");
    ASSERT_TRUE(runCreate(list, keys));

    EXPECT_EQ(dir.read("MYLIST.DAT"), fileBytes(listFixture("ANIMALS.DAT")));
    // One ring each for Tab, Esc, the bell key, the backspace glyph and the glyph of code 1.
    EXPECT_EQ(screen().bellCount, 5);
    EXPECT_EQ(rowAt(7), kPrompt + "MYLIST");
}

// A message longer than a row breaks between words, and the prompt follows below it.
TEST(CreateList, AFailedSaveMessageLongerThanARowBreaksBetweenWords) {
    ScratchDirectory dir;
    // 58 characters. Behind the prompt's 33 they reach 91 and wrap onto a second row. In the
    // message, "Could not save " (15), the name and ".DAT:" (5) make 78, so the reason no longer
    // fits on that row and moves to the next.
    const std::string name = "nowhere/" + std::string(50, 'n');
    WordList list = makeList("None");
    KeyScript keys = typeWords(kAnimalWords);
    keys.enter().line("Animals").line(name).line("LIST");
    ASSERT_TRUE(runCreate(list, keys));

    // The typed name runs on from row 7 to row 8; the message starts on row 9.
    EXPECT_EQ(rowAt(9), "Could not save " + name + ".DAT:") << dump();
    EXPECT_EQ(rowAt(10), std::strerror(ENOENT));
    EXPECT_TRUE(colourAt(1, 10, static_cast<int>(std::strlen(std::strerror(ENOENT))), kRed));
    EXPECT_EQ(rowAt(12), kPrompt + "LIST");
    EXPECT_EQ(dir.read("LIST.DAT"), fileBytes(listFixture("ANIMALS.DAT")));
}

TEST(CreateList, AFailedSaveShowsWhyAndAsksAgain) {
    struct Case {
        const char* name;
        std::string first;
        std::string message;
        std::string readOnlyFile;  // made with mode 0444 first, when not empty
        std::string directory;     // made first, when not empty; nothing is saved in it
    };
    // Also the answer to a name ending in "/": with the extension added, "sub/" would become
    // "sub/.DAT", whose last part starts with a dot.
    const std::string hiding =
        "A name starting with \".\" would hide the list from Load and Remove.";
    const std::vector<Case> cases = {
        {"a directory that does not exist", "nowhere/LIST",
         std::string("Could not save nowhere/LIST.DAT: ") + std::strerror(ENOENT), "", ""},
        {"an empty line", "", "A file name is needed.", "", ""},
        {"a read-only list file", "KEPT", "Could not save KEPT.DAT: it is read-only", "KEPT.DAT",
         ""},
        {"the name .", ".", hiding, "", ""},
        {"a name starting with .", ".lists", hiding, "", ""},
        {"a directory name ending in /", "sub/", hiding, "", "sub"},
        {"a last part starting with .", "sub/.LIST", hiding, "", "sub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        // The names the directory must hold at the end: the list saved at the second try and
        // whatever the case sets up. A leftover from the failed try would be one name too many.
        std::vector<std::string> files = {"LIST.DAT"};
        const std::string old = "Old list\r\n1cat\r\nchat\r\nchats\r\n";
        if (!c.readOnlyFile.empty()) {
            // Written first and made read-only afterwards, since the mode would stand in the way
            // of writing it.
            dir.write(c.readOnlyFile, old);
            std::filesystem::permissions(c.readOnlyFile, std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
            files.push_back(c.readOnlyFile);
        }
        if (!c.directory.empty()) {
            std::filesystem::create_directory(c.directory);
            files.push_back(c.directory);
        }
        WordList list = makeList("None");
        KeyScript keys = typeWords(kAnimalWords);
        keys.enter().line("Animals").line(c.first).line("LIST");
        ASSERT_TRUE(runCreate(list, keys));

        // rowAt drops trailing blanks, so a prompt with nothing typed behind it has to be compared
        // without its own.
        EXPECT_EQ(rowAt(7), c.first.empty() ? kBarePrompt : kPrompt + c.first);
        EXPECT_EQ(rowAt(8), c.message);
        EXPECT_TRUE(colourAt(1, 8, static_cast<int>(c.message.size()), kRed));
        EXPECT_EQ(rowAt(9), "");
        EXPECT_EQ(rowAt(10), kPrompt + "LIST");
        EXPECT_TRUE(colourAt(1, 10, 33, kLightCyan));
        EXPECT_EQ(rowAt(11), "");

        std::vector<std::string> names = namesIn(dir.path());
        // A directory is listed in no particular order, so both sides are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(names, files);
        EXPECT_EQ(dir.read("LIST.DAT"), fileBytes(listFixture("ANIMALS.DAT")));
        if (!c.readOnlyFile.empty()) {
            EXPECT_EQ(dir.read(c.readOnlyFile), old);
        }
        if (!c.directory.empty()) {
            EXPECT_TRUE(std::filesystem::is_empty(c.directory));
        }
        // The second prompt comes straight after the message; no key is asked for in between.
        EXPECT_TRUE(headless().script.keys.empty());
    }
}

TEST(CreateList, AFailedReplacementLeavesTheOldFileAndTheListStaysInMemory) {
    ScratchDirectory dir;
    const std::string old = "Old list\r\n1cat\r\nchat\r\nchats\r\n";
    dir.write("LIST.DAT", old);
    WordList list = makeList("None");
    KeyScript keys = typeWords(kAnimalWords);
    // After a failed save an empty line gives up, whereas at the first prompt it only brings "A
    // file name is needed." Page Down then answers the wait for a key.
    keys.enter().line("Animals").line("LIST").enter().extended(scan::kPageDown);
    bool returned = false;
    {
        // Ten bytes are too few for the list, whose title line alone takes 9, so the write fails
        // with EFBIG. The inner block lifts the limit before the checks run, and `returned` is
        // declared outside it to carry the result out.
        const FileSizeLimit limit(10);
        returned = runCreate(list, keys);
    }
    ASSERT_TRUE(returned);

    EXPECT_EQ(dir.read("LIST.DAT"), old);
    // No partly written file is left beside the old one.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"LIST.DAT"});
    EXPECT_EQ(list.wordCount, 2);
    EXPECT_STREQ(list.title, "Animals");

    const std::string message = std::string("Could not save LIST.DAT: ") + std::strerror(EFBIG);
    EXPECT_EQ(rowAt(8), message);
    EXPECT_TRUE(colourAt(1, 8, static_cast<int>(message.size()), kRed));
    EXPECT_EQ(rowAt(10), kBarePrompt);
    EXPECT_EQ(rowAt(11), "The list was not saved; it stays in memory.");
    EXPECT_TRUE(colourAt(1, 11, 43, kRed));
    EXPECT_EQ(rowAt(12), "Hit a key to return to menu.");
    EXPECT_TRUE(colourAt(1, 12, 28, kLightCyan));
    // The key wait took the last key, both of its codes.
    EXPECT_TRUE(headless().script.keys.empty());
    // An extended key is two codes. If the wait took just the first, the second would still be
    // here to be read as the next key.
    EXPECT_THROW(readKey(), InputEnded);
}

// Words, a title and a file name in other scripts: typed as their characters, shown at their
// columns, saved as a UTF-8 list under a UTF-8 name.
TEST(CreateList, TypesWordsTitleAndNameInOtherScripts) {
    ScratchDirectory dir;
    WordList list = makeList("None");
    KeyScript keys;
    // characters() types letters outside code page 437, such as ł, which text() and line() can't
    // carry as single codes.
    keys.line("turtle").characters("\u017C\u00F3\u0142w").enter();
    keys.characters("\u017C\u00F3\u0142wie").enter();
    keys.line("house").characters("\u0434\u043E\u043C").enter();  // дом
    keys.characters("\u5BB6").enter();                            // 家
    keys.enter().characters("S\u0142owa").enter().characters("\u017C\u00F3\u0142w").enter();
    // This test attaches its keys itself instead of going through runCreate, so an early end of
    // the input has to be caught here as a failure.
    attachWatched(keys);
    ASSERT_NO_THROW(createList(list));

    EXPECT_STREQ(list.entries[0].foreign, "\u017C\u00F3\u0142w");
    EXPECT_STREQ(list.entries[1].plural, "\u5BB6");
    EXPECT_STREQ(list.title, "S\u0142owa");
    const std::string saved = dir.read("\u017C\u00F3\u0142w.DAT");
    // Nine bytes: the title takes 6, as ł is two bytes in UTF-8, then come the line end and the
    // count 2. Nothing stands before the title.
    EXPECT_EQ(saved.substr(0, 9), "S\u0142owa\r\n2") << "a UTF-8 list under its UTF-8 name";
    EXPECT_NE(saved.find("\u017C\u00F3\u0142wie\r\n"), std::string::npos);
}

TEST(CreateList, AWordInOtherScriptsStandsAtItsColumnsAsTyped) {
    WordList list = makeList("None");
    KeyScript keys;
    // The script ends at the prompt for the second word, so row 4 already has its final form.
    keys.line("house").characters("\u0434\u043E\u043C").enter().characters("\u5BB6\u5BB6").enter();
    ASSERT_FALSE(runCreate(list, keys));
    EXPECT_EQ(screen().utf8Text(1, 4, 27), "house" + std::string(22, ' ')) << dump();
    EXPECT_EQ(screen().utf8Text(28, 4, 4), "\u0434\u043E\u043C ");
    // Each 家 is two cells wide, so the pair takes 55 to 58 and the fifth cell is the blank behind
    // it. The colour check below counts four cells for the same reason.
    EXPECT_EQ(screen().utf8Text(55, 4, 5), "\u5BB6\u5BB6 ");
    EXPECT_TRUE(colourAt(55, 4, 4, kMagenta));
}
