// The names of languages as people write them over a column (English, Deutsch, espagnol,
// alemán, ...) and their ISO 639 codes: a constant table the build makes from Debian's
// iso-codes (cmake/make_language_table.py), so that nothing is read or built at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lexbrio {

// A language a name gives.
struct NamedLanguage {
    std::string_view code;       // its two-letter ISO 639-1 code: "de"
    std::string_view writtenIn;  // the language of the name ("en", "de"...); empty for a code
    bool operator==(const NamedLanguage&) const = default;
};

// The languages `name` names, its ASCII letters in lower case: one for each language the name
// is written in ("latin" in English and French), none when it is no language's name or code.
std::vector<NamedLanguage> languagesNamed(std::string_view name);

// The English name of the language of a two-letter code: "German"; empty for an unknown one.
std::string_view englishLanguageName(std::string_view code);

// The generated table: the names one after another, and an entry for each, sorted by name.
struct LanguageNameEntry {
    std::uint32_t offset;
    std::uint8_t length;
    char code[3];
    char writtenIn[3];
};
// The English names too are one text, each name an offset and a length in it.
struct EnglishLanguageName {
    char code[3];
    std::uint16_t offset;
    std::uint8_t length;
};
extern const char kLanguageNameText[];
extern const LanguageNameEntry kLanguageNameEntries[];
extern const std::size_t kLanguageNameEntryCount;
extern const char kEnglishLanguageNameText[];
extern const EnglishLanguageName kEnglishLanguageNames[];
extern const std::size_t kEnglishLanguageNameCount;

}  // namespace lexbrio
