/*
 * Paints an error over the main window and holds it there until the user presses a key.
 */
#include "activities/failure_message.h"

#include "console/colours.h"
#include "console/console.h"
#include "console/layout.h"

namespace lexbrio {

void showFailure(std::string_view message) {
    mainWindow << clearWindow << setColour(kRed) << wrapped(asText(message));
    readWholeKey();
    mainWindow << setColour(kCyan);
}

}  // namespace lexbrio
