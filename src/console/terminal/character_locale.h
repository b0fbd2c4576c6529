// Choosing the character type (LC_CTYPE) the terminal is read and written in.
#pragma once

namespace lexbrio {

// Whether `name`, the LC_CTYPE locale as setlocale resolved it, is the plain C locale of
// ASCII alone (C or POSIX).
bool isPlainLocale(const char* name);

// Where LC_CTYPE is the plain C locale (LANG unset or C, as in many containers and ssh
// sessions), switches it to a UTF-8 locale the system has, C.UTF-8 first, so that the glyphs
// and accented letters work. Any other locale stays. False when the locale stays plain for
// want of a UTF-8 one.
bool preferUtf8CharacterType();

// Said after exit when no UTF-8 locale could be had.
inline constexpr const char* kNoUtf8LocaleNote =
    "lexbrio: accented letters and the program's glyphs need a UTF-8 locale, and this system "
    "has none; they were shown as \"?\".";

}  // namespace lexbrio
