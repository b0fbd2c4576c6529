#include "activities/remove_list.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "activities/failure_message.h"
#include "listfiles/list_file_chooser.h"

namespace lexbrio {

int removeList(WordList&) {
    const ListFileChoice choice = chooseListFile();
    if (choice.outcome != ChoiceOutcome::chosen) {
        return 0;
    }
    // The bare real name, so the file chosen is the one deleted; unlink never takes a
    // directory that has come to stand under the name. A removal that works stays silent.
    if (::unlink(choice.fileName.c_str()) != 0) {
        showFailure("Could not remove " + choice.shownName + ": " + std::strerror(errno));
    }
    return 0;
}

}  // namespace lexbrio
