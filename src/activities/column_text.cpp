#include "activities/column_text.h"

#include "base/cp437.h"

namespace lexbrio {

std::string screenText(std::string_view wordText) {
    return utf8ToCp437(wordText, '?');
}

bool filledItsRow(const Window& window, std::string_view text) {
    return window.cursorColumn() == 1 && text.find_first_not_of('\a') != std::string_view::npos;
}

void endRowAfter(Window& window, std::string_view text) {
    if (!filledItsRow(window, text)) {
        window << newLine;
    }
}

void writeColumnText(Window& column, std::string_view text) {
    const std::string shown = screenText(text);
    column.writeWithoutScrolling(shown);
    const bool onLastRow = column.cursorRow() >= column.region().height();
    if (!filledItsRow(column, shown) && !onLastRow) {
        column << newLine;
    }
}

}  // namespace lexbrio
