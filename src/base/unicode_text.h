// Texts as Unicode characters: what every text the program holds is made of, how many cells of
// the screen each character takes, and which characters a text may hold.
//
// What the word list, the screen and the keys share:
// - A word text (a form, a title) is UTF-8 in NFC. A control code U+0001 to U+001F or U+007F
//   is stored as itself, one byte, and shows as the code page 437 glyph of that byte; the glyph
//   typed or read (☺ for 1, ⌂ for 127) is stored as that control code too, so that the two stay
//   one character. LF, CR and byte 26 (◙, ♪ and →) are never in a text.
// - A text's length is counted in cells of the screen: cellWidth() for a character, cellsOf()
//   for a text, cutToCells() to cut one.
// - What a text may hold is refusalOf() for a character and textRefusal() for a text; a typed
//   character joins a text by appendTyped(), which composes a combining mark or refuses it.
// UTF-8 itself (appendUtf8, decodeUtf8, isUtf8) is in base/cp437.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexbrio {

// `bytes` with every byte that is no UTF-8 as "?".
std::string wellFormedUtf8(std::string_view bytes);

// `utf8` in NFC (canonical composition: e and U+0301 become é). Bytes that are no UTF-8 leave
// the text as it is.
std::string toNfc(std::string_view utf8);

// `utf8` as a word text holds it: NFC, and the code page 437 glyph of a control code stored as
// that code. Bytes that are no UTF-8 leave the text as it is.
std::string toStoredText(std::string_view utf8);

// The control code whose code page 437 glyph `ch` is (U+263A, ☺, gives 1), or `ch` itself.
char32_t storedCharacter(char32_t ch);

// The cells of the screen `ch` takes: 2 for East Asian wide and fullwidth characters (CJK
// ideographs, kana, hangul, fullwidth forms); 0 for a combining mark; 1 for everything else,
// East Asian ambiguous characters, Greek, Cyrillic, every code page 437 glyph and every control
// code (which shows as its glyph) among them.
int cellWidth(char32_t ch);

// The cells `utf8` takes; a byte that is no UTF-8 takes one.
int cellsOf(std::string_view utf8);

// The longest start of `utf8` that takes at most `cells` cells, never splitting a character:
// a wide character that would cross the limit is left out whole, and so is all behind it.
std::string_view cutToCells(std::string_view utf8, int cells);

// Why a text may not hold a character. A terminal draws every accepted character left to
// right in one cell or two; a refused one it cannot, or not in its place.
enum class Refusal {
    none,             // accepted
    rightToLeft,      // Hebrew, Arabic and the other scripts written right to left
    unjoinedMark,     // a combining mark that NFC cannot compose with the character before it
    emoji,            // emoji, drawn as pictures
    controlOrFormat,  // C1 controls, format characters (U+200B), NUL, LF, CR and byte 26
    unassigned,       // unassigned in the library's Unicode version, or for private use
    notUtf8,          // bytes that are no UTF-8 at all
};

// For the user, after "written in ": "a right-to-left script, which Lexbrio cannot show yet",
// and so on; empty for Refusal::none.
std::string_view refusalReason(Refusal refusal);

// Whether a text may hold `ch` on its own. A combining mark is refused here (it joins nothing
// by itself); appendTyped() and textRefusal() see whether it composes with the one before it.
Refusal refusalOf(char32_t ch);

// The reason for the first character of `utf8` that a text may not hold once the text is in
// NFC; Refusal::none when it may hold all of them.
Refusal textRefusal(std::string_view utf8);

enum class Typed {
    added,     // a new character at the end, in its cells
    composed,  // a combining mark, composed with the character before it: no new cell
    refused,   // not stored: a character no text may hold, or a mark that composes with nothing
    noRoom,    // not stored: more cells than `cells` allows
};

struct TypedResult {
    Typed typed = Typed::added;
    Refusal refusal = Refusal::none;  // for Typed::refused
};

// Adds typed `ch` to `text`, a word text, keeping it NFC and within `cells` cells; `text` is
// unchanged unless the result is Typed::added or Typed::composed.
TypedResult appendTyped(std::string& text, char32_t ch, int cells);

}  // namespace lexbrio
