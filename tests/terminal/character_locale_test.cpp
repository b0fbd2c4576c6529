// The character type the terminal is used in: UTF-8 where the locale is the plain C one.
#include "console/terminal/character_locale.h"

#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

namespace lexbrio {
namespace {

TEST(CharacterLocale, OnlyCAndPosixArePlain) {
    EXPECT_TRUE(isPlainLocale("C"));
    EXPECT_TRUE(isPlainLocale("POSIX"));
    EXPECT_FALSE(isPlainLocale("C.UTF-8"));
    EXPECT_FALSE(isPlainLocale("C.utf8"));
    EXPECT_FALSE(isPlainLocale("de_DE.ISO-8859-1"));
    EXPECT_FALSE(isPlainLocale("fr_FR.UTF-8"));
    // A failed setlocale returns null, so a null name must be accepted and count as not plain.
    EXPECT_FALSE(isPlainLocale(nullptr));
}

// Puts the test program's character type back however the test ends.
class KeptCharacterType {
  public:
    // With null, setlocale only asks for the current name. The name is copied because a later
    // setlocale call may overwrite the string it returned.
    KeptCharacterType() : saved_(std::setlocale(LC_CTYPE, nullptr)) {}
    ~KeptCharacterType() { std::setlocale(LC_CTYPE, saved_.c_str()); }
    KeptCharacterType(const KeptCharacterType&) = delete;
    KeptCharacterType& operator=(const KeptCharacterType&) = delete;

  private:
    std::string saved_;
};

TEST(CharacterLocale, PlainLocaleBecomesUtf8) {
    // Declared first, so that the returns hidden in ASSERT_NE and GTEST_SKIP restore the locale
    // too.
    const KeptCharacterType kept;
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        GTEST_SKIP() << "this system has no C.UTF-8 locale";
    }
    // The probe above has already switched to C.UTF-8 when it succeeds, so the plain locale must
    // be set again or the call below would have nothing to change.
    std::setlocale(LC_CTYPE, "C");
    EXPECT_TRUE(preferUtf8CharacterType());
    EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
    EXPECT_FALSE(isPlainLocale(std::setlocale(LC_CTYPE, nullptr)));
}

TEST(CharacterLocale, AnUtf8LocaleStaysAsItIs) {
    const KeptCharacterType kept;
    const char* utf8 = std::setlocale(LC_CTYPE, "C.utf8");
    if (utf8 == nullptr) {
        GTEST_SKIP() << "this system has no C.utf8 locale";
    }
    // Copied before the call under test, which may change the locale and with it the string behind
    // the pointer.
    const std::string name = utf8;
    EXPECT_TRUE(preferUtf8CharacterType());
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), name);
}

}  // namespace
}  // namespace lexbrio
