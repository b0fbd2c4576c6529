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

std::string cp437ToUtf8(std::string_view bytes);

// Bytes that are not UTF-8 and characters the code page lacks become `replacement`.
std::string utf8ToCp437(std::string_view utf8, char replacement = '?');

}  // namespace lexbrio
