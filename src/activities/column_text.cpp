/*
 * Ends rows by checking, after the write, where the cursor stopped.
 */
#include "activities/column_text.h"

namespace lexbrio {

bool filledItsRow(const Window& window, std::string_view text) {
    // Empty text can also leave the cursor at column 1, but fills nothing.
    return window.cursorColumn() == 1 && text.find_first_not_of('\a') != std::string_view::npos;
}

void endRowAfter(Window& window, std::string_view text) {
    if (!filledItsRow(window, text)) {
        window << newLine;
    }
}

void writeColumnText(Window& column, std::string_view text) {
    column.writeTextWithoutScrolling(text);
    // Read after writing, since wrapped text may have moved down.
    const bool onLastRow = column.cursorRow() >= column.region().height();
    if (!filledItsRow(column, text) && !onLastRow) {
        column << newLine;
    }
}

}  // namespace lexbrio
