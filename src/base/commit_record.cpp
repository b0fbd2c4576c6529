/*
 * Makes a save of several files recoverable by writing down its steps before they are carried out.
 * writeCommitRecord puts the list under a fixed name in a directory; if the writer dies,
 * finishPendingCommit finds it, works out from the disk how far each step got, and completes the
 * batch or takes it back. lookAtPendingCommit makes the same judgement without changing anything.
 * The record is removed last, so a run that is itself interrupted leaves enough for the next one
 * to start again. No progress is stored: the temporaries and targets are the only state.
 */
#include "base/commit_record.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>

#include "base/posix_io.h"
#include "base/save_temporaries.h"
#include "base/shown_text.h"

namespace lexbrio {

namespace {

namespace fs = std::filesystem;

// The record's form, plain text:
//   lexbrio commit record 1
//   writer PID
//   kind rename|link
//   step SIZE HASH LENGTH:TEMPORARY LENGTH:TARGET     (one a file, in order; HASH in hex)
//   end
// A name is its length in bytes, a colon and the bytes, so that any name reads back as it was.
// A path is relative to the record's directory when it lies in it, so that the directory may
// be moved or mounted elsewhere before the next run; otherwise absolute.
constexpr std::string_view kHeader = "lexbrio commit record 1\n";
constexpr std::string_view kEnd = "end\n";
// Far more than any batch of list files names; a bound on what a damaged record costs.
constexpr std::size_t kMostRecordBytes = 64 * 1024 * 1024;

// Joined as the path library joins them, without its parsing: this runs at every start.
std::string recordPath(const std::string& directory) {
    // An empty directory gives the bare name, because a leading slash would point at the root.
    // "lists" and "lists/" both give one slash before the name.
    if (directory.empty()) {
        return kCommitRecordName;
    }
    return directory + (directory.back() == '/' ? "" : "/") + kCommitRecordName;
}

// Gives the form of a path that goes into the record; resolvedPath is its inverse and must change
// with it. In directory "lists", "lists/./a.txt" is normalised to "lists/a.txt" and recorded as
// "a.txt".
std::string recordedPath(const std::string& directory, const std::string& path) {
    const fs::path file = fs::path(path).lexically_normal();
    const fs::path base = fs::path(directory).lexically_normal();
    if (file.is_absolute() == base.is_absolute()) {
        const fs::path inside = base == "." ? file : file.lexically_relative(base);
        // A first part of ".." means the file lies outside the directory, so a relative name would
        // stop being right once the directory moved.
        if (!inside.empty() && *inside.begin() != "..") {
            return inside.string();
        }
    }
    std::error_code ignored;
    // Also reached when one path is absolute and the other relative, as the two cannot be compared
    // by their text alone.
    return fs::absolute(file, ignored).string();
}

std::string resolvedPath(const std::string& directory, const std::string& recorded) {
    const fs::path file = recorded;
    // With "." the recorded name is returned bare, so that messages and system calls see "a.txt"
    // and not "./a.txt".
    return file.is_absolute() || directory == "." ? recorded
                                                  : (fs::path(directory) / file).string();
}

std::string recordText(const std::string& directory, const CommitRecord& record) {
    std::string text(kHeader);
    text += "writer " + std::to_string(record.writer) + "\n";
    text += record.kind == CommitKind::rename ? "kind rename\n" : "kind link\n";
    for (const CommitStep& step : record.steps) {
        // A 64-bit value takes at most 16 hexadecimal digits. to_chars writes no terminator, so
        // the zeroed 17th byte is what ends the string.
        char hash[17] = {};
        std::to_chars(hash, hash + 16, step.hash, 16);
        text += "step " + std::to_string(step.size) + " " + hash;
        for (const std::string* path : {&step.temporary, &step.target}) {
            const std::string recorded = recordedPath(directory, *path);
            // The length counts bytes and lets a name hold spaces, colons or line breaks: "a
            // b.txt" is written as "7:a b.txt".
            text += " " + std::to_string(recorded.size()) + ":" + recorded;
        }
        text += "\n";
    }
    text += kEnd;
    return text;
}

// Reads a record's text from the front of `text`.
class RecordReader {
  public:
    explicit RecordReader(std::string_view text) : text_(text) {}

    // Takes the expected text off the front only when it matches. A failed try consumes nothing,
    // which lets the parser test one alternative after another.
    bool literal(std::string_view expected) {
        if (!text_.starts_with(expected)) {
            return false;
        }
        text_.remove_prefix(expected.size());
        return true;
    }

    template <typename Number>
    bool number(Number& value, int base = 10) {
        // from_chars skips no spaces and reports a value that does not fit the type, so an
        // overflowing number makes the record unreadable instead of wrapping.
        const auto [end, error] =
            std::from_chars(text_.data(), text_.data() + text_.size(), value, base);
        if (error != std::errc() || end == text_.data()) {
            return false;
        }
        text_.remove_prefix(static_cast<std::size_t>(end - text_.data()));
        return true;
    }

    bool name(std::string& value) {
        std::size_t length = 0;
        // The length comes from the file, so it is held against what is left before any bytes are
        // taken. An empty name is refused at the end, since no step can act on it.
        if (!number(length) || !literal(":") || length > text_.size()) {
            return false;
        }
        value.assign(text_.substr(0, length));
        text_.remove_prefix(length);
        return !value.empty();
    }

  private:
    std::string_view text_;
};

std::optional<CommitRecord> parsedRecord(const std::string& directory, std::string_view text) {
    RecordReader reader(text);
    CommitRecord record;
    // The writer must be above 0 because kill() takes 0 and negative numbers as groups of
    // processes, and writerRuns would then ask about the wrong ones.
    if (!reader.literal(kHeader) || !reader.literal("writer ") || !reader.number(record.writer) ||
        record.writer <= 0 || !reader.literal("\nkind ")) {
        return std::nullopt;
    }
    if (reader.literal("link\n")) {
        record.kind = CommitKind::link;
    } else if (!reader.literal("rename\n")) {
        return std::nullopt;
    }
    while (reader.literal("step ")) {
        CommitStep step;
        if (!reader.number(step.size) || !reader.literal(" ") || !reader.number(step.hash, 16) ||
            !reader.literal(" ") || !reader.name(step.temporary) || !reader.literal(" ") ||
            !reader.name(step.target) || !reader.literal("\n")) {
            return std::nullopt;
        }
        step.temporary = resolvedPath(directory, step.temporary);
        step.target = resolvedPath(directory, step.target);
        record.steps.push_back(std::move(step));
    }
    // The end line shows that the text was not cut short between two steps. A record without steps
    // is refused as well, having nothing to finish.
    if (!reader.literal(kEnd) || record.steps.empty()) {
        return std::nullopt;
    }
    return record;
}

// The bytes of the ordinary file `path`, up to `most`; nullopt when it cannot be read or is
// larger.
std::optional<std::string> fileBytes(const std::string& path, std::size_t most) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps a FIFO
    // of that name from holding up the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uintmax_t>(status.st_size) <= most) {
        bytes.emplace();
        char buffer[65536];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
            // An interrupted read arrives here with got at -1; the clamp to 0 appends nothing and
            // the loop tries again.
            bytes->append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        }
        // The size is tested a second time because the file may have grown after fstat.
        if (got < 0 || bytes->size() > most) {
            bytes.reset();
        }
    }
    ::close(fd);
    return bytes;
}

// Whether `path` holds the content a step put there.
bool holdsContent(const std::string& path, const CommitStep& step) {
    struct stat status {};
    // Comparing sizes first avoids reading a file that cannot match. stat follows a symbolic link
    // but fileBytes does not, so a link at the target counts as not holding the content.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) != step.size) {
        return false;
    }
    const std::optional<std::string> bytes = fileBytes(path, step.size);
    return bytes && contentHash(*bytes) == step.hash;
}

// Signal 0 delivers nothing and only asks whether the process exists. Any error but ESRCH, such as
// EPERM for another user's process, counts as running, so that a live writer's files are left
// alone.
bool writerRuns(pid_t writer) {
    // This process writes no record that it has not removed before anyone looks: one with
    // its number is from a process of the same number before the system restarted.
    return writer != ::getpid() && (::kill(writer, 0) == 0 || errno != ESRCH);
}

std::string whereText(const std::string& directory) {
    return directory == "." ? std::string("the current directory") : shownText(directory);
}

// Makes the renames, links and removals of a record's files durable.
void syncRecordDirectories(const std::string& directory, const CommitRecord& record) {
    // A rename changes the directory of the temporary as well as that of the target, so both
    // parents are gathered, each one once.
    std::vector<std::string> directories = {directory};
    for (const CommitStep& step : record.steps) {
        for (const std::string* path : {&step.temporary, &step.target}) {
            const std::string parent = directoryOf(*path);
            if (std::find(directories.begin(), directories.end(), parent) == directories.end()) {
                directories.push_back(parent);
            }
        }
    }
    for (const std::string& each : directories) {
        syncDirectory(each);
    }
}

// Where a step of a record left by a process that is gone stands.
enum class StepState {
    waiting,  // the temporary is there, not yet in place
    linked,   // the temporary is linked to its target, and still there
    placed,   // the temporary is gone and its target holds the new content
    taken,    // a link's target is another file
    lost,     // the temporary is gone and its target does not hold the new content
};

StepState stepState(CommitKind kind, const CommitStep& step) {
    struct stat temporary {};
    if (::lstat(step.temporary.c_str(), &temporary) != 0) {
        // With the temporary gone there is no inode left to compare, so the size and hash in the
        // record decide whether the target is the new file.
        return holdsContent(step.target, step) ? StepState::placed : StepState::lost;
    }
    // A rename replaces whatever is at its target, so a temporary that still exists is all that
    // matters. It follows that taken and linked arise for links alone.
    if (kind == CommitKind::rename) {
        return StepState::waiting;
    }
    struct stat target {};
    if (::lstat(step.target.c_str(), &target) != 0) {
        return StepState::waiting;
    }
    // Two names with the same device and inode are one file. A different file is taken even if its
    // bytes are equal, because it is not the one this batch linked.
    return target.st_dev == temporary.st_dev && target.st_ino == temporary.st_ino
               ? StepState::linked
               : StepState::taken;
}

// Finishes or undoes a record left by a process that is gone.
class PendingWork {
  public:
    PendingWork(std::string directory, CommitRecord record)
        : directory_(std::move(directory)), record_(std::move(record)) {
        result_.writer = record_.writer;
        result_.files = record_.steps.size();
    }

    PendingCommit run() {
        // All steps are examined before the first change, so a record that cannot be carried
        // through is reported with the files as they were found.
        const std::vector<StepState> states = stepStates();
        if (const std::optional<std::string> why = cannotFinish(states)) {
            return stuck(*why);
        }
        const auto has = [&](StepState state) {
            return std::find(states.begin(), states.end(), state) != states.end();
        };
        // One taken name turns the whole batch back, so that a link save puts all its files in
        // place or none. With three links made and the fourth name taken, the three are removed
        // again.
        if (has(StepState::taken)) {
            return undo(shownText(firstIn(states, StepState::taken).target) + " was taken");
        }
        return finish(states);
    }

    // What run() would find it cannot do, found without changing anything; none when it can
    // finish or undo the record.
    std::optional<PendingCommit> look() {
        // An undo still to come is not reported here: a taken target without a placed step gives
        // none, just as a finishable record does.
        if (const std::optional<std::string> why = cannotFinish(stepStates())) {
            return stuck(*why);
        }
        return std::nullopt;
    }

  private:
    std::vector<StepState> stepStates() const {
        std::vector<StepState> states;
        for (const CommitStep& step : record_.steps) {
            states.push_back(stepState(record_.kind, step));
        }
        return states;
    }

    const CommitStep& firstIn(const std::vector<StepState>& states, StepState state) const {
        // The state must occur in states. If it did not, find would return the end and the index
        // would be one past the last step.
        return record_.steps[static_cast<std::size_t>(
            std::find(states.begin(), states.end(), state) - states.begin())];
    }

    // Why the record can be neither finished nor undone, if it cannot.
    std::optional<std::string> cannotFinish(const std::vector<StepState>& states) const {
        const auto has = [&](StepState state) {
            return std::find(states.begin(), states.end(), state) != states.end();
        };
        // Lost is tested before taken because a missing file rules out finishing whatever the
        // other steps say.
        if (has(StepState::lost)) {
            const CommitStep& lost = firstIn(states, StepState::lost);
            return "cannot be finished: the new " + shownText(lost.target) + ", in " +
                   shownText(lost.temporary) + ", is gone. Nothing was changed; " +
                   shownCommitRecord(directory_) + " names every file.";
        }
        // undo recognises its own links by comparing them with their temporaries. A placed step
        // has no temporary any more, so its target could not be told apart and taken back.
        if (has(StepState::taken) && has(StepState::placed)) {
            return "cannot be finished or undone: " +
                   shownText(firstIn(states, StepState::taken).target) +
                   " is another file now. Nothing was changed; " + shownCommitRecord(directory_) +
                   " names every file.";
        }
        return std::nullopt;
    }

    PendingCommit stuck(const std::string& why) {
        result_.state = PendingState::stuck;
        result_.report = "A save that process " + std::to_string(record_.writer) +
                         " left unfinished in " + whereText(directory_) + " " + why;
        // The record stays on disk on this path, so a later run can try again once the cause is
        // gone.
        return result_;
    }

    std::string leftNote() const {
        return " The files not yet in place are in their temporaries, which " +
               shownCommitRecord(directory_) + " names.";
    }

    PendingCommit finish(const std::vector<StepState>& states) {
        for (std::size_t i = 0; i < states.size(); ++i) {
            const CommitStep& step = record_.steps[i];
            // Linked and placed steps were made by the earlier run. Skipping them is what allows
            // this to be repeated after an interruption.
            if (states[i] != StepState::waiting) {
                continue;
            }
            // rename puts the new file over an old target in one step, while linkat fails if the
            // name exists and so cannot overwrite a file that appeared after the check.
            const bool done = record_.kind == CommitKind::rename
                                  ? ::rename(step.temporary.c_str(), step.target.c_str()) == 0
                                  : ::linkat(AT_FDCWD, step.temporary.c_str(), AT_FDCWD,
                                             step.target.c_str(), 0) == 0;
            if (done) {
                continue;
            }
            // Saved now because the system calls inside stepState may overwrite errno before the
            // message is made.
            const int error = errno;
            // Another run finishing the same record may have made this step just now.
            const StepState now = stepState(record_.kind, step);
            if (now == StepState::placed || now == StepState::linked) {
                continue;
            }
            // Someone took the name between the first look and the linkat, so the links made so
            // far are withdrawn.
            if (now == StepState::taken) {
                return undo(shownText(step.target) + " was taken");
            }
            return stuck("cannot be finished: " + shownText(step.target) + ": " +
                         std::strerror(error) + "." + leftNote());
        }
        // The new names must be durable before the temporaries go; otherwise a crash could leave a
        // file with neither name. A rename needs no removal afterwards, since it moved the
        // temporary itself.
        syncRecordDirectories(directory_, record_);
        if (record_.kind == CommitKind::link) {
            for (const CommitStep& step : record_.steps) {
                // ENOENT is accepted because another run may be clearing the same record.
                if (::unlink(step.temporary.c_str()) != 0 && errno != ENOENT) {
                    return stuck("was put in place, but its temporary " +
                                 shownText(step.temporary) +
                                 " cannot be removed: " + std::strerror(errno) + ".");
                }
            }
        }
        return done(PendingState::finished);
    }

    // Removes the links made, each only while it is still this batch's file, then every
    // temporary.
    PendingCommit undo(const std::string& why) {
        // All links go before any temporary, because stepState can call a target linked only while
        // its temporary exists. Joining the two loops would not break one step, but a failure
        // halfway would then leave a mixture that the next run cannot undo.
        for (const CommitStep& step : record_.steps) {
            if (stepState(record_.kind, step) == StepState::linked &&
                ::unlink(step.target.c_str()) != 0 && errno != ENOENT) {
                return stuck("cannot be undone (" + why + "): " + shownText(step.target) + ": " +
                             std::strerror(errno) + ". Nothing more was removed.");
            }
        }
        for (const CommitStep& step : record_.steps) {
            if (::unlink(step.temporary.c_str()) != 0 && errno != ENOENT) {
                return stuck("cannot be undone (" + why + "): " + shownText(step.temporary) + ": " +
                             std::strerror(errno) + ". Its links are removed.");
            }
        }
        return done(PendingState::undone);
    }

    PendingCommit done(PendingState state) {
        const int error = removeCommitRecord(directory_);
        // ENOENT means that another run removed the record first, which is as good as removing it
        // here.
        if (error != 0 && error != ENOENT) {
            return stuck("was completed, but " + shownCommitRecord(directory_) +
                         " cannot be removed: " + std::strerror(error) + ".");
        }
        // Makes the removal itself durable, so that the record does not come back after a crash.
        syncDirectory(directory_);
        result_.state = state;
        return result_;
    }

    std::string directory_;
    CommitRecord record_;
    PendingCommit result_;
};

// Three cases are told apart: no record, a record that was read, and one that is present but has
// no content to offer, which callers must not treat as absent.
struct FoundRecord {
    bool present = false;
    std::optional<CommitRecord> record;  // when present and readable
};

FoundRecord findRecord(const std::string& directory) {
    FoundRecord found;
    struct stat status {};
    const std::string path = recordPath(directory);
    // lstat sees a symbolic link itself, so even a dangling one counts as present. fileBytes then
    // refuses it, and it is reported as unreadable.
    if (::lstat(path.c_str(), &status) != 0) {
        return found;
    }
    found.present = true;
    if (const std::optional<std::string> text = fileBytes(path, kMostRecordBytes)) {
        found.record = parsedRecord(directory, *text);
    }
    return found;
}

PendingCommit unreadable(const std::string& directory) {
    PendingCommit result;
    result.state = PendingState::stuck;
    result.report = (directory == "." ? std::string("The current directory")
                                      : "The directory " + shownText(directory)) +
                    " holds " + shownCommitRecord(directory) +
                    ", which cannot be read as the record of a save. It is left as it is.";
    return result;
}

int linkRecord(int fd, const std::string& directory, const std::string& text) {
    // The text is forced to disk before it gets its name, so the name does not lead to a
    // half-written record after a crash.
    if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        return errno;
    }
    const std::string path = recordPath(directory);
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    // Linking by descriptor needs a privilege on Linux and fails with ENOENT without it; the path
    // under /proc then does the same for an ordinary user. Neither call replaces an existing
    // record: both fail with EEXIST.
    if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0 ||
        (errno == ENOENT &&
         ::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)) {
        return 0;
    }
    return errno;
}

}  // namespace

// The value is stored in records and compared by later runs, so a change to this function makes
// placed files in a pending record look lost. Empty input returns the starting value.
std::uint64_t contentHash(std::string_view bytes) {
    // FNV-1a, 64 bits: enough to tell a file put in place from any other that took its name.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        // The cast matters where char is signed: byte 0xE9 would otherwise widen to -23 and flip
        // the upper bits as well.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

// Returns 0 or an errno. The record appears under its name complete or not at all, by way of an
// unnamed file where the system has them and a named temporary elsewhere.
int writeCommitRecord(const std::string& directory, const CommitRecord& record) {
    const std::string text = recordText(directory, record);
    int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const int error = linkRecord(fd, directory, text);
        ::close(fd);
        return error;
    }
    // EISDIR comes from a kernel that does not know O_TMPFILE and EOPNOTSUPP from a file system
    // without it. Other errors, such as a missing directory, would defeat the named file too.
    if (errno != EISDIR && errno != EOPNOTSUPP) {
        return errno;
    }
    // A file system without unnamed files: a named temporary, which the cleaning knows.
    const std::string named = (fs::path(directory) / reservedTemporaryLeaf()).string();
    fd = ::open(named.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return errno;
    }
    int error = writeAll(fd, text) && ::fsync(fd) == 0 ? 0 : errno;
    // close can report a write error that came late, so it is checked before the link; an earlier
    // error is kept as the first cause.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    // link, unlike rename, fails if a record is already there, so another save's record is not
    // overwritten. The temporary name is dropped afterwards whether or not this worked.
    if (error == 0 && ::link(named.c_str(), recordPath(directory).c_str()) != 0) {
        error = errno;
    }
    ::unlink(named.c_str());
    return error;
}

int removeCommitRecord(const std::string& directory) {
    return ::unlink(recordPath(directory).c_str()) == 0 ? 0 : errno;
}

std::string shownCommitRecord(const std::string& directory) {
    return shownText(directory == "." ? std::string(kCommitRecordName) : recordPath(directory));
}

// Changes the disk only when the record can be read and its writer is gone. A running writer is
// returned without a report, while an unreadable record comes back as stuck.
PendingCommit finishPendingCommit(const std::string& directory) {
    const FoundRecord found = findRecord(directory);
    if (!found.present) {
        return {};
    }
    if (!found.record) {
        return unreadable(directory);
    }
    if (writerRuns(found.record->writer)) {
        return {PendingState::running, found.record->writer, found.record->steps.size(), {}};
    }
    return PendingWork(directory, *found.record).run();
}

PendingCommit lookAtPendingCommit(const std::string& directory) {
    const FoundRecord found = findRecord(directory);
    if (!found.present) {
        return {};
    }
    if (!found.record) {
        return unreadable(directory);
    }
    // Starts from the answer for a live writer and replaces it below if the process is gone.
    PendingCommit result{
        PendingState::running, found.record->writer, found.record->steps.size(), {}};
    result.report = "Process " + std::to_string(result.writer) + " is saving " +
                    std::to_string(result.files) + " files in " + whereText(directory) + ".";
    if (!writerRuns(result.writer)) {
        // A value here means that the record can be neither finished nor undone, and its report
        // takes the place of the waiting one.
        if (std::optional<PendingCommit> stuck = PendingWork(directory, *found.record).look()) {
            return *std::move(stuck);
        }
        result.state = PendingState::waiting;
        result.report = "A save of " + std::to_string(result.files) + " files that process " +
                        std::to_string(result.writer) + " left unfinished in " +
                        whereText(directory) +
                        " waits for the next import there, or the program's start there, to "
                        "finish it.";
    }
    return result;
}

// Looks once into each directory that the paths lie in, in the order they first appear: paths in
// a, a and b cause two looks. A save still running is reported as well as one left behind.
std::vector<std::string> pendingCommitReports(const std::vector<std::string>& paths) {
    std::vector<std::string> directories;
    std::vector<std::string> reports;
    for (const std::string& path : paths) {
        const std::string directory = directoryOf(path);
        if (std::find(directories.begin(), directories.end(), directory) == directories.end()) {
            directories.push_back(directory);
            const PendingCommit pending = lookAtPendingCommit(directory);
            if (pending.state != PendingState::none) {
                reports.push_back(pending.report);
            }
        }
    }
    return reports;
}

std::optional<std::vector<std::string>> recordedTemporaries(const std::string& directory) {
    const FoundRecord found = findRecord(directory);
    // nullopt says that the names are unknown, which differs from the empty list for a directory
    // without a record. A caller that removes temporaries has to keep the two apart.
    if (found.present && !found.record) {
        return std::nullopt;
    }
    std::vector<std::string> temporaries;
    if (found.record) {
        for (const CommitStep& step : found.record->steps) {
            // Only the last part of the path is given, so a temporary recorded in another
            // directory appears by its bare name too.
            temporaries.push_back(fs::path(step.temporary).filename().string());
        }
    }
    return temporaries;
}

}  // namespace lexbrio
