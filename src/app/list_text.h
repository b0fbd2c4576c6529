// How the list commands write what they tell: titles and texts as glyphs, quotes, counts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexbrio {

// A title or a text for the terminal: each control code as its glyph, so that no control byte
// reaches it.
std::string shownTitle(std::string_view title);

// `shown` in double quotes.
std::string inQuotes(std::string_view shown);

// "1 list", "1,204 lists".
std::string counted(std::size_t count, std::string_view one, std::string_view many);

// "1 word", "1,204 words".
std::string wordsText(std::size_t count);

}  // namespace lexbrio
