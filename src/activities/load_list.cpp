#include "activities/load_list.h"

#include "activities/create_list.h"
#include "activities/failure_message.h"
#include "activities/review.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/layout.h"
#include "listfiles/list_file_chooser.h"
#include "wordlist/list_file.h"

namespace lexbrio {
namespace {

// Raises the word list's loadNesting while it lives: input that ends in the middle of the
// load unwinds through here and cannot leave it raised.
class NestedLoad {
  public:
    explicit NestedLoad(WordList& list) : list_(list) { ++list_.loadNesting; }
    ~NestedLoad() { --list_.loadNesting; }
    NestedLoad(const NestedLoad&) = delete;
    NestedLoad& operator=(const NestedLoad&) = delete;

  private:
    WordList& list_;
};

}  // namespace

void loadListIfEmpty(WordList& list) {
    if (list.wordCount == 0) {
        const NestedLoad nested(list);
        loadList(list);
    }
}

int loadList(WordList& list) {
    const ListFileChoice choice = chooseListFile();
    switch (choice.outcome) {
        case ChoiceOutcome::cancelled:
            return 0;
        case ChoiceOutcome::noListFiles:
            createList(list);
            mainWindow << setColour(kCyan);
            break;
        case ChoiceOutcome::chosen: {
            const ReadResult result = readListFile(list, choice.fileName);
            if (!result.whole()) {
                // The reader leaves the word list alone on a file it cannot use.
                showFailure("Could not load " + choice.shownName + ": " + result.reason);
                return 0;
            }
            break;
        }
    }
    mainWindow << cursorShape(CursorShape::normal);
    if (list.loadNesting == 0) {
        reviewWords(list);
    }
    return 0;
}

}  // namespace lexbrio
