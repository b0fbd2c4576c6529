// What the session sends to take a terminal over and to give it back, from the terminal's own
// description in the terminfo database.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "capability_sets.h"
#include "terminal/terminal_session.h"

namespace lexbrio {
namespace {

using testing::visible;

struct HandoverCase {
    const char* name;
    const char* term;
    std::string takeOver;
    std::string giveBack;  // on 25 rows, where the terminal did not answer the colour question
    // The question was asked: an answer's colour replaces the reset OSC 112 at the end.
    bool asksCursorColour = false;
};

void PrintTo(const HandoverCase& c, std::ostream* out) {
    *out << c.term;
}

const HandoverCase kHandoverCases[] = {
    // Cs and Cr from the description.
    {"Xterm256Colour", "xterm-256color",
     "\x1b[?1049h\x1b[22;0;0t\x1b[?1l\x1b>\x1b[4l\x1b[?7h\x1b]12;#aaaaaa\a",
     "\x1b[25;1H\x1b[?1049l\x1b[23;0;0t\r\x1b[?1l\x1b>\x1b(B\x1b[m\x1b[39;49m\x1b[?12l\x1b[?25h"
     "\x1b]112\a"},
    {"Tmux256Colour", "tmux-256color", "\x1b[?1049h\x1b[?1l\x1b>\x1b[4l\x1b]12;#aaaaaa\a",
     "\x1b[25;1H\x1b[?1049l\r\x1b[?1l\x1b>\x1b[m\x0f\x1b[39;49m\x1b[34h\x1b[?25h\x1b]112\a"},
    // Neither Cs nor a family known to have it: the cursor keeps its colour.
    {"Screen", "screen", "\x1b[?1049h\x1b[?1l\x1b>\x1b[4l",
     "\x1b[25;1H\x1b[?1049l\r\x1b[?1l\x1b>\x1b[m\x0f\x1b[39;49m\x1b[34h\x1b[?25h"},
    // No alternate screen: the cursor at the bottom left, the screen as it is. The Linux
    // console would print an OSC 12 as text.
    {"Linux", "linux", "\x1b[4l\x1b[?7h", "\x1b[25;1H\r\x1b[m\x0f\x1b[39;49m\x1b[?25h\x1b[?0c"},
    // Without the NUL bytes of its padding marks.
    {"Vt100", "vt100", "\x1b[?1l\x1b>\x1b[?7h", "\x1b[25;1H\r\x1b[?1l\x1b>\x1b[m\x0f"},
    // Its own OSC 12, after asking for the colour it replaces.
    {"XtermMono", "xterm-mono", "\x1b\x37\x1b[?47h\x1b[?1l\x1b>\x1b[4l\x1b]12;?\a\x1b]12;#aaaaaa\a",
     "\x1b[25;1H\x1b[2J\x1b[?47l\x1b\x38\r\x1b[?1l\x1b>\x1b[m\x1b]112\a", true},
    // rxvt's description lacks Cs and Cr; its own OSC 12 and OSC 112 do it.
    {"RxvtUnicode256Colour", "rxvt-unicode-256color",
     "\x1b[?1049h\x1b>\x1b[4l\x1b[?7h\x1b]12;?\a\x1b]12;#aaaaaa\a",
     "\x1b[25;1H\x1b[r\x1b[?1049l\r\x1b>\x1b[m\x1b(B\x1b[39;49m\x1b[?12l\x1b[?25h\x1b]112\a", true},
};

class Handover : public ::testing::TestWithParam<HandoverCase> {
  protected:
    void TearDown() override { unloadTerminalDescription(); }
};

TEST_P(Handover, SendsWhatTheTerminalsDescriptionHas) {
    const HandoverCase& c = GetParam();
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(nowhere, 0);
    const bool loaded = loadTerminalDescription(c.term, nowhere);
    close(nowhere);
    ASSERT_TRUE(loaded) << c.term << " is not in the terminal database";
    TerminalHandover handover;
    readHandover(c.term, handover);
    EXPECT_EQ(visible(takeOverBytes(handover)), visible(c.takeOver));
    EXPECT_EQ(visible(giveBackBytes(handover, 25)), visible(c.giveBack));
    // Given the terminal's answer, the colour goes back explicitly where it was asked for; the
    // others' bytes stay as they are.
    std::string answered = c.giveBack;
    if (c.asksCursorColour) {
        answered.replace(answered.rfind("\x1b]112\a"), 6, "\x1b]12;rgb:0000/0000/0000\a");
    }
    EXPECT_EQ(visible(giveBackBytes(handover, 25, "rgb:0000/0000/0000")), visible(answered));
}

INSTANTIATE_TEST_SUITE_P(Terminals, Handover, ::testing::ValuesIn(kHandoverCases),
                         [](const ::testing::TestParamInfo<HandoverCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST(TerminalDescription, AMissingTypeIsNotLoaded) {
    EXPECT_FALSE(loadTerminalDescription("lexbrio-no-such-terminal", STDOUT_FILENO));
}

}  // namespace
}  // namespace lexbrio
