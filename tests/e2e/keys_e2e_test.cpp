// The keys of a real terminal as the program reads them (through a small program that shows
// each key's codes: "n: [code]" or "n: [0][scan code]").
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "console/keys.h"
#include "support/case_names.h"
#include "tmux_terminal.h"

namespace lexbrio::e2e {
namespace {

using namespace std::chrono_literals;

TerminalCommand keyEcho(const char* term) {
    TerminalCommand command;
    command.argv = {LEXBRIO_KEY_ECHO};
    command.term = term;
    return command;
}

struct KeyCase {
    std::string sent;  // a tmux key name, or text typed literally when `literal`
    bool literal;
    std::string codes;
};

// What the key echo shows for a key: "[code]", or "[0][scan code]" for an extended key.
std::string codes(std::uint8_t code) {
    return "[" + std::to_string(code) + "]";
}
std::string extendedCodes(std::uint8_t scanCode) {
    return codes(kExtendedPrefix) + codes(scanCode);
}

const std::vector<KeyCase> kKeys = {
    {"Up", false, extendedCodes(scan::kUp)},
    {"Down", false, extendedCodes(scan::kDown)},
    {"Left", false, extendedCodes(scan::kLeft)},
    {"Right", false, extendedCodes(scan::kRight)},
    {"Home", false, extendedCodes(scan::kHome)},
    {"End", false, extendedCodes(scan::kEnd)},
    {"PPage", false, extendedCodes(scan::kPageUp)},
    {"NPage", false, extendedCodes(scan::kPageDown)},
    {"IC", false, extendedCodes(scan::kInsert)},
    {"DC", false, extendedCodes(scan::kDelete)},
    {"F1", false, extendedCodes(scan::kF1)},
    {"F2", false, extendedCodes(scan::kF2)},
    {"F10", false, extendedCodes(scan::kF10)},
    {"F11", false, extendedCodes(scan::kF11)},
    {"F12", false, extendedCodes(scan::kF12)},
    {"Enter", false, codes(kEnter)},
    {"C-j", false, codes(kEnter)},
    {"BSpace", false, codes(kBackspace)},
    {"C-h", false, codes(kBackspace)},
    {"Tab", false, codes(kTab)},
    {"C-a", false, codes(1)},
    {"C-s", false, codes(19)},
    {"C-q", false, codes(17)},
    {"C-v", false, codes(22)},
    {"a", true, codes('a')},
    {"\u00E9", true, codes(130)},
    {"\u00DF", true, codes(225)},
    {"\u2591", true, codes(176)},
    {"Escape", false, codes(kEscape)},
    {"~", true, codes('~')},
};

class Keys : public ::testing::TestWithParam<const char*> {};

TEST_P(Keys, ArriveAsThePcsCodes) {
    TmuxTerminal terminal(keyEcho(GetParam()));
    ASSERT_TRUE(terminal.waitForText("Keys:")) << terminal.dump();
    int count = 0;
    for (const KeyCase& key : kKeys) {
        if (key.literal) {
            terminal.type(key.sent);
        } else {
            terminal.key(key.sent);
        }
        ++count;
        const std::string expected = std::to_string(count) + ": " + key.codes;
        ASSERT_TRUE(terminal.waitForText(expected))
            << key.sent << " should give " << key.codes << "\n"
            << terminal.dump();
        EXPECT_EQ(terminal.row(1).find_first_of(' ', expected.size()), expected.size())
            << key.sent << " gave more:\n"
            << terminal.dump();
    }
    terminal.type("q");
    EXPECT_EQ(terminal.waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, Keys, ::testing::Values("tmux-256color", "screen"),
                         [](const ::testing::TestParamInfo<const char*>& testInfo) {
                             return "On" + lexbrio::testing::caseName(testInfo.param);
                         });

// Raw bytes as terminals send them, whatever the terminal description says (TERM here is
// xterm-256color, whose own arrows are ESC O A and so on). A sequence that is no key gives
// nothing: the key after it is the next one counted.
struct RawCase {
    const char* name;
    std::string bytes;
    std::string codes;  // empty: no key
};

const std::vector<RawCase> kRawForms = {
    {"CsiDown", "\x1b[B", extendedCodes(scan::kDown)},
    {"Ss3Up", "\x1bOA", extendedCodes(scan::kUp)},
    {"CtrlDown", "\x1b[1;5B", extendedCodes(scan::kDown)},
    {"ShiftPageUp", "\x1b[5;2~", extendedCodes(scan::kPageUp)},
    {"ModifiedSs3F1", "\x1bO5P", extendedCodes(scan::kF1)},
    {"LinuxConsoleF5", "\x1b[[E", extendedCodes(scan::kF5)},
    {"RxvtHome", "\x1b[7~", extendedCodes(scan::kHome)},
    {"NumberedF1", "\x1b[11~", extendedCodes(scan::kF1)},
    {"F12", "\x1b[24~", extendedCodes(scan::kF12)},
    {"AltDownAsRxvtSendsIt", "\x1b\x1b[B", extendedCodes(scan::kDown)},
    {"AltDownAsSs3", "\x1b\x1bOB", extendedCodes(scan::kDown)},
    {"StDelete", "\x1b[P", extendedCodes(scan::kDelete)},
    {"StInsert", "\x1b[4h", extendedCodes(scan::kInsert)},
    {"EightBitCsiUp", "\233A", extendedCodes(scan::kUp)},  // 0x9B, then A
    {"Utf8MouseReport", "\x1b[M\xc3\xa9\xc3\xa9\xc3\xa9", ""},
    {"UnknownNumberedKey", "\x1b[99~", ""},
    {"SgrMouseReport", "\x1b[<0;12;7M", ""},
    {"X10MouseReport", "\x1b[M !!", ""},
    {"FocusIn", "\x1b[I", ""},
    {"OscAnswer", "\x1b]11;rgb:0000/0000/0000\x1b\\", ""},
};

TEST(RawKeyForms, ArriveAsThePcsCodesOrAsNothing) {
    TmuxTerminal terminal(keyEcho("xterm-256color"));
    ASSERT_TRUE(terminal.waitForText("Keys:")) << terminal.dump();
    int count = 0;
    for (const RawCase& c : kRawForms) {
        terminal.sendBytes(c.bytes);
        if (c.codes.empty()) {
            terminal.type("z");  // the next key counted
        }
        ++count;
        const std::string expected =
            std::to_string(count) + ": " + (c.codes.empty() ? codes('z') : c.codes);
        ASSERT_TRUE(terminal.waitForText(expected))
            << c.name << " should give " << (c.codes.empty() ? "nothing" : c.codes) << "\n"
            << terminal.dump();
    }
    // Alt+x: Esc, then the x as the key after it.
    terminal.sendBytes("\x1bx");
    count += 2;
    EXPECT_TRUE(terminal.waitForText(std::to_string(count) + ": " + codes('x')))
        << "Alt+x should be two keys, the x last\n"
        << terminal.dump();
    terminal.type("q");
    EXPECT_EQ(terminal.waitForExit(), 0);
}

// The terminal or the link may cut a sequence in two; within the Esc delay it is still one
// key. The delay is long here, so that a loaded machine cannot stretch the gap past it.
TEST(RawKeyForms, ASequenceSplitAcrossTwoReadsIsStillOneKey) {
    TerminalCommand command = keyEcho("xterm-256color");
    command.environment.emplace_back("ESCDELAY", "1000");
    TmuxTerminal terminal(command);
    ASSERT_TRUE(terminal.waitForText("Keys:")) << terminal.dump();
    terminal.sendBytes("\x1b[1;");
    std::this_thread::sleep_for(10ms);
    terminal.sendBytes("5B");
    ASSERT_TRUE(terminal.waitForText("1: " + extendedCodes(scan::kDown))) << terminal.dump();
    terminal.sendBytes("\x1b");
    std::this_thread::sleep_for(10ms);
    terminal.sendBytes("[A");
    ASSERT_TRUE(terminal.waitForText("2: " + extendedCodes(scan::kUp))) << terminal.dump();
    terminal.type("q");
    EXPECT_EQ(terminal.waitForExit(), 0);
}

// Keys in the forms only the terminal's description gives: the SCO console's F1 and F2 are
// ESC [ M and ESC [ N, elsewhere the start of a mouse report and nothing.
TEST(DescriptionKeys, ArriveAsTheKeysTheDescriptionNames) {
    TmuxTerminal terminal(keyEcho("scoansi"));
    ASSERT_TRUE(terminal.waitForText("Keys:")) << terminal.dump();
    terminal.sendBytes("\x1b[M");
    ASSERT_TRUE(terminal.waitForText("1: " + extendedCodes(scan::kF1))) << terminal.dump();
    terminal.sendBytes("\x1b[N");
    ASSERT_TRUE(terminal.waitForText("2: " + extendedCodes(scan::kF2))) << terminal.dump();
    terminal.type("q");
    EXPECT_EQ(terminal.waitForExit(), 0);
}

// Whoever reads the key decides whether it rings: the key read itself stays silent.
TEST(KeysOutsideTheCodePage, ArriveAsAKeyWithoutAByteAndRingNothing) {
    TmuxTerminal terminal(keyEcho("tmux-256color"));
    ASSERT_TRUE(terminal.waitForText("Keys:")) << terminal.dump();
    terminal.recordOutput();
    terminal.type("\u20AC");  // the euro sign
    ASSERT_TRUE(terminal.waitForText("1: [" + std::to_string(kOutsideCodePage) + "]"))
        << terminal.dump();
    terminal.type("z");
    ASSERT_TRUE(terminal.waitForText("2: [122]")) << terminal.dump();
    terminal.settledOutputBytes();
    EXPECT_EQ(terminal.output().find(static_cast<char>(kBell)), std::string::npos) << "a bell rang";
}

TEST(KeyEcho, CursorBellAndBytesFollowTheScreen) {
    TmuxTerminal terminal(keyEcho("tmux-256color"));
    ASSERT_TRUE(terminal.waitForText("Keys:")) << terminal.dump();
    terminal.type("a");
    ASSERT_TRUE(terminal.waitForText("1: [97]")) << terminal.dump();
    EXPECT_EQ(terminal.cursor(), std::make_pair(8, 1));

    // Two changed cells: a few bytes, not a redraw of the row, nor a reset of the colours.
    terminal.recordOutput();
    terminal.type("b");
    ASSERT_TRUE(terminal.waitForText("2: [98]")) << terminal.dump();
    EXPECT_LE(terminal.settledOutputBytes(), 16u) << terminal.output();
    EXPECT_EQ(terminal.output().find(static_cast<char>(kBell)), std::string::npos);

    terminal.type("!");
    ASSERT_TRUE(terminal.waitForText("3: [33]")) << terminal.dump();
    terminal.settledOutputBytes();
    EXPECT_NE(terminal.output().find(static_cast<char>(kBell)), std::string::npos)
        << "the screen's bell did not ring";
}

// A lone Esc is a key of its own once the Esc delay has passed, without a key after it (the
// decoder's own tests time the delay).
TEST(EscapeKey, ArrivesWithoutAKeyAfterIt) {
    TmuxTerminal terminal(keyEcho("tmux-256color"));
    ASSERT_TRUE(terminal.waitForText("Keys:")) << terminal.dump();
    terminal.escape();
    EXPECT_TRUE(terminal.waitForText("1: " + codes(kEscape))) << terminal.dump();
}

TEST(EscapeKey, HonoursEscdelayFromTheEnvironment) {
    TerminalCommand command = keyEcho("tmux-256color");
    command.environment.emplace_back("ESCDELAY", "1500");
    TmuxTerminal terminal(command);
    ASSERT_TRUE(terminal.waitForText("Keys:")) << terminal.dump();
    terminal.escape();
    EXPECT_FALSE(terminal.waitForText("1: " + codes(kEscape), 700ms))
        << "ESCDELAY was not honoured";
    EXPECT_TRUE(terminal.waitForText("1: " + codes(kEscape), 3s)) << terminal.dump();
}

}  // namespace
}  // namespace lexbrio::e2e
