#include "activities/test_words.h"

#include <string>

#include "activities/column_text.h"
#include "activities/list_screen.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/layout.h"
#include "listfiles/load_list.h"

namespace lexbrio {
namespace {

constexpr char kBell = 7;

enum class Verdict { right, wrong, quit };

// One answer: the prompt "n." at the column's cursor, the answer typed in the input colour,
// compared on at most the longest text a word holds.
Verdict askFor(Window& column, int wordNumber, const char* expected) {
    column << wordNumber << "." << setColour(kBlue);
    std::string answer = readLine();
    if (answer.size() > static_cast<std::size_t>(kMaxTextLength)) {
        answer.resize(kMaxTextLength);
    }
    if (sameIgnoringCase(answer, expected)) {
        return Verdict::right;
    }
    return sameIgnoringCase(answer, "quit") ? Verdict::quit : Verdict::wrong;
}

void showCorrect() {
    // Two spaces, so that it covers "Incorrect!" entirely.
    mainWindow << setColour(kGreen) << moveTo(1, 1) << "Correct!  ";
}

void showIncorrect(float& missed) {
    mainWindow << moveTo(1, 1) << setColour(kRed) << kBell << "Incorrect!" << kBell
               << setColour(kLightCyan);
    missed += 0.5F;
}

// The right answer replaces the prompt and the typed answer on the word's row.
void markAnswer(Window& column, int row, int colour, const char* rightAnswer) {
    column << moveTo(1, row) << clearToEol << setColour(colour);
    writeColumnText(column, rightAnswer);
}

// Asks for one form of word n and marks the answer on the word's row, in the column's colour
// when right and in red when wrong. False when the user typed quit.
bool askAndMark(Window& column, int columnColour, int wordNumber, int row, const char* rightAnswer,
                float& missed) {
    switch (askFor(column, wordNumber, rightAnswer)) {
        case Verdict::right:
            showCorrect();
            markAnswer(column, row, columnColour, rightAnswer);
            return true;
        case Verdict::quit:
            return false;
        case Verdict::wrong:
            showIncorrect(missed);
            markAnswer(column, row, kRed, rightAnswer);
            column << setColour(columnColour);
            return true;
    }
    return true;
}

}  // namespace

int testWords(WordList& list) {
    // 1. Nothing to test yet: let the user load a list, without Load reviewing it itself.
    loadListIfEmpty(list);

    // 2. The title and the headings over three empty columns.
    drawListHeader(list);

    // 3.
    float missed = 0.0F;

    // 4. One row per word. A page stops a row short of the columns' last row: a line input
    // there would scroll the whole screen.
    const int pageSize = screenHeight - 4;
    for (int i = 0; i < list.wordCount; ++i) {
        if (i != 0 && i % pageSize == 0) {
            mainWindow << moveTo(1, 2) << setColour(kRed) << "Next page. Hit a key"
                       << setColour(kLightCyan);
            // The whole key: an arrow's scan code would be typed into the next answer.
            readWholeKey();
            drawListHeader(list);
        }
        const WordEntry& word = list.entries[i];
        const int wordNumber = i + 1;
        const int row = i % pageSize + 1;

        writeColumnText(englishColumn, word.english);

        // 4.2 - 4.7, then 4.8 - 4.11: the foreign word, then the plural.
        if (!askAndMark(foreignColumn, kLightBlue, wordNumber, row, word.foreign, missed) ||
            !askAndMark(pluralColumn, kMagenta, wordNumber, row, word.plural, missed)) {
            return 0;
        }
    }

    // 5. The score: the division in double precision, rounded once to single precision.
    const float score = static_cast<float>(list.wordCount) - missed;
    float percentage = 0.0F;  // no words, nothing missed: 0 out of 0 is written as 0%
    if (list.wordCount > 0) {
        percentage =
            static_cast<float>((static_cast<double>(list.wordCount) - static_cast<double>(missed)) /
                               static_cast<double>(list.wordCount) * 100.0);
    }
    clearAllWindows();
    mainWindow << setColour(kLightBlue) << "You got " << score << " out of "
               << static_cast<int>(list.wordCount) << ", which is " << percentage << "%.";
    mainWindow << setColour(kLightCyan) << newLine << "Hit a key to return to menu.";
    readKey();
    return 0;
}

}  // namespace lexbrio
