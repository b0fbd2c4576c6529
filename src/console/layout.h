// The program-wide screen layout: the screen size read at start-up and the four windows.
#pragma once

#include <string_view>

#include "console/window.h"

namespace lexbrio {

inline constexpr int kColumnCount = 3;
inline constexpr int kEnglish = 0;
inline constexpr int kForeign = 1;
inline constexpr int kPlural = 2;

extern int screenWidth;
extern int screenHeight;

extern Window mainWindow;
extern Window columnWindows[kColumnCount];
inline Window& englishColumn = columnWindows[kEnglish];
inline Window& foreignColumn = columnWindows[kForeign];
inline Window& pluralColumn = columnWindows[kPlural];

// Puts the four windows into their start state: the whole screen of the attached console,
// cursor (1, 1), light grey on black, none of them active.
void resetWindows();

// Gives the main window the whole screen and the three columns their columns from row 4 down,
// each with its foreground colour; backgrounds stay as they are.
void layOutWindows();

// Clears the main window, then the English, Foreign and Plural columns, each in its colours.
void clearAllWindows();

// Writes `text` centred on `row` of the main window in its current colours.
void printCentered(std::string_view text, int row);

}  // namespace lexbrio
