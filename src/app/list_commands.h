// The list commands of the command line, which work on list files without a terminal:
// export lists as one deck, import a deck as list files, check list files.
#pragma once

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace lexbrio {

// List files `names`, in order, as one deck for standard output, titled as deckTitle
// (decks/deck_import.h) says; status 1 with the reason for standard error when one cannot
// be loaded ("lexbrio: could not load NAME: REASON"), and also when a directory of the lists
// holds a save left unfinished, which it tells of (base/commit_record.h) and leaves alone.
CommandResult exportLists(const std::vector<std::string>& names);

struct ImportRequest {
    std::string file;  // the deck; "-" for `input`
    std::string name;  // the lists' NAME; empty: FILE's name without its extension
    ImportOptions options;
    int input = STDIN_FILENO;  // read whole for FILE "-"
    // Called once, when every check has passed and before anything is written, with what the
    // command has said so far (the plan, the changes): the program prints it then, so that the
    // plan is seen before the lists are made, and the text is taken from the result.
    std::function<void(CommandResult&)> beforeWriting;
    // For tests: called when every list is written to its temporary file, just before they
    // are all put in place.
    std::function<void()> beforeCommit;
};

// Reads the deck `request.file` and saves its words as NAME.DAT (and NAME-2.DAT,
// NAME-3.DAT... past 50 words). First every check that can refuse, and nothing written when
// one does: the deck must be an ordinary file; no list may replace a file unless
// `options.force` (and then only an ordinary file that is not read-only), nor leave more list
// files in the directory than the chooser shows. Then the plan for standard output (the
// separator, the columns, the header row, the words and lists) and one line for each kind
// of change for standard error (with `options.verbose` one for each change), and the lists,
// saved together: without `force` only where their names are free, so that a file that
// appears meanwhile is kept and the lists already made are removed again; with it, all
// written before any is put in place. A save a killed run left unfinished there is finished
// first, and this one goes in place under a commit record too. Status 0 when the lists were
// written or, for a dry run, nothing stood in their way; 1 otherwise.
CommandResult importList(const ImportRequest& request);

// Loads each of `names` as Load would: a line "NAME: 23 words, title "T"" or "NAME: REASON"
// for each, and a line for standard error for a save left unfinished in their directory.
// Status 0 when every file holds a whole list and no such save is there, 1 otherwise.
CommandResult checkLists(const std::vector<std::string>& names);

}  // namespace lexbrio
