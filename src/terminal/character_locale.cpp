/*
 * Settles whether the terminal is handled as UTF-8, in the loaded locale's codeset or as ASCII.
 * chooseCharacterType() looks at the environment variables first and, if they name UTF-8, returns
 * without touching the C library's locale. Otherwise it loads the environment's LC_CTYPE, has a
 * plain one replaced where possible, and goes by the resulting codeset.
 */
#include "terminal/character_locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/ascii.h"

namespace lexbrio {
namespace {

// As the C library spells them; the first the system has wins. Held in place: a table of
// pointers would be relocated at every start.
constexpr char kUtf8Locales[][12] = {"C.UTF-8", "C.utf8", "UTF-8", "en_US.UTF-8"};

}  // namespace

bool isPlainLocale(const char* name) {
    return name != nullptr && (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0);
}

bool namesUtf8Locale(const char* lcAll, const char* lcCtype, const char* lang) {
    const char* name = nullptr;
    // The first non-empty value decides alone: LC_ALL=C gives false even when LANG is en_US.UTF-8.
    for (const char* candidate : {lcAll, lcCtype, lang}) {
        if (candidate != nullptr && *candidate != '\0') {
            name = candidate;
            break;
        }
    }
    if (name == nullptr) {
        return false;
    }
    std::string_view codeset(name);
    const std::size_t dot = codeset.find('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    codeset.remove_prefix(dot + 1);
    // "utf8@euro" becomes "utf8"; without an "@", find() gives npos and the whole codeset stays.
    codeset = codeset.substr(0, codeset.find('@'));
    const std::string lower = lowerAscii(codeset);
    return lower == "utf-8" || lower == "utf8";
}

CharacterType chooseCharacterType() {
    if (namesUtf8Locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"))) {
        return CharacterType::utf8;
    }
    // If the system lacks the named locale, this call changes nothing, and a locale still plain is
    // dealt with next.
    std::setlocale(LC_CTYPE, "");
    if (!preferUtf8CharacterType()) {
        return CharacterType::ascii;
    }
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0 ? CharacterType::utf8
                                                                    : CharacterType::locale;
}

bool preferUtf8CharacterType() {
    // A null name only asks for the current locale.
    if (!isPlainLocale(std::setlocale(LC_CTYPE, nullptr))) {
        return true;
    }
    for (const char* name : kUtf8Locales) {
        if (std::setlocale(LC_CTYPE, name) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace lexbrio
