// Names from outside shown on a terminal: characters as they are, nothing a terminal obeys.
#include "base/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownText, KeepsCharactersAndMakesEveryCommandAQuestionMark) {
    const struct {
        const char* what;
        // Built from a literal, so it ends at the first NUL byte: a case holding one needs an
        // explicit length.
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"ASCII", "words-2.DAT", "words-2.DAT"},
        {"letters beyond ASCII", "caf\xC3\xA9 \xE2\x80\x99 \xF0\x9F\x98\x80",
         "caf\xC3\xA9 \xE2\x80\x99 \xF0\x9F\x98\x80"},
        {"an escape sequence", "a\x1b[2Jb", "a?[2Jb"},
        {"bell, tab, line end", "\x07\t\r\n", "????"},
        {"delete", "a\x7f", "a?"},
        {"C1 controls, CSI among them",
         "\xC2\x9B"
         "2J\xC2\x80\xC2\x9F",
         "?2J??"},
        {"the first character after C1 stays", "\xC2\xA0", "\xC2\xA0"},
        {"bytes that are no UTF-8", "\xFF\xC3x\xE2\x82", "??x??"},
        {"an overlong form of an escape", "\xC0\x9B", "??"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lexbrio::shownText(c.bytes), c.shown) << c.what;
    }
}

}  // namespace
