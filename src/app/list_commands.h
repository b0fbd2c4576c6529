// The list commands of the command line, which work on list files without a terminal:
// export a list as flashcard text, import such a text as list files, check list files.
#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"

namespace lexbrio {

// List file `name` as flashcard text for standard output; status 1 with the reason for
// standard error when it cannot be loaded ("lexbrio: could not load NAME: REASON").
CommandResult exportList(const std::string& name);

// Reads flashcard text or comma-separated values from `file` and saves its words as NAME.DAT
// (and NAME-2.DAT, NAME-3.DAT... past 50 words), NAME being `name` or, when empty, `file`'s
// name without its extension. Every change to a text is told, with its line, for standard
// error; each list
// written gets a line for standard output. An existing list file is replaced only when
// `force`. Status 0 when every list was written, 1 otherwise.
CommandResult importList(const std::string& file, const std::string& name, bool force);

// Loads each of `names` as Load would: a line "NAME: 23 words, title "T"" or "NAME: REASON"
// for each. Status 0 when every file holds a whole list, 1 otherwise.
CommandResult checkLists(const std::vector<std::string>& names);

}  // namespace lexbrio
