// The list file chooser that Load a list and Remove a list share.
#pragma once

#include <string>

namespace lexbrio {

enum class ChoiceOutcome {
    chosen,       // Enter on a name
    noListFiles,  // the current directory holds none: nothing drawn, no key read
    cancelled,    // Esc, or the file-limit message was shown and a key read
};

struct ListFileChoice {
    ChoiceOutcome outcome = ChoiceOutcome::cancelled;
    // For `chosen` only: the name as the file system has it, a bare name in the current
    // directory, to open or delete; and the same name as a text to show (UTF-8), for messages.
    std::string fileName;
    std::string shownName;
};

// Lists the current directory afresh and lets the user pick one list file, 23 to a page.
ListFileChoice chooseListFile();

}  // namespace lexbrio
