// Writing one word's text into a list column so that every word keeps its own row.
#pragma once

#include <string_view>

#include "console/window.h"

namespace lexbrio {

// Writes word text `text` at the column's cursor and moves on to column 1 of the next row. The new
// line is left out when the text filled its row (the cursor has already moved on by itself) and on
// the column's last row, where it would scroll the column and push the page's first row out;
// a text filling the last row does not scroll the column either.
void writeColumnText(Window& column, std::string_view text);

// Whether writing `text` just now filled the window's row, so that the cursor has already gone
// on to column 1 of the next row by itself (a bell character writes nothing, so it fills no
// cell).
bool filledItsRow(const Window& window, std::string_view text);

// A new line after `text`, unless writing it filled its row.
void endRowAfter(Window& window, std::string_view text);

}  // namespace lexbrio
