#include "activities/list_screen.h"

#include <algorithm>

#include "activities/column_text.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/layout.h"
#include "wordlist/list_format.h"

namespace lexbrio {

EchoSpill readField(Form form, char* buffer, int maxLength) {
    Window& window = columnOf(form);
    EchoSpill spill;
    const int startRow = window.cursorRow() <= window.region().height() ? window.cursorRow() : 1;
    const long scrollsBefore = window.scrollCount();
    int position = 0;
    while (position < maxLength) {
        const auto [code, glyph, character] = console().readTypedKey();
        // Ctrl+J too, so that pasted lines fill one field each.
        if (!glyph && (code == kEnter || code == kLineFeed)) {
            break;
        }
        // A byte no list file can hold (the glyphs of 10, 13 and 26 can be typed) would make a
        // list the save refuses: it is answered like a character outside the code page.
        if (code == kOutsideCodePage || !listFileCanHold(static_cast<char>(code))) {
            console().bell();
            continue;
        }
        const auto byte = static_cast<unsigned char>(code);
        if (!glyph && code == kBackspace) {
            // Nothing to take back at the start of the field: the key is ignored.
            if (position == 0) {
                continue;
            }
            --position;
            window << byte;
        } else {
            buffer[position++] = static_cast<char>(byte);
            // A control code typed as its glyph shows that glyph; typed as the key, it acts
            // as the window's write makes it (Ctrl+G rings).
            if (glyph) {
                window.writeGlyph(byte);
            } else {
                window << byte;
            }
        }
        spill.scrolls = static_cast<int>(window.scrollCount() - scrollsBefore);
        spill.rowsBelow = std::max(spill.rowsBelow, window.cursorRow() - startRow + spill.scrolls);
    }
    buffer[position] = '\0';
    return spill;
}

void drawListHeader(const WordList& list) {
    clearAllWindows();
    printCentered(screenText(list.title), 1);
    englishColumn << setColour(kGreen);
    foreignColumn << setColour(kLightBlue);
    pluralColumn << setColour(kMagenta);
    mainWindow << setColour(kLightCyan);
    mainWindow << moveTo(1, 3) << "English" << moveTo(28, 3) << "Foreign" << moveTo(55, 3)
               << "Plural";
}

}  // namespace lexbrio
