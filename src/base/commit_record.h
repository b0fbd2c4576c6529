// The commit record: what a batch of saves is about to put in place, written whole and synced
// before the first file is, and removed after the last. A run killed in between leaves it, and
// the next run in the directory finishes what the record names, so that the batch is whole.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexbrio {

// The record's one name, beside the files: hidden and not ending in ".DAT", so that no list
// file search shows it, and fixed, so that looking for it costs one stat.
inline constexpr char kCommitRecordName[] = ".lexbrio-commit";

// How a record's files go in place.
enum class CommitKind {
    // Each temporary renamed over its target, in order.
    rename,
    // Each temporary linked to its free target, in order; only when every link is made are the
    // temporaries removed. A target taken meanwhile undoes the batch: the links made go again.
    link,
};

struct CommitStep {
    std::string temporary;  // as this process names it
    std::string target;
    // The new content's size and hash: a target that has them once its temporary is gone was
    // put in place.
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
};

struct CommitRecord {
    pid_t writer = 0;
    CommitKind kind = CommitKind::rename;
    std::vector<CommitStep> steps;
};

// The hash a step records of its content.
std::uint64_t contentHash(std::string_view bytes);

// Writes `record` as the commit record of `directory` and syncs it; it appears under its name
// whole or not at all, and never replaces one that is there. 0, or the system's error number
// (EEXIST: a record is there).
int writeCommitRecord(const std::string& directory, const CommitRecord& record);

// Removes the record of `directory`: 0, or the system's error number.
int removeCommitRecord(const std::string& directory);

// The shown path of the record of `directory`.
std::string shownCommitRecord(const std::string& directory);

enum class PendingState {
    none,      // no record
    running,   // its writer still runs: it is that process's to finish
    finished,  // every file is in place and the record gone
    undone,    // a link's target had been taken: the links made and the temporaries are gone
    stuck,     // it cannot be finished or undone, or not read: left as it is, for the user
    waiting,   // (only from a look) its writer is gone: the next run that saves here finishes it
};

struct PendingCommit {
    PendingState state = PendingState::none;
    pid_t writer = 0;
    std::size_t files = 0;
    // For `stuck`, `waiting` and (from a look) `running`: what stands in the way and what is
    // left, as a sentence; names
    // as shownText() gives them.
    std::string report;
};

// Finishes the record of `directory` when its writer no longer runs, or undoes it where a
// link's target was taken since; a record that can be neither is left untouched.
PendingCommit finishPendingCommit(const std::string& directory);

// What finishPendingCommit would find, changing nothing: `none`, `running`, `waiting` for a
// record whose writer is gone, or `stuck` for one that cannot be read.
PendingCommit lookAtPendingCommit(const std::string& directory);

// What lookAtPendingCommit finds in each directory of `paths` (once each, in order) that
// holds a record: its report.
std::vector<std::string> pendingCommitReports(const std::vector<std::string>& paths);

// The last parts of the names of the temporaries that the record of `directory` names, which
// no cleaning of stale temporaries may remove while it is there; nullopt for a record that
// cannot be read, while which no temporary there may be removed.
std::optional<std::vector<std::string>> recordedTemporaries(const std::string& directory);

}  // namespace lexbrio
