#include "console/terminal/character_locale.h"

#include <clocale>
#include <cstring>

namespace lexbrio {
namespace {

// As the C library spells them; the first the system has wins.
constexpr const char* kUtf8Locales[] = {"C.UTF-8", "C.utf8", "UTF-8", "en_US.UTF-8"};

}  // namespace

bool isPlainLocale(const char* name) {
    return name != nullptr && (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0);
}

bool preferUtf8CharacterType() {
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
