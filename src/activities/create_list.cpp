#include "activities/create_list.h"

#include <string>
#include <string_view>

#include "activities/column_text.h"
#include "activities/list_screen.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/layout.h"
#include "listfiles/directory_search.h"
#include "wordlist/list_file.h"

namespace lexbrio {

namespace {

constexpr const char* kDefaultTitle = "Vocab List";
constexpr const char* kFileNamePrompt = "Filename to save (no extension): ";
constexpr const char* kListFileExtension = ".DAT";

// The file name of typed `name`, which holds no control code but 127: that stands as its glyph
// ⌂, as a name has always had it, not as the delete control.
std::string fileNameOf(std::string_view name) {
    std::string fileName;
    for (const char byte : name) {
        if (byte == '\x7F') {
            fileName += "\u2302";
        } else {
            fileName += byte;
        }
    }
    return fileName + kListFileExtension;
}

int columnHeight() {
    return englishColumn.region().height();
}

// The row entry k is typed on: its own row, or the last one once the columns scroll.
int entryRow(int k) {
    return k + 1 < columnHeight() ? k + 1 : columnHeight();
}

// Draws the column afresh, as the rewrites of entries 0 to k leave it: entry k (`text`, just
// typed) on its row, the entries before it from the list, and the cursor at column 1 of the
// row below.
void redrawColumn(const WordList& list, Form form, int k, int colour, const char* text) {
    Window& window = columnOf(form);
    const int height = columnHeight();
    const int lastRow = k + 1 < height ? k + 1 : height - 1;
    window << clearWindow << setColour(colour);
    for (int row = lastRow, j = k; row >= 1 && j >= 0; --row, --j) {
        window << moveTo(1, row) << asText(j == k ? text : textOf(list.entries[j], form));
    }
    window << moveTo(1, lastRow + 1);
}

// Reads the field of `form` of entry k on its row, then rewrites the row with the text alone
// and leaves the cursor at column 1 of the next row. Every column ends the entry on the same
// row.
void readAndRewrite(const WordList& list, Form form, int k, int colour, char* field) {
    Window& window = columnOf(form);
    const int row = entryRow(k);
    // A field that fills its row runs on to the next one, and on the last row scrolls the
    // column: then the rewrite alone would leave the column out of line.
    if (readField(form, field, typedLength(form)).any() && columnHeight() > 1) {
        redrawColumn(list, form, k, colour, field);
        return;
    }
    window << moveTo(1, row) << clearToEol << setColour(colour) << asText(field);
    endRowAfter(window, field);
}

// Writes a failure below the line just typed and asks for the file name again.
void askAgain(const std::string& message) {
    mainWindow << setColour(kRed) << wrapped(asText(message));
    endRowAfter(mainWindow, message);
    mainWindow << setColour(kLightCyan) << newLine << kFileNamePrompt;
}

// Saves the list under a typed name; after a failure the name is asked again, and an empty
// line at a repeated prompt leaves the list unsaved.
void saveList(const WordList& list) {
    mainWindow << setColour(kLightCyan) << newLine << newLine << kFileNamePrompt;
    bool repeated = false;
    for (;;) {
        const std::string name = readLine(fileNameTakes);
        if (name.empty() && repeated) {
            mainWindow << setColour(kRed) << "The list was not saved; it stays in memory."
                       << newLine << setColour(kLightCyan) << "Hit a key to return to menu.";
            readWholeKey();
            return;
        }
        repeated = true;
        if (name.empty()) {
            askAgain("A file name is needed.");
            continue;
        }
        // Typed names are UTF-8, as the file system's are.
        const std::string fileName = fileNameOf(name);
        // With ".DAT" added, only a leading "." of the last part ("." or "sub/" as typed) keeps
        // the directory search from listing the file.
        if (!listedBySearch(fileName)) {
            askAgain(kHiddenListMessage);
            continue;
        }
        const SaveResult result = writeListFile(list, fileName);
        if (result.saved) {
            return;
        }
        askAgain("Could not save " + fileName + ": " + result.reason);
    }
}

}  // namespace

int createList(WordList& list) {
    // The header still carries the title of the list being replaced.
    drawListHeader(list);

    // The first word is typed aside: the list held before stays whole, to come back to the
    // menu with, until the first word of the new one is finished.
    WordEntry firstWord;
    int words = 0;

    // One entry a row until an empty English or Foreign field, or until the list is full.
    while (words < kMaxWords) {
        const int k = words;
        WordEntry& entry = k == 0 ? firstWord : list.entries[k];

        englishColumn << setColour(kGreen) << k + 1 << ".";
        readAndRewrite(list, Form::english, k, kGreen, entry.english);
        if (entry.english[0] == '\0') {
            break;
        }

        // A move to (0, 0) is ignored, so it only makes the column active: the blinking cursor
        // goes to where its field starts.
        foreignColumn << moveTo(0, 0);
        readAndRewrite(list, Form::foreign, k, kLightBlue, entry.foreign);
        if (entry.foreign[0] == '\0') {
            break;
        }

        pluralColumn << moveTo(0, 0);  // active, as the Foreign column above
        readAndRewrite(list, Form::plural, k, kMagenta, entry.plural);

        if (k == 0) {
            list.entries[0] = firstWord;  // from here on the new list is the word list
        }
        words = k + 1;
        list.wordCount = static_cast<std::int16_t>(words);
    }

    // No word finished: the list held before is still there, and nothing is saved.
    if (words == 0) {
        return 0;
    }

    // A blank screen with the count, and the title prompt.
    clearAllWindows();
    mainWindow << setColour(kLightBlue) << "You have entered " << list.wordCount << " words."
               << newLine << newLine
               << "Enter a title for this list, or enter if you don't want one." << newLine;

    // The title as typed, or the default one when left empty.
    mainWindow << setColour(kBlue);
    const std::string title = readLine(listFileCanHold);
    setText(list.title, title.empty() ? kDefaultTitle : title.c_str(), kMaxTitleLength);

    // The file name, then the save; no confirmation follows.
    saveList(list);
    return 0;
}

}  // namespace lexbrio
