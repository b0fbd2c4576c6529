// The capabilities read from a loaded description in place are those the terminal library
// gives by name (tigetstr, tigetnum, tigetflag), extended ones such as Cs and Cr included, for
// descriptions of every kind: old and new, with and without colours, extended capabilities or
// a cursor colour of their own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <vector>

#include "capability_sets.h"
#include "terminal/terminal_capabilities.h"

namespace lexbrio {
namespace {

using testing::visible;

const char* const kTerms[] = {
    "xterm-256color",        "xterm-direct", "xterm-mono", "tmux-256color", "screen",
    "rxvt-unicode-256color", "linux",        "vt100",      "putty",         "kitty",
    "st-256color",           "alacritty",
};

class Description : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(nowhere, 0);
        const bool loaded = loadTerminalDescription(GetParam(), nowhere);
        close(nowhere);
        if (!loaded) {
            GTEST_SKIP() << GetParam() << " is not in the terminal database";
        }
    }
    void TearDown() override { unloadTerminalDescription(); }
};

TEST_P(Description, ReadInPlaceIsWhatTheLibraryGivesByName) {
    TerminalCapabilities caps;
    readCapabilities(caps);
    const std::pair<const std::string&, const char*> strings[] = {
        {caps.cursorAddress, "cup"},  {caps.cursorRight, "cuf"},  {caps.carriageReturn, "cr"},
        {caps.foreground, "setaf"},   {caps.background, "setab"}, {caps.attributesOff, "sgr0"},
        {caps.bold, "bold"},          {caps.reverse, "rev"},      {caps.cursorInvisible, "civis"},
        {caps.cursorNormal, "cnorm"}, {caps.ringBell, "bel"},     {caps.clearScreen, "clear"},
        {caps.clearToEol, "el"},      {caps.eraseChars, "ech"},
    };
    for (const auto& [value, name] : strings) {
        EXPECT_EQ(visible(value), visible(stringCapability(name))) << name;
    }
    EXPECT_EQ(caps.backColourErase, flagCapability("bce"));
    EXPECT_EQ(caps.autoMargins, flagCapability("am"));
    EXPECT_EQ(caps.newlineGlitch, flagCapability("xenl"));
    // The sixteen colours the program uses need no more than a short: xterm-direct's 16777216
    // may be held as the largest short there.
    const int colours = numberCapability("colors");
    EXPECT_EQ(caps.colours, colours > 32767 ? 32767 : colours);

    std::vector<std::string> escapeKeys;
    for (const char* name :
         {"kcuu1", "kcud1", "kcub1", "kcuf1", "khome", "kend", "kpp",  "knp", "kich1", "kdch1",
          "ka1",   "kc1",   "ka3",   "kc3",   "kb2",   "kent", "kf1",  "kf2", "kf3",   "kf4",
          "kf5",   "kf6",   "kf7",   "kf8",   "kf9",   "kf10", "kf11", "kf12"}) {
        const std::string bytes = stringCapability(name);
        if (bytes.size() > 1 && bytes[0] == '\x1b') {
            escapeKeys.push_back(visible(bytes));
        }
    }
    std::vector<std::string> read;
    for (const KeySequence& key : caps.keys) {
        read.push_back(visible(key.bytes));
    }
    EXPECT_EQ(read, escapeKeys);
}

TEST_P(Description, TheCursorColourComesFromTheExtendedCapabilitiesByName) {
    const std::string set = stringCapability("Cs");
    const std::string reset = stringCapability("Cr");
    TerminalHandover handover;
    readHandover(GetParam(), handover);
    if (!set.empty() && !reset.empty()) {
        EXPECT_EQ(visible(handover.cursorColour), visible(expandCapability(set, kCursorColour)));
        EXPECT_EQ(visible(handover.cursorColourReset), visible(expandCapability(reset)));
        EXPECT_TRUE(handover.cursorColourQuery.empty());
    } else if (handover.cursorColourQuery.empty()) {
        EXPECT_TRUE(handover.cursorColour.empty());
    }
    EXPECT_EQ(visible(handover.enterFullScreen), visible(stringCapability("smcup")));
    EXPECT_EQ(visible(handover.defaultColours), visible(stringCapability("op")));
    EXPECT_EQ(visible(handover.keypadOff), visible(stringCapability("rmkx")));
}

INSTANTIATE_TEST_SUITE_P(Terminals, Description, ::testing::ValuesIn(kTerms),
                         [](const ::testing::TestParamInfo<const char*>& testInfo) {
                             std::string name;
                             for (const char* c = testInfo.param; *c != '\0'; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

// Padding marks go whether or not the capability has parameters to fill in.
TEST(ExpandCapability, LeavesOutPaddingWithAndWithoutParameters) {
    const std::pair<const char*, const char*> cases[] = {
        {"\x1b[H\x1b[2J$<50>", "\x1b[H\x1b[2J"},
        {"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[3;8H"},
        {"$<2.5*/>\x07", "\x07"},
        {"100%% $<x>", "100% $<x>"},
        {"plain", "plain"},
        // Text around and between marks, and what only looks like the start of one.
        {"a$<5>b$<3*>c", "abc"},
        {"$<$<5>x", "$<x"},
        {"x$<5", "x$<5"},
        {"$<>$<", "$<>$<"},
    };
    for (const auto& [capability, bytes] : cases) {
        EXPECT_EQ(visible(expandCapability(capability, 2, 7)), visible(bytes)) << capability;
    }
}

}  // namespace
}  // namespace lexbrio
