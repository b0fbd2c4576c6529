#include "activities/review.h"

#include "activities/column_text.h"
#include "activities/list_screen.h"
#include "activities/load_list.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/layout.h"

namespace lexbrio {

int reviewWords(WordList& list) {
    // Nothing to show yet: let the user load a list, without Load reviewing it itself.
    loadListIfEmpty(list);

    // The title and the headings over three empty columns.
    drawListHeader(list);

    // A page is as many words as a column has rows, so the whole page stays in view.
    const int pageSize = screenHeight - 3;
    for (int i = 0; i < list.wordCount; ++i) {
        if (i != 0 && i % pageSize == 0) {
            // The blank row between the title and the headings; the next header clears it.
            mainWindow << moveTo(1, 2) << setColour(kRed) << "Paused. Hit a key"
                       << setColour(kLightCyan);
            readWholeKey();
            drawListHeader(list);
        }
        const WordEntry& word = list.entries[i];
        writeColumnText(englishColumn, word.english);
        writeColumnText(foreignColumn, word.foreign);
        writeColumnText(pluralColumn, word.plural);
    }

    // The last page stays until a key.
    readWholeKey();
    return 0;
}

}  // namespace lexbrio
