// The character type the terminal is used in: UTF-8 where the locale is the plain C one.
#include "terminal/character_locale.h"

#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace lexbrio {
namespace {

// The whole name has to match: a codeset after "C" already makes it not plain. Null, which
// setlocale returns when it fails, is not plain either.
TEST(CharacterLocale, OnlyCAndPosixArePlain) {
    EXPECT_TRUE(isPlainLocale("C"));
    EXPECT_TRUE(isPlainLocale("POSIX"));
    EXPECT_FALSE(isPlainLocale("C.UTF-8"));
    EXPECT_FALSE(isPlainLocale("C.utf8"));
    EXPECT_FALSE(isPlainLocale("de_DE.ISO-8859-1"));
    EXPECT_FALSE(isPlainLocale("fr_FR.UTF-8"));
    EXPECT_FALSE(isPlainLocale(nullptr));
}

// Puts the test program's character type back however the test ends.
class KeptCharacterType {
  public:
    // A null locale only asks for the current name. The name is copied because later setlocale
    // calls may overwrite the returned string.
    KeptCharacterType() : saved_(std::setlocale(LC_CTYPE, nullptr)) {}
    ~KeptCharacterType() { std::setlocale(LC_CTYPE, saved_.c_str()); }
    KeptCharacterType(const KeptCharacterType&) = delete;
    KeptCharacterType& operator=(const KeptCharacterType&) = delete;

  private:
    std::string saved_;
};

TEST(CharacterLocale, PlainLocaleBecomesUtf8) {
    const KeptCharacterType kept;
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    // A trial run: setting the locale is the way to learn whether the system has it.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        GTEST_SKIP() << "this system has no C.UTF-8 locale";
    }
    // The trial left UTF-8 active. Without going back to "C" the checks below would pass even if
    // the function did nothing.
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
    // Copied before the next setlocale call can change the string. The spelling "C.utf8" also
    // shows a switch to "C.UTF-8", which the codeset alone would not.
    const std::string name = utf8;
    EXPECT_TRUE(preferUtf8CharacterType());
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), name);
}

// One environment and the expected answer; a null pointer stands for a variable that is not set.
struct NamedLocale {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
};

TEST(CharacterLocale, TheFirstVariableSetNamesTheCodeset) {
    // For {"", "fr_FR.UTF-8", "C"} the empty first value is passed over, the second decides and
    // "C" is not reached, so the answer is true. A name without a codeset, such as "en_US", gives
    // false, and an "@euro" modifier after the codeset does not count.
    const NamedLocale cases[] = {
        {nullptr, nullptr, "en_GB.UTF-8", true},
        {nullptr, nullptr, "C.utf8", true},
        {nullptr, nullptr, "de_DE.utf8@euro", true},
        {nullptr, nullptr, "de_DE.ISO-8859-15@euro", false},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, "en_US", false},
        {nullptr, nullptr, nullptr, false},
        {"C", "en_GB.UTF-8", "en_GB.UTF-8", false},  // LC_ALL wins
        {nullptr, "POSIX", "en_GB.UTF-8", false},    // ... and LC_CTYPE over LANG
        {"", "fr_FR.UTF-8", "C", true},              // an empty one counts as unset
        {"", "", "", false},
    };
    for (const NamedLocale& c : cases) {
        // Streaming a null char pointer is undefined, so unset variables print as "-"; empty ones
        // print as nothing, which keeps the two apart.
        EXPECT_EQ(namesUtf8Locale(c.lcAll, c.lcCtype, c.lang), c.utf8)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

// The locale variables as the test sets them, put back however the test ends.
class LocaleVariables {
  public:
    LocaleVariables() {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (const char* value = std::getenv(kNames[i])) {
                // Copied, since changing the environment may invalidate what getenv returned. A
                // variable that is not set leaves its slot without a value, so the destructor
                // removes it again instead of setting it to empty.
                saved_[i] = value;
            }
        }
    }
    ~LocaleVariables() {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }
    LocaleVariables(const LocaleVariables&) = delete;
    LocaleVariables& operator=(const LocaleVariables&) = delete;

    static void set(const char* name, const char* value) {
        if (value == nullptr) {
            unsetenv(name);
        } else {
            // The 1 makes setenv replace a value that is already there.
            setenv(name, value, 1);
        }
    }

  private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    // Slot i belongs to kNames[i], so both arrays need the same length.
    std::optional<std::string> saved_[3];
};

// LC_ALL outranks the other two variables, so they can keep whatever the environment holds. The
// result comes from the name alone: the character type is still "C" afterwards.
TEST(CharacterLocale, AUtf8NameIsUtf8WithNoLocaleLoaded) {
    const KeptCharacterType kept;
    const LocaleVariables variables;
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    // No system has this one: the terminal is UTF-8 all the same, as its name says.
    LocaleVariables::set("LC_ALL", "xx_YY.UTF-8");
    EXPECT_EQ(chooseCharacterType(), CharacterType::utf8);
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

TEST(CharacterLocale, APlainNameLoadsAUtf8LocaleWhereThereIsOne) {
    const KeptCharacterType kept;
    const LocaleVariables variables;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        GTEST_SKIP() << "this system has no C.UTF-8 locale";
    }
    std::setlocale(LC_CTYPE, "C");
    // Both are removed because either would outrank LANG, and a value from the environment of the
    // test run would then decide instead of "C".
    LocaleVariables::set("LC_ALL", nullptr);
    LocaleVariables::set("LC_CTYPE", nullptr);
    LocaleVariables::set("LANG", "C");
    EXPECT_EQ(chooseCharacterType(), CharacterType::utf8);
    // Here a locale has to be really loaded, so the C library itself is asked for its codeset.
    EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
}

}  // namespace
}  // namespace lexbrio
