#include "app/program.h"

#include "activities/create_list.h"
#include "activities/failure_message.h"
#include "activities/load_list.h"
#include "activities/remove_list.h"
#include "activities/review.h"
#include "activities/test_words.h"
#include "app/main_menu.h"
#include "app/version.h"  // made by the build
#include "base/commit_record.h"
#include "base/cp437.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/layout.h"

namespace lexbrio {

// All zero until the first activity takes it, so that its 16 KB cost no memory at the menu.
constinit WordList wordList = kUnwrittenList;

void quitProgram(int& keepRunning) {
    keepRunning = 0;
}

namespace {

void reviewHandler(int& keepRunning) {
    keepRunning = reviewWords(readyList(wordList)) + 1;
}
void testHandler(int& keepRunning) {
    keepRunning = testWords(readyList(wordList)) + 1;
}
void loadHandler(int& keepRunning) {
    keepRunning = loadList(readyList(wordList)) + 1;
}
void createHandler(int& keepRunning) {
    keepRunning = createList(readyList(wordList)) + 1;
}
void removeHandler(int& keepRunning) {
    keepRunning = removeList(readyList(wordList)) + 1;
}

void showStartupNotice(std::string_view contact) {
    mainWindow << "Lexbrio, a vocabulary drill for the colour text screen." << newLine
               << "Please send a note to" << newLine << contact << " if you use this program."
               << newLine;
    mainWindow << setColour(kRed) << newLine << newLine << "Hit a key to continue.....";
    mainWindow << setColour(kLightCyan);
}

}  // namespace

int lexbrioMain() {
    return lexbrioMain(kContact);
}

int lexbrioMain(std::string_view contact) {
    MenuHandler menuHandlers[kMenuEntries];
    menuHandlers[0] = reviewHandler;
    menuHandlers[1] = testHandler;
    menuHandlers[2] = loadHandler;
    menuHandlers[3] = createHandler;
    menuHandlers[4] = removeHandler;
    menuHandlers[5] = quitProgram;

    // The four windows as found at start: each the whole screen, none active yet.
    resetWindows();
    screenWidth = console().screen().width();
    screenHeight = console().screen().height();
    layOutWindows();

    int keepRunning = 0;
    clearAllWindows();
    // A save that a killed run left unfinished here is finished before anything else (on the
    // terminal the start has done so already, before any wait for the terminal); one that
    // cannot be is the user's to see first, as a list that could not be loaded is.
    const PendingCommit pending = finishPendingCommit(".");
    if (pending.state == PendingState::stuck) {
        showFailure(utf8ToCp437(pending.report));
        mainWindow << setColour(kLightCyan);
        clearAllWindows();
    }
    showStartupNotice(contact);
    readWholeKey();

    do {
        menuHandlers[showMenu()](keepRunning);
    } while (keepRunning != 0);

    clearAllWindows();
    console().flush();
    return 0;
}

}  // namespace lexbrio
