// The steps of an import, in the order it takes them: the deck read, the target resolved, the
// lists made, the room checked, the lists prepared with the plan, written, reported. Each step
// that can refuse gives the reason ("lexbrio: REASON"), empty when the import goes on; nothing
// is written before the writing step, and a refusal before it leaves nothing behind.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/list_commands.h"
#include "base/safe_save.h"
#include "decks/deck_import.h"
#include "decks/deck_reader.h"

namespace lexbrio {

// The far bound of a deck: far above any word list a person keeps (a hundred thousand words),
// and little memory.
inline constexpr std::size_t kMostImportBytes = 16 * 1024 * 1024;

// What import says of a deck whose lines no separator splits, after its plan.
inline constexpr char kNoSeparatorMessage[] =
    "found no separator: every line is one text; --separator names one";

// The deck as messages name it: its file, or "standard input".
std::string shownDeckName(const ImportRequest& request);

// The deck `request.file` (standard input for "-") read into `read`: an ordinary file, within
// the bound, with words to import. `shownFile` names it in messages. Only the words the import
// can write are kept: those of --words, and no more than the chooser's lists hold. A deck that
// no separator splits is refused, with the plan left to tell.
std::string readDeckFile(const ImportRequest& request, const std::string& shownFile,
                         DeckReading& read);

// Where the lists go and what they are called.
struct ImportTarget {
    std::string base;       // the lists' path without ".DAT": NAME, in --into's directory
    std::string leaf;       // NAME's last part: the lists' file names and the title from it
    std::string parent;     // the directory part of `base`; empty for the current directory
    std::string directory;  // `parent`, or "." for the current directory
    std::string where;      // the directory as messages name it
};

// NAME (or FILE's name without its extension), in --into's directory.
std::string resolveTarget(const ImportRequest& request, ImportTarget& target);

// The lists of the words to import and their paths.
struct ImportLists {
    std::vector<ImportedList> lists;  // made once the room is checked
    std::vector<std::string> paths;   // in the target's directory
    std::vector<std::string> leaves;  // their file names alone
    std::size_t first = 1;            // the words they hold, from 1
    std::size_t last = 0;
};

// The names of the lists that --words (else every word) makes.
std::string nameLists(const DeckReading& read, const ImportTarget& target,
                      const ImportOptions& options, const std::string& shownFile,
                      ImportLists& made);

// The lists themselves, titled from the deck or from NAME (in code page 437 alone with
// `pcLetters`).
void makeLists(const DeckReading& read, const ImportTarget& target, bool pcLetters,
               ImportLists& made);

// What the directory holds, as the room check found it.
struct ImportRoom {
    bool directoryMissing = false;       // --into's directory, made only for the writing
    std::vector<std::string> listFiles;  // the list files already there
};

// Whether the lists may be made there: the directory there or makeable, and no more list files
// after the import than the chooser shows.
std::string checkRoom(const ImportTarget& target, const ImportLists& made,
                      const ImportOptions& options, ImportRoom& room);

// The lists, ready to be written: the batch holds them, and the directory --into names is made
// (and removed again should the writing fail).
struct PreparedLists {
    explicit PreparedLists(bool force)
        : batch(force ? SaveMode::replaceOrdinaryFile : SaveMode::create) {}
    // However the import ends before the lists are written (out of memory too), the directory
    // made for them goes; the batch removes its temporaries.
    ~PreparedLists() {
        if (!written) {
            batch.abort();    // its temporaries first, so that the directory is empty
            undoDirectory();  // nobody is left to be told, should it stay
        }
    }
    PreparedLists(const PreparedLists&) = delete;
    PreparedLists& operator=(const PreparedLists&) = delete;

    SaveBatch batch;
    std::string madeDirectory;  // the directory made for them; empty when none was
    bool written = false;

    // Removes the directory made for the lists, when one was; when it cannot, says which
    // directory is left and why, else gives nothing.
    std::string undoDirectory();
};

// Makes --into's directory (unless a dry run) and adds every list to the batch, refused as the
// safe save refuses a name; then the plan's text into `plan`.
std::string prepareLists(const ImportRequest& request, const DeckReading& read,
                         const ImportTarget& target, const ImportLists& made,
                         const ImportRoom& room, PreparedLists& prepared, std::string& plan);

// Writes the lists, all or none: what a failure left, the message names. `soFar` is what the
// command has said before (for request.beforeWriting).
std::string writeLists(const ImportRequest& request, PreparedLists& prepared, CommandResult& soFar);

// A line for each list written: "NAME.DAT: 50 words, title "T"".
std::string listsReport(const ImportLists& made);

}  // namespace lexbrio
