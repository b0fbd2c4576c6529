#include "activities/list_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "base/unicode_text.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/layout.h"
#include "wordlist/list_format.h"

namespace lexbrio {

namespace {

// Moves the window's cursor back over `cells` cells of its row, erasing nothing.
void moveBack(Window& window, int cells) {
    for (int i = 0; i < cells; ++i) {
        window << static_cast<unsigned char>(kBackspace);
    }
}

// Takes typed `key` into the field's `text` and echoes it: a control code typed as its glyph
// shows that glyph; typed as the key, it acts as the window's write makes it (Ctrl+G rings). A
// combining mark shows in the cell of the character it joined.
void typeIntoField(Window& window, std::string& text, const TypedKey& key, int maxCells) {
    const int cellsBefore = text.empty() ? 0 : cellWidth(lastCharacter(text));
    const TypedResult result = appendTyped(text, key.character, maxCells);
    if (result.typed == Typed::refused || result.typed == Typed::noRoom) {
        console().bell();  // a wide character without room leaves the field waiting for Enter
        return;
    }
    const char32_t typed = lastCharacter(text);
    if (result.typed == Typed::composed) {
        if (window.cursorColumn() > cellsBefore) {
            moveBack(window, cellsBefore);
            window.writeCharacterGlyph(typed);
        }
    } else if (key.code == kOutsideCodePage) {
        window.writeCharacterGlyph(typed);
    } else if (key.glyph) {
        window.writeGlyph(static_cast<std::uint8_t>(key.code));
    } else {
        window << static_cast<unsigned char>(key.code);
    }
}

}  // namespace

EchoSpill readField(Form form, char* buffer, int maxCells) {
    Window& window = columnOf(form);
    EchoSpill spill;
    const int startRow = window.cursorRow() <= window.region().height() ? window.cursorRow() : 1;
    const long scrollsBefore = window.scrollCount();
    std::string text;
    while (cellsOf(text) < maxCells) {
        const TypedKey key = console().readTypedKey();
        // Ctrl+J too, so that pasted lines fill one field each.
        if (!key.glyph && (key.code == kEnter || key.code == kLineFeed)) {
            break;
        }
        const bool inCodePage = key.code != kOutsideCodePage;
        // A byte no list file can hold (the glyphs of 10, 13 and 26 can be typed) would make a
        // list the save refuses: it rings like bytes that make no character.
        if ((inCodePage && !listFileCanHold(static_cast<char>(key.code))) ||
            (!inCodePage && key.character == 0)) {
            console().bell();
            continue;
        }
        if (!key.glyph && key.code == kBackspace) {
            // Nothing to take back at the start of the field: the key is ignored.
            if (!text.empty()) {
                const std::size_t last = lastCharacterStart(text);
                moveBack(window, cellWidth(lastCharacter(text)));
                text.erase(last);
            }
            continue;
        }
        if (key.code == kExtendedPrefix) {
            // An extended key goes in as its 0 and then its scan code, as it always has.
            text += '\0';
            window << static_cast<unsigned char>(0);
        } else {
            typeIntoField(window, text, key, maxCells);
        }
        spill.scrolls = static_cast<int>(window.scrollCount() - scrollsBefore);
        spill.rowsBelow = std::max(spill.rowsBelow, window.cursorRow() - startRow + spill.scrolls);
    }
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    return spill;
}

void drawListHeader(const WordList& list) {
    clearAllWindows();
    printCentered(asText(list.title), 1);
    englishColumn << setColour(kGreen);
    foreignColumn << setColour(kLightBlue);
    pluralColumn << setColour(kMagenta);
    mainWindow << setColour(kLightCyan);
    mainWindow << moveTo(1, 3) << "English" << moveTo(28, 3) << "Foreign" << moveTo(55, 3)
               << "Plural";
}

}  // namespace lexbrio
