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

// Whether the environment names a UTF-8 locale for the character type: LC_ALL, else LC_CTYPE,
// else LANG, the first that is set and not empty (as setlocale reads them), with a codeset of
// UTF-8 however it is spelt ("fr_FR.UTF-8", "C.utf8", "de_DE.utf8@euro").
bool namesUtf8Locale(const char* lcAll, const char* lcCtype, const char* lang);

// How the terminal's characters are written and read.
enum class CharacterType {
    utf8,    // UTF-8, which the program encodes and decodes itself
    locale,  // as the C library's loaded locale has them (ISO 8859-1, say)
    ascii,   // ASCII alone: the locale is the plain C one and the system has no UTF-8 locale
};

// The character type the environment asks for. Where it names UTF-8, the C library's locale is
// not loaded at all: the program needs nothing of it then, and its files would be opened and
// mapped at every start for nothing. Otherwise LC_CTYPE is set from the environment, and a plain C
// locale becomes UTF-8 as preferUtf8CharacterType() says. Only the character type: numbers and the
// system's messages stay in the plain form the program's own English texts use.
CharacterType chooseCharacterType();

// Said after exit when no UTF-8 locale could be had.
inline constexpr const char* kNoUtf8LocaleNote =
    "lexbrio: accented letters and the program's glyphs need a UTF-8 locale, and this system "
    "has none; they were shown as plain letters where one is near, else as \"?\".";

}  // namespace lexbrio
