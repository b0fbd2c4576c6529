#include "console/layout.h"

namespace lexbrio {

int screenWidth = 80;
int screenHeight = 25;

// Defined in this order so that the main window exists before the three columns.
Window mainWindow;
Window columnWindows[kColumnCount];

void clearAllWindows() {
    mainWindow << clearWindow;
    for (Window& column : columnWindows) {
        column << clearWindow;
    }
}

void printCentered(std::string_view text, int row) {
    const int column = screenWidth / 2 - static_cast<int>(text.size()) / 2;
    mainWindow << moveTo(column, row) << text;
}

}  // namespace lexbrio
