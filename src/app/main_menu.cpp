/*
 * Draws the menu once in the main window, then waits until a key from 1 to 6 is pressed; other
 * keys are passed over without redrawing.
 */
#include "app/main_menu.h"

#include "app/program.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/layout.h"

namespace lexbrio {
namespace {

// Unsigned because 219 does not fit a signed char.
constexpr unsigned char kFullBlock = 219;

void drawMenu() {
    clearAllWindows();
    mainWindow << setColour(kBlue);
    printCentered("Lexbrio Menu", 1);
    // The title alone tells whether a list is loaded: "none", in any letter case, means there is
    // none.
    if (sameIgnoringCase(titleOf(wordList), "none")) {
        printCentered("No list is loaded", 2);
    }
    mainWindow << setColour(kGreen);
    printCentered("1. Review vocab words", 8);
    printCentered("2. Test words", 10);
    printCentered("3. Load a list", 12);
    printCentered("4. Create a new list", 14);
    printCentered("5. Remove a list", 16);
    mainWindow << setColour(kRed);
    printCentered("6. Quit", 18);
    mainWindow << moveTo(10, 22) << setColour(kMagenta) << "Make your choice--" << kFullBlock;
    mainWindow << setColour(kLightCyan);
    console().flush();
}

}  // namespace

int showMenu() {
    drawMenu();
    for (;;) {
        // The zero before an extended key's scan code is ignored; the scan code is judged alone.
        const int code = readKey();
        if (code >= '1' && code <= '6') {
            // The digit's distance from '1': key '3' gives 2. The labels drawn above must keep
            // this order.
            return code - '1';
        }
    }
}

}  // namespace lexbrio
