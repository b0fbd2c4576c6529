/*
 * Carries out export, import and check, handing back a status and the texts for both outputs
 * instead of printing them. Export and check load each name with readListFile and add what is
 * known of unfinished saves. Import is a chain of steps that fill shared records in turn: the deck
 * read, then the target, the names, the room, the lists and the prepared batch. Each step relies
 * on the records before it, and a non-empty reason from one ends the chain.
 */
#include "app/list_commands.h"

#include <utility>

#include "app/import_plan.h"
#include "app/import_steps.h"
#include "app/list_text.h"
#include "base/commit_record.h"
#include "base/shown_text.h"
#include "decks/deck_import.h"
#include "decks/flashcards.h"
#include "wordlist/list_file.h"

namespace lexbrio {
namespace {

// The lists of a save that was not finished may be some from it and some from before.
std::string pendingSaveNotes(const std::vector<std::string>& names) {
    // Stays empty when no report is pending; both callers take any text here as a reason for
    // status 1.
    std::string notes;
    for (const std::string& report : pendingCommitReports(names)) {
        notes += "lexbrio: " + report + "\n";
    }
    return notes;
}

}  // namespace

CommandResult exportLists(const std::vector<std::string>& names) {
    std::vector<WordList> lists(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const ReadResult read = readListFile(lists[i], names[i]);
        // The first list that fails ends the export with no deck text at all, so standard output
        // never gets part of a deck.
        if (!read.whole()) {
            return {1,
                    {},
                    "lexbrio: could not load " + shownText(names[i]) + ": " + read.reason + '\n' +
                        pendingSaveNotes(names)};
        }
    }
    // An unfinished save does not hold the deck back: it is still given, with the notes and status
    // 1 beside it.
    const std::string notes = pendingSaveNotes(names);
    return {notes.empty() ? 0 : 1, flashcardText(lists, deckTitle(lists)), notes};
}

CommandResult importList(const ImportRequest& request) {
    const ImportOptions& options = request.options;
    CommandResult result;
    // Adds to the texts gathered so far, so a plan or changes already in `result` go out with the
    // reason.
    const auto fail = [&](const std::string& why) {
        result.status = 1;
        result.err += "lexbrio: " + why + '\n';
        return result;
    };
    const std::string shownFile = shownDeckName(request);
    DeckReading read;
    if (std::string why = readDeckFile(request, shownFile, read); !why.empty()) {
        if (read.error.empty() && read.layout.separatorSource == SeparatorSource::none) {
            // Every word would be left out for want of a foreign text: the plan shows why.
            result.out += layoutText(read, shownFile);
            return fail(why);
        }
        result.err += changesText(read, shownFile, options.verbose);
        return fail(why);
    }
    ImportTarget target;
    ImportLists made;
    ImportRoom room;
    // Every check that can refuse, before anything is said of the texts or written.
    if (std::string why = resolveTarget(request, target); !why.empty()) {
        return fail(why);
    }
    // What a killed run left unfinished there is finished before anything there is counted.
    if (const PendingCommit pending =
            options.dryRun ? PendingCommit{} : finishPendingCommit(target.directory);
        pending.state == PendingState::stuck) {
        return fail(pending.report);
    }
    if (std::string why = nameLists(read, target, options, shownFile, made); !why.empty()) {
        return fail(why);
    }
    if (std::string why = checkRoom(target, made, options, room); !why.empty()) {
        return fail(why);
    }
    makeLists(read, target, options.deck.pcLetters, made);
    // From here every return runs the destructor of `prepared`: unless `written` is set, it drops
    // the temporaries and the directory made, which also cleans up after a refusal.
    PreparedLists prepared(options.force);
    std::string plan;
    if (std::string why = prepareLists(request, read, target, made, room, prepared, plan);
        !why.empty()) {
        return fail(why);
    }
    // Must be in `result` before writeLists, which passes it to beforeWriting. The program's
    // callback prints and clears both texts, so only the report added at the end is left to
    // deliver.
    result.out += plan;
    result.err += changesText(read, shownFile, options.verbose);
    if (options.dryRun) {
        result.out += storedWordsText(read, made.first, made.last);
        result.out += "Nothing was written: a dry run.\n";
        return result;
    }
    if (std::string why = writeLists(request, prepared, result); !why.empty()) {
        return fail(why);
    }
    result.out += listsReport(made);
    return result;
}

CommandResult checkLists(const std::vector<std::string>& names) {
    CommandResult result;
    // Unlike export, goes on past a file that fails, so each name gets its line.
    for (const std::string& name : names) {
        WordList list;
        const ReadResult read = readListFile(list, name);
        if (read.whole()) {
            result.out += shownText(name) + ": " +
                          wordsText(static_cast<std::size_t>(list.wordCount)) + ", title " +
                          inQuotes(shownTitle(list.title)) + "\n";
        } else {
            result.out += shownText(name) + ": " + read.reason + '\n';
            result.status = 1;
        }
    }
    result.err += pendingSaveNotes(names);
    // Only the pending notes write to `err` here, so any text means an unfinished save, and the
    // status is 1 even if every list was whole.
    if (!result.err.empty()) {
        result.status = 1;
    }
    return result;
}

}  // namespace lexbrio
