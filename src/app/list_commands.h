// The list commands of the command line, which work on list files without a terminal:
// export a list as flashcard text, import such a text as list files, check list files.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace lexbrio {

// Writes list file `name` to `out` as flashcard text. 0, or 1 with the reason on `err` when it
// cannot be loaded ("lexbrio: could not load NAME: REASON") or `out` cannot be written.
int exportList(const std::string& name, std::ostream& out, std::ostream& err);

// Reads flashcard text or comma-separated values from `file` and saves its words as NAME.DAT
// (and NAME-2.DAT, NAME-3.DAT... past 50 words), NAME being `name` or, when empty, `file`'s
// name without its extension. Every change to a text goes to `err` with its line; each list
// written gets a line on `out`. An existing list file is replaced only when `force`. 0 when
// every list was written, 1 otherwise.
int importList(const std::string& file, const std::string& name, bool force, std::ostream& out,
               std::ostream& err);

// Loads each of `names` as Load would and prints "NAME: 23 words, title "T"" or
// "NAME: REASON". 0 when every file holds a whole list, 1 otherwise.
int checkLists(const std::vector<std::string>& names, std::ostream& out, std::ostream& err);

}  // namespace lexbrio
