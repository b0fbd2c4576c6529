#include "activities/remove_list.h"

#include <unistd.h>

#include "listfiles/list_file_chooser.h"

namespace lexbrio {

int removeList(WordList&) {
    const ListFileChoice choice = chooseListFile();
    if (choice.outcome == ChoiceOutcome::chosen) {
        // The bare real name, so the file chosen is the one deleted; unlink never takes a
        // directory that has come to stand under the name. A refusal stays silent.
        ::unlink(choice.fileName.c_str());
    }
    return 0;
}

}  // namespace lexbrio
