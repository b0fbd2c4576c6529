// The built program imports decks in other scripts with their letters kept, and Review shows
// each form at its column in a real terminal, wide characters in two cells.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/unicode_text.h"
#include "support/headless.h"
#include "support/word_lists.h"
#include "tmux_terminal.h"

namespace lexbrio::e2e {
namespace {

using lexbrio::testing::ScratchDirectory;
using lexbrio::testing::Word;

struct ScriptDeck {
    const char* name;  // the list's name: NAME.DAT
    // Holds the forms as UTF-8, and an empty plural stands for a word without one.
    std::vector<Word> words;
};

// The deck's text as a spreadsheet saves it: tab-separated UTF-8, a word a line.
std::string deckText(const std::vector<Word>& words) {
    std::string text;
    for (const Word& word : words) {
        // An empty plural still gets its tab before it, so each line has three fields: Japan's
        // line ends in a tab and the newline.
        text += word.english + "\t" + word.foreign + "\t" + word.plural + "\n";
    }
    return text;
}

// `lexbrio import deck.tsv NAME` in `directory`; its exit status.
int importDeck(const ScratchDirectory& directory, const std::string& name) {
    // The cd happens in the shell that std::system starts, so the test's own directory stays as it
    // was. The name goes in unquoted and must be a plain shell word.
    const std::string command = "cd '" + directory.path().string() +
                                "' && '" LEXBRIO_BINARY "' import deck.tsv " + name +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code, so it is unpacked here; -1 marks a shell
    // that did not exit normally and cannot pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ImportScripts, GreekCyrillicAndJapaneseDecksImportAndShowInReviewAtTheirColumns) {
    const ScriptDeck decks[] = {
        {"GREEK",
         {{"house", "\u03C3\u03C0\u03AF\u03C4\u03B9", "\u03C3\u03C0\u03AF\u03C4\u03B9\u03B1"},
          {"man", "\u03AC\u03BD\u03B8\u03C1\u03C9\u03C0\u03BF\u03C2",
           "\u03AC\u03BD\u03B8\u03C1\u03C9\u03C0\u03BF\u03B9"}}},
        {"CYRILLIC",
         {{"house", "\u0434\u043E\u043C", "\u0434\u043E\u043C\u0430"},
          {"cat", "\u043A\u043E\u0448\u043A\u0430", "\u043A\u043E\u0448\u043A\u0438"}}},
        {"JAPANESE",
         {{"mountain", "\u5C71", "\u5C71\u3005"},
          {"food", "\u305F\u3079\u3082\u306E", "\u98DF\u3079\u7269"},
          {"Japan", "\u65E5\u672C", ""}}},
    };
    for (const ScriptDeck& deck : decks) {
        SCOPED_TRACE(deck.name);
        // A new directory for each deck keeps the lists of earlier passes out of the import and
        // the chooser.
        ScratchDirectory directory;
        directory.write("deck.tsv", deckText(deck.words));
        // A failed ASSERT leaves the whole test, so the decks after this one are not tried.
        ASSERT_EQ(importDeck(directory, deck.name), 0);

        TmuxTerminal terminal(TmuxTerminal::lexbrio(directory.path().string()));
        ASSERT_TRUE(reachMenu(terminal)) << terminal.dump();
        terminal.type("1");
        ASSERT_TRUE(terminal.waitForText(std::string(deck.name) + ".DAT")) << terminal.dump();
        terminal.enter();
        const Word& last = deck.words.back();
        // Word i stands on row 4 + i, so the last is on row 3 + size: row 5 for two words, row 6
        // for three.
        const int lastRow = 3 + static_cast<int>(deck.words.size());
        // The snapshot below is taken once, without retrying, so the last word must be on the
        // screen first.
        ASSERT_TRUE(terminal.waitUntil([&](const std::vector<std::string>&) {
            return terminal.textAt(28, lastRow, cellsOf(last.foreign)) == last.foreign;
        })) << terminal.dump();
        const PaneSnapshot pane = terminal.snapshot();
        for (std::size_t i = 0; i < deck.words.size(); ++i) {
            const Word& word = deck.words[i];
            const int row = 4 + static_cast<int>(i);
            const int lefts[] = {1, 28, 55};
            const std::string texts[] = {word.english, word.foreign, word.plural};
            for (int column = 0; column < 3; ++column) {
                const int cells = cellsOf(texts[column]);
                // One cell past the form is read too and must be blank, which catches leftover
                // text or a miscounted width: U+5C71 fills two cells, so three are read from
                // column 28. An empty plural checks that the one cell at 55 is blank.
                EXPECT_EQ(pane.textAt(lefts[column], row, cells + 1), texts[column] + " ")
                    << pane.dump();
            }
        }
        // The key takes Review back to the menu, which must be showing before 6 ends the program.
        terminal.type(" ");
        ASSERT_TRUE(terminal.waitForText("Lexbrio Menu")) << terminal.dump();
        terminal.type("6");
        EXPECT_EQ(terminal.waitForExit(), 0) << terminal.dump();
    }
}

}  // namespace
}  // namespace lexbrio::e2e
