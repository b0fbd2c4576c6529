#include "activities/test_words.h"

#include <string>

#include "activities/column_text.h"
#include "activities/list_screen.h"
#include "activities/load_list.h"
#include "base/unicode_text.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/layout.h"
#include "wordlist/list_file.h"

namespace lexbrio {
namespace {

enum class Verdict { right, wrong, quit };

// The words of the current page and the colours their answers were marked in, so that the page
// can be drawn again when a long answer has disturbed it.
class TestPage {
  public:
    explicit TestPage(const WordList& list) : list_(list) {}

    void start(int firstIndex) {
        first_ = firstIndex;
        drawListHeader(list_);
    }
    int rowOf(int index) const { return index - first_ + 1; }
    void marked(int index, Form form, int colour) { marks_[index][formIndex(form)] = colour; }

    // The line input's echo is not held to its column: a long answer runs on to the rows
    // below, and Enter on the screen's last row scrolls the whole screen. Rows below the word
    // hold nothing yet, so a run-on is cleared; a scroll means drawing the page again.
    void tidyAfterAnswer(int index, int answerScreenRow, const EchoSpill& spill) {
        if (spill.scrolls > 0) {
            redraw(index);
            return;
        }
        for (int r = answerScreenRow + 1; r <= answerScreenRow + spill.rowsBelow; ++r) {
            mainWindow << moveTo(1, r) << clearToEol;
        }
    }

  private:
    // The header and every word so far in the colours it was marked in; the word being asked
    // shows what it showed before its answer, the columns' cursors on its row.
    void redraw(int current) {
        drawListHeader(list_);
        for (int i = first_; i <= current; ++i) {
            const WordEntry& word = list_.entries[i];
            const int row = rowOf(i);
            englishColumn << moveTo(1, row) << asText(word.english);
            for (const Form form : {Form::foreign, Form::plural}) {
                const int colour = marks_[i][formIndex(form)];
                if (colour != 0) {
                    columnOf(form)
                        << moveTo(1, row) << setColour(colour) << asText(textOf(word, form));
                }
            }
            for (Window& column : columnWindows) {
                column << moveTo(1, row + 1);
            }
        }
        foreignColumn << setColour(kLightBlue) << moveTo(1, rowOf(current));
        pluralColumn << setColour(kMagenta) << moveTo(1, rowOf(current));
    }

    const WordList& list_;
    int first_ = 0;
    int marks_[kMaxWords][kFormCount] = {};  // 0 until marked; the English is never asked
};

// One answer: the prompt "n." at the column's cursor, the answer typed in the input colour,
// compared on at most as many characters as a list file holds of the form.
Verdict askFor(TestPage& page, Form form, int index, const char* expected) {
    columnOf(form) << index + 1 << "." << setColour(kBlue);
    const int answerRow = console().screen().cursorRow;
    EchoSpill spill;
    // What a field could store can be typed as the answer: the same characters are refused.
    const std::string typed = readLine(spill, listFileCanHold);
    page.tidyAfterAnswer(index, answerRow, spill);
    const std::string_view answer = cutToCells(typed, storedLength(form));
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

// Asks for one form of word `index` and marks the answer on the word's row, in the column's
// colour when right and in red when wrong. False when the user typed quit.
bool askAndMark(TestPage& page, Form form, int columnColour, int index, const char* rightAnswer,
                float& missed) {
    Window& window = columnOf(form);
    const int row = page.rowOf(index);
    switch (askFor(page, form, index, rightAnswer)) {
        case Verdict::right:
            showCorrect();
            markAnswer(window, row, columnColour, rightAnswer);
            page.marked(index, form, columnColour);
            return true;
        case Verdict::quit:
            return false;
        case Verdict::wrong:
            showIncorrect(missed);
            markAnswer(window, row, kRed, rightAnswer);
            window << setColour(columnColour);
            page.marked(index, form, kRed);
            return true;
    }
    return true;
}

}  // namespace

int testWords(WordList& list) {
    // Nothing to test yet: let the user load a list, without Load reviewing it itself.
    loadListIfEmpty(list);

    // The title and the headings over three empty columns.
    const int pageSize = screenHeight - 4;
    TestPage page(list);
    page.start(0);

    // Half a point is missed for each wrong form.
    float missed = 0.0F;

    // One row per word. A page stops a row short of the columns' last row: a line input
    // there would scroll the whole screen.
    for (int i = 0; i < list.wordCount; ++i) {
        if (i != 0 && i % pageSize == 0) {
            mainWindow << moveTo(1, 2) << setColour(kRed) << "Next page. Hit a key"
                       << setColour(kLightCyan);
            // The whole key: an arrow's scan code would be typed into the next answer.
            readWholeKey();
            page.start(i);
        }
        const WordEntry& word = list.entries[i];

        writeColumnText(englishColumn, word.english);

        // Ask for the foreign word, then the plural, marking each at once; quit ends here.
        if (!askAndMark(page, Form::foreign, kLightBlue, i, word.foreign, missed) ||
            !askAndMark(page, Form::plural, kMagenta, i, word.plural, missed)) {
            return 0;
        }
    }

    // The score: the division in double precision, rounded once to single precision.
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
    readWholeKey();
    return 0;
}

}  // namespace lexbrio
