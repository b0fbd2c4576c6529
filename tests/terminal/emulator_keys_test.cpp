// Every key of the PC's key table as six terminal emulators send it, read from their terminal
// descriptions, decodes to that key whatever TERM says: in keypad-transmit mode, the form the
// description lists, and in normal mode, where the cursor keys send CSI instead of SS3.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "capability_sets.h"
#include "console/keys.h"
#include "terminal/key_decoding.h"
#include "terminal/terminal_capabilities.h"

namespace lexbrio {
namespace {

using testing::visible;

struct Emulator {
    const char* name;
    // Its descriptions' names, the first one found serves: Debian's ncurses-term has kitty's
    // as "kitty", kitty itself installs "xterm-kitty".
    std::vector<const char*> terms;
};

void PrintTo(const Emulator& emulator, std::ostream* out) {
    *out << emulator.name;
}

struct KeyCapability {
    const char* name;
    std::uint8_t scanCode;
};

const KeyCapability kKeyTable[] = {
    {"kcuu1", scan::kUp},     {"kcud1", scan::kDown},   {"kcub1", scan::kLeft},
    {"kcuf1", scan::kRight},  {"khome", scan::kHome},   {"kend", scan::kEnd},
    {"kpp", scan::kPageUp},   {"knp", scan::kPageDown}, {"kich1", scan::kInsert},
    {"kdch1", scan::kDelete}, {"kf1", scan::kF1},       {"kf2", scan::kF2},
    {"kf3", scan::kF3},       {"kf4", scan::kF4},       {"kf5", scan::kF5},
    {"kf6", scan::kF6},       {"kf7", scan::kF7},       {"kf8", scan::kF8},
    {"kf9", scan::kF9},       {"kf10", scan::kF10},     {"kf11", scan::kF11},
    {"kf12", scan::kF12},
};

struct Description {
    std::string term;
    std::vector<std::pair<const KeyCapability*, std::string>> keys;  // what it lists
    std::vector<const char*> missing;                                // what it does not
};

// The key strings of the first of `terms` the terminal database has.
std::optional<Description> describe(const std::vector<const char*>& terms) {
    for (const char* term : terms) {
        if (!loadTerminalDescription(term, STDOUT_FILENO)) {
            continue;
        }
        Description found{term, {}, {}};
        for (const KeyCapability& capability : kKeyTable) {
            std::string value = stringCapability(capability.name);
            if (value.empty()) {
                found.missing.push_back(capability.name);
            } else {
                found.keys.emplace_back(&capability, std::move(value));
            }
        }
        unloadTerminalDescription();
        return found;
    }
    return std::nullopt;
}

// A cursor key's sequence in the other cursor mode: ESC O A for ESC [ A, and the reverse.
std::optional<std::string> otherCursorMode(const std::string& bytes) {
    if (bytes.size() != 3 || bytes[0] != '\x1b' ||
        std::string("ABCDHF").find(bytes[2]) == std::string::npos) {
        return std::nullopt;
    }
    if (bytes[1] == 'O') {
        return std::string("\x1b[") + bytes[2];
    }
    if (bytes[1] == '[') {
        return std::string("\x1bO") + bytes[2];
    }
    return std::nullopt;
}

// What `bytes` decode to, sent as one read, with no key of any description known.
std::vector<Key> decodeAlone(const std::string& bytes) {
    using namespace std::chrono_literals;
    KeyDecoder decoder(50ms);
    const auto now = KeyDecoder::Clock::time_point{} + 1h;
    std::vector<Key> keys = decoder.feed(bytes, now);
    for (const Key& key : decoder.expire()) {
        keys.push_back(key);
    }
    return keys;
}

class EmulatorKeys : public ::testing::TestWithParam<Emulator> {};

TEST_P(EmulatorKeys, DecodeToThePcKeysInBothCursorModes) {
    const Emulator& emulator = GetParam();
    const auto description = describe(emulator.terms);
    if (!description) {
        std::string names;
        for (const char* term : emulator.terms) {
            names += std::string(names.empty() ? "" : " or ") + term;
        }
        GTEST_SKIP() << "the terminal database has no description of " << emulator.name << " ("
                     << names << "); Debian's ncurses-term has them";
    }
    EXPECT_TRUE(description->missing.empty())
        << description->term << " lists no " << description->missing.front();
    for (const auto& [capability, bytes] : description->keys) {
        const std::vector<Key> expected = {Key{.extended = true, .code = capability->scanCode}};
        EXPECT_EQ(decodeAlone(bytes), expected)
            << description->term << " " << capability->name << " " << visible(bytes);
        if (const auto other = otherCursorMode(bytes)) {
            EXPECT_EQ(decodeAlone(*other), expected)
                << description->term << " " << capability->name << " in the other cursor mode "
                << visible(*other);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Descriptions, EmulatorKeys,
                         ::testing::Values(Emulator{"xterm", {"xterm-256color"}},
                                           Emulator{"urxvt", {"rxvt-unicode-256color"}},
                                           Emulator{"st", {"st-256color"}},
                                           Emulator{"mlterm", {"mlterm"}},
                                           Emulator{"kitty", {"xterm-kitty", "kitty"}},
                                           Emulator{"alacritty", {"alacritty"}}),
                         [](const ::testing::TestParamInfo<Emulator>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

}  // namespace
}  // namespace lexbrio
