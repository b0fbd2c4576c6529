#include "activities/column_text.h"

namespace lexbrio {

void writeColumnText(Window& column, std::string_view text) {
    column.writeWithoutScrolling(text);
    const bool movedOnByItself = !text.empty() && column.cursorColumn() == 1;
    const bool onLastRow = column.cursorRow() >= column.region().height();
    if (!movedOnByItself && !onLastRow) {
        column << newLine;
    }
}

}  // namespace lexbrio
