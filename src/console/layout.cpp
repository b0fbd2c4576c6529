/*
 * Holds the four windows that share the attached console's screen: resetWindows() needs a console
 * attached, layOutWindows() then cuts the regions from screenWidth and screenHeight, and the
 * clearing and centring work within them.
 */
#include "console/layout.h"

#include "base/unicode_text.h"

#include "console/colours.h"
#include "console/console.h"

namespace lexbrio {

int screenWidth = 80;
int screenHeight = 25;

// Defined in this order so that the main window exists before the three columns.
Window mainWindow;
Window columnWindows[kFormCount];

void resetWindows() {
    const Rect whole = console().screen().whole();
    mainWindow.reset(whole);
    for (Window& column : columnWindows) {
        column.reset(whole);
    }
}

void layOutWindows() {
    mainWindow.setRegion(1, 1, screenWidth, screenHeight);
    mainWindow << setColour(kLightCyan);
    englishColumn.setRegion(1, 4, 27, screenHeight);
    englishColumn << setColour(kGreen);
    foreignColumn.setRegion(28, 4, 54, screenHeight);
    foreignColumn << setColour(kLightBlue);
    // At width 80 this leaves 26 cells, just the plural's storedLength(); the two fixed columns
    // have 27.
    pluralColumn.setRegion(55, 4, screenWidth, screenHeight);
    pluralColumn << setColour(kMagenta);
}

void clearAllWindows() {
    // The main window goes first: its region covers the columns, so clearing it later would wipe
    // their colours.
    mainWindow << clearWindow;
    for (Window& column : columnWindows) {
        column << clearWindow;
    }
}

void printCentered(std::string_view text, int row) {
    // One byte is one cell here: at width 80, five bytes start at 40 - 2 = 38.
    const int column = screenWidth / 2 - static_cast<int>(text.size()) / 2;
    mainWindow << moveTo(column, row) << text;
}

void printCentered(AsText text, int row) {
    const int column = screenWidth / 2 - cellsOf(text.utf8) / 2;
    mainWindow << moveTo(column, row) << text;
}

}  // namespace lexbrio
