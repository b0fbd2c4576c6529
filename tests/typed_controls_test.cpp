// A word typed with control keys in it (Tab, Esc, Ctrl+G) is saved, loaded and answered right:
// fields and lines store the same bytes, and refuse the same ones.
#include <gtest/gtest.h>

#include <string>

#include "activities/create_list.h"
#include "activities/load_list.h"
#include "activities/test_words.h"
#include "support/files.h"
#include "support/headless.h"
#include "support/word_lists.h"

using namespace lexbrio;
using namespace lexbrio::testing;

TEST(TypedControls, AWordWithTabEscAndCtrlGIsSavedLoadedAndAnsweredRight) {
    ScratchDirectory dir;
    const std::string english = "to\tgo";
    const std::string foreign =
        "a\tb\x1b"
        "c\a";
    const std::string plural = "\x1b\a";

    // Create: the three fields, an empty English field to end, the title, the file name.
    // The glyph of a line feed in the title rings and is left out.
    WordList made = makeList("None");
    KeyScript create;
    create.line(english).line(foreign).line(plural).enter();
    create.text("Tab\there").glyph(kLineFeed).enter().line("CONTROLS");
    attachHeadless(create);
    ASSERT_EQ(createList(made), 0);
    EXPECT_EQ(dir.read("CONTROLS.DAT"),
              "Tab\there\r\n1" + english + "\r\n" + foreign + "\r\n" + plural + "\r\n");

    // Load it into a list of its own, from the chooser, without Review.
    WordList loaded;
    loaded.loadNesting = 1;
    attachHeadless(KeyScript{}.enter());
    ASSERT_EQ(loadList(loaded), 0);
    ASSERT_EQ(loaded.wordCount, 1);
    EXPECT_EQ(std::string(loaded.title), "Tab\there");
    loaded.loadNesting = 0;

    // Test: typed as in Create, both answers are right; a glyph of 13 typed into the first
    // answer rings and is not part of it.
    KeyScript answers;
    answers.text("a\tb")
        .glyph(kCarriageReturn)
        .text(
            "\x1b"
            "c\a")
        .enter()
        .line(plural)
        .key(' ');
    attachHeadless(answers);
    ASSERT_EQ(testWords(loaded), 0);
    EXPECT_EQ(rowAt(1), "You got 1 out of 1, which is 100%.") << dump();
    EXPECT_TRUE(headless().script.keys.empty());
}
