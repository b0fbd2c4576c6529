// The built program in a real terminal with words in other scripts: typed in Create, saved,
// answered in a new run; Greek, Cyrillic and Japanese lists shown in Review at their columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/headless.h"
#include "support/word_lists.h"
#include "tmux_terminal.h"
#include "wordlist/list_file.h"

namespace lexbrio::e2e {
namespace {

using lexbrio::testing::ScratchDirectory;
using lexbrio::testing::Word;

// Waits until `text` stands at (col, row); `cells` is what it takes on the screen.
bool waitForAt(TmuxTerminal& terminal, const std::string& text, int col, int row, int cells) {
    // Reads the cells afresh each time waitUntil tries the condition and ignores the lines it
    // hands over. The match is exact, so `cells` must be the width of `text` on the screen, not
    // its length in bytes.
    return terminal.waitUntil(
        [&](const std::vector<std::string>&) { return terminal.textAt(col, row, cells) == text; });
}

// Four characters in four cells but seven bytes of UTF-8, so a position counted in bytes would
// land three columns off.
const std::string kTurtle = "\u017C\u00F3\u0142w";     // żółw
const std::string kTurtles = "\u017C\u00F3\u0142wie";  // żółwie
const std::string kTitle = "Zwierz\u0119ta";           // Zwierzęta

// Nothing but the directory links the two runs: the answers of the second can only be right if the
// first wrote every letter to the file unchanged.
TEST(ScriptsRoad, APolishWordTypedInCreateIsSavedAndAnsweredRightInANewRun) {
    ScratchDirectory directory;
    {
        // The inner block ends this terminal before the second one starts on the same directory.
        TmuxTerminal terminal(TmuxTerminal::lexbrio(directory.path().string()));
        ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
        terminal.type("4");
        ASSERT_TRUE(terminal.waitForText("English")) << terminal.dump();
        terminal.type("turtle");
        terminal.enter();
        terminal.type(kTurtle);
        terminal.enter();
        terminal.type(kTurtles);
        terminal.enter();
        // The plural is typed last, so once it shows, the foreign word on the same row can be read
        // without a wait of its own.
        ASSERT_TRUE(waitForAt(terminal, kTurtles, 55, 4, 6)) << terminal.dump();
        // One cell more than the four of the word: the space proves that nothing stands after it.
        EXPECT_EQ(terminal.textAt(28, 4, 5), kTurtle + " ") << terminal.dump();
        // Enter in an empty English field ends the entry of words.
        terminal.enter();
        ASSERT_TRUE(terminal.waitForText("You have entered 1 words.")) << terminal.dump();
        terminal.type(kTitle);
        terminal.enter();
        ASSERT_TRUE(terminal.waitForText("Filename to save (no extension):")) << terminal.dump();
        terminal.type(kTurtle);
        terminal.enter();
        ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
        terminal.type("6");
        ASSERT_EQ(terminal.waitForExit(), 0) << terminal.dump();
    }
    // The title comes first, then the count of words directly before the first English word, with
    // no separator: one word, turtle, gives "1turtle".
    EXPECT_EQ(directory.read(kTurtle + ".DAT"),
              kTitle + "\r\n1turtle\r\n" + kTurtle + "\r\n" + kTurtles + "\r\n");

    TmuxTerminal terminal(TmuxTerminal::lexbrio(directory.path().string()));
    ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
    terminal.type("2");
    ASSERT_TRUE(terminal.waitForText(kTurtle + ".DAT")) << terminal.dump();
    // The directory holds a single list, so Enter takes it without moving the choice.
    terminal.enter();
    // The "1." marks the field to be answered: first the foreign form at column 28, then the
    // plural at column 55.
    ASSERT_TRUE(waitForAt(terminal, "1.", 28, 4, 2)) << terminal.dump();
    EXPECT_TRUE(terminal.snapshot().contains(kTitle)) << terminal.dump();
    terminal.type(kTurtle);
    terminal.enter();
    ASSERT_TRUE(waitForAt(terminal, "1.", 55, 4, 2)) << terminal.dump();
    EXPECT_EQ(terminal.textAt(1, 1, 10), "Correct!  ") << terminal.dump();
    EXPECT_EQ(terminal.textAt(28, 4, 5), kTurtle + " ") << terminal.dump();
    terminal.type(kTurtles);
    terminal.enter();
    ASSERT_TRUE(terminal.waitForText("Hit a key to return to menu.")) << terminal.dump();
    // Both forms were answered, yet the score counts the word once: 1 out of 1.
    EXPECT_EQ(terminal.textAt(1, 1, 34), "You got 1 out of 1, which is 100%.") << terminal.dump();
    terminal.type(" ");
    ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
    terminal.type("6");
    EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
}

struct ScriptList {
    const char* name;
    std::vector<Word> words;
};

// The cells `text` takes on the screen.
int cellsOf(const std::string& text) {
    int cells = 0;
    // No increment here: decodeUtf8 moves `pos` past each character. Two wide characters such as
    // U+5C71 and U+3005 take six bytes and give 4 cells.
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t ch = 0;
        decodeUtf8(text, pos, ch);
        cells += cellWidth(ch);
    }
    return cells;
}

TEST(ScriptsRoad, GreekCyrillicAndJapaneseListsShowInReviewAtTheirColumns) {
    std::string ideographs;  // 13 wide characters: a form of 26 cells, the most a list holds
    for (int i = 0; i < 13; ++i) {
        ideographs += "\u8A9E";
    }
    const ScriptList lists[] = {
        {"GREEK.DAT",
         {{"house", "\u03C3\u03C0\u03AF\u03C4\u03B9", "\u03C3\u03C0\u03AF\u03C4\u03B9\u03B1"},
          {"man", "\u03AC\u03BD\u03B8\u03C1\u03C9\u03C0\u03BF\u03C2",
           "\u03AC\u03BD\u03B8\u03C1\u03C9\u03C0\u03BF\u03B9"}}},
        {"CYRILLIC.DAT",
         {{"house", "\u0434\u043E\u043C", "\u0434\u043E\u043C\u0430"},
          {"word", "\u0441\u043B\u043E\u0432\u043E", "\u0441\u043B\u043E\u0432\u0430"}}},
        {"JAPANESE.DAT",
         {{"mountain", "\u5C71", "\u5C71\u3005"},
          {"food", "\u305F\u3079\u3082\u306E", ideographs},
          {ideographs, ideographs, "x"}}},
    };
    for (const ScriptList& list : lists) {
        SCOPED_TRACE(list.name);
        // A new directory for each list, so the chooser offers that list alone and Enter picks it.
        ScratchDirectory directory;
        WordList words;
        for (const Word& word : list.words) {
            lexbrio::testing::addWord(words, word);
        }
        ASSERT_TRUE(writeListFile(words, (directory.path() / list.name).string()).saved);
        TmuxTerminal terminal(TmuxTerminal::lexbrio(directory.path().string()));
        ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
        terminal.type("1");
        ASSERT_TRUE(terminal.waitForText(list.name)) << terminal.dump();
        terminal.enter();
        const Word& last = list.words.back();
        // Words start on row 4, so two words end on row 5 and three on row 6.
        const int lastRow = 3 + static_cast<int>(list.words.size());
        // Waits for the bottom right form before the snapshot, so that the rows above are not
        // compared half drawn.
        ASSERT_TRUE(waitForAt(terminal, last.plural, 55, lastRow, cellsOf(last.plural)))
            << terminal.dump();
        const PaneSnapshot pane = terminal.snapshot();
        for (std::size_t i = 0; i < list.words.size(); ++i) {
            const Word& word = list.words[i];
            const int row = 4 + static_cast<int>(i);
            const int lefts[] = {1, 28, 55};
            const std::string texts[] = {word.english, word.foreign, word.plural};
            for (int column = 0; column < 3; ++column) {
                const int cells = cellsOf(texts[column]);
                EXPECT_EQ(pane.textAt(lefts[column], row, cells), texts[column]) << pane.dump();
                // The cell after a form must be blank, as a width counted wrongly would leave
                // something there: "house" at column 1 takes 5 cells, so column 6 is checked.
                // Forms that fill all 26 cells are left out, and so is a cell at column 80 or
                // beyond.
                if (lefts[column] + cells < 80 && cells < 26) {
                    EXPECT_EQ(pane.textAt(lefts[column] + cells, row, 1), " ") << pane.dump();
                }
            }
        }
        terminal.type(" ");
        ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
        terminal.type("6");
        EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
    }
}

}  // namespace
}  // namespace lexbrio::e2e
