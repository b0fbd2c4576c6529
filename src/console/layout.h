// The program-wide screen layout: the screen size read at start-up and the four windows.
#pragma once

#include <string_view>

#include "base/word_forms.h"
#include "console/window.h"

namespace lexbrio {

extern int screenWidth;
extern int screenHeight;

extern Window mainWindow;
// A column for each form of a word, left to right in the order of the forms.
extern Window columnWindows[kFormCount];
inline Window& englishColumn = columnWindows[formIndex(Form::english)];
inline Window& foreignColumn = columnWindows[formIndex(Form::foreign)];
inline Window& pluralColumn = columnWindows[formIndex(Form::plural)];

// The column of `form`.
inline Window& columnOf(Form form) {
    return columnWindows[formIndex(form)];
}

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
// The same for a UTF-8 text, centred by its cells.
void printCentered(AsText text, int row);

}  // namespace lexbrio
