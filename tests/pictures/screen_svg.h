// A picture of the text screen as SVG: each cell's background and glyph in the PC's colours,
// and the cursor, in bytes that depend on the screen alone.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"

namespace lexbrio::pictures {

// A cell's size in the picture, in pixels; the glyphs are drawn in a 16-pixel monospace font.
inline constexpr int kCellWidth = 10;
inline constexpr int kCellHeight = 20;

// `screen` as a standalone SVG document titled `title`.
std::string screenSvg(const Screen& screen, std::string_view title);

}  // namespace lexbrio::pictures
