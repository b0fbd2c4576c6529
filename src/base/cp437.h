// Code page 437: the character set of every text the program holds, and its Unicode glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lexbrio {

// The glyph a cell shows for `byte`; 0 shows as a space, 255 as a no-break space.
char32_t cp437ToUnicode(std::uint8_t byte);

// The code page 437 byte for a typed character, or -1 when the code page lacks it.
int unicodeToCp437(char32_t ch);

// Printable ASCII and control bytes pass unchanged (a file name keeps its own bytes); the
// others become their glyphs.
std::string cp437ToUtf8(std::string_view bytes);

// A text of code page 437 bytes as a word text: ASCII and every control byte (127 too) stay as
// they are, a word text's control codes; the others become their characters.
std::string cp437TextToUtf8(std::string_view bytes);

// Every byte as the glyph a cell shows for it, control bytes too: for texts leaving the
// program, where a tab or an escape byte would mean something else.
std::string cp437GlyphsToUtf8(std::string_view bytes);

// A word text (UTF-8, its control codes as bytes) with each control code as the glyph a cell
// shows for it, for texts leaving the program; bytes that are no UTF-8 become "?".
std::string controlGlyphsToUtf8(std::string_view text);

// The byte-order mark with which some editors begin UTF-8 text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Appends `ch`, any Unicode character, to `out` in UTF-8.
void appendUtf8(std::string& out, char32_t ch);

// Decodes the UTF-8 character at `pos` into `ch` and moves `pos` past it; false, with `pos`
// moved one byte on, when the bytes there are no well-formed character.
bool decodeUtf8(std::string_view in, std::size_t& pos, char32_t& ch);

// Where the last character of non-empty UTF-8 `text` starts, and that character ("?" for
// bytes that are no character): for taking back what was typed last.
std::size_t lastCharacterStart(std::string_view text);
char32_t lastCharacter(std::string_view text);

// Whether `bytes` is well-formed UTF-8 throughout.
bool isUtf8(std::string_view bytes);

// Bytes that are not UTF-8 and characters the code page lacks become `replacement`; how many
// did goes to `replaced` when given.
std::string utf8ToCp437(std::string_view utf8, char replacement = '?',
                        std::size_t* replaced = nullptr);

}  // namespace lexbrio
