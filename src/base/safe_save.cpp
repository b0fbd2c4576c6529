#include "base/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "base/commit_record.h"
#include "base/posix_io.h"
#include "base/save_temporaries.h"
#include "base/shown_text.h"

namespace lexbrio {

namespace {

constexpr const char* kReadOnly = "it is read-only";
constexpr const char* kNotOrdinary = "it is not an ordinary file";

SaveResult saved() {
    SaveResult result;
    result.saved = true;
    return result;
}

SaveResult refusal(const std::string& path, SaveRefusal kind, int error, std::string reason) {
    return SaveResult{false, std::move(reason), kind, error, path, {}};
}

SaveResult systemRefusal(const std::string& path, int error) {
    return refusal(path, error == EEXIST ? SaveRefusal::nameTaken : SaveRefusal::system, error,
                   std::strerror(error));
}

// Where a save to `path` writes: the file at the end of its symbolic links, so that a link
// stays a link and a dangling one has its target created. A relative link target is taken from
// the link's own directory.
std::filesystem::path followLinks(const std::string& path, int& error) {
    namespace fs = std::filesystem;
    fs::path target = path;
    // The kernel's own limit of links in one path name.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ignored;
        if (!fs::is_symlink(fs::symlink_status(target, ignored))) {
            return target;  // anything else the save itself reports
        }
        std::error_code failed;
        const fs::path next = fs::read_symlink(target, failed);
        if (failed) {
            error = failed.value();
            return {};
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    // The kernel follows as many links: its own words for why the path leads nowhere.
    struct stat status {};
    error = ::stat(path.c_str(), &status) != 0 ? errno : ELOOP;
    return {};
}

bool inGroup(gid_t group) {
    if (group == ::getegid()) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) {
        return false;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 &&
           std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// Whether the mode bits deny this user writing the file. A save replaces the file rather than
// writing it, which the directory's permissions alone would allow, and root may write anything:
// so, as editors do, the bits are taken as the owner's word that the file stays as it is, and
// for root a file without any write bit is read-only.
bool modeDeniesWriting(const struct stat& status) {
    const uid_t user = ::geteuid();
    if (user == 0) {
        return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    }
    if (status.st_uid == user) {
        return (status.st_mode & S_IWUSR) == 0;
    }
    if (inGroup(status.st_gid)) {
        return (status.st_mode & S_IWGRP) == 0;
    }
    return (status.st_mode & S_IWOTH) == 0;
}

}  // namespace

SaveResult SaveBatch::add(const std::string& path, std::string bytes) {
    File file;
    file.path = path;
    file.bytes = std::move(bytes);
    struct stat old {};
    if (mode_ == SaveMode::create) {
        // The name itself, never what a link there points to: a link takes the name.
        if (::lstat(path.c_str(), &old) == 0) {
            return systemRefusal(path, EEXIST);
        }
        if (errno != ENOENT) {
            return systemRefusal(path, errno);
        }
        file.target = path;
    } else {
        int error = 0;
        file.target = followLinks(path, error).string();
        if (error != 0) {
            return systemRefusal(path, error);
        }
        if (::stat(file.target.c_str(), &old) == 0) {
            if (S_ISREG(old.st_mode)) {
                if (modeDeniesWriting(old)) {
                    return refusal(path, SaveRefusal::readOnly, 0, kReadOnly);
                }
                file.replacing = true;
                file.oldMode = old.st_mode & 07777;
            } else if (mode_ == SaveMode::replaceOrdinaryFile) {
                return refusal(path, SaveRefusal::notOrdinaryFile, 0, kNotOrdinary);
            }
        } else if (errno != ENOENT) {
            return systemRefusal(path, errno);
        }
    }
    const std::filesystem::path directory = std::filesystem::path(file.target).parent_path();
    file.directory = directory.empty() ? std::filesystem::path(".") : directory;
    // Making the temporary and its name needs both; the system tells why not, for this user.
    if (::faccessat(AT_FDCWD, file.directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return systemRefusal(path, errno);
    }
    files_.push_back(std::move(file));
    return saved();
}

SaveResult SaveBatch::prepareFile(File& file) {
    const int fd = createTemporary(file.directory, file.temporary);
    if (fd < 0) {
        return systemRefusal(file.path, errno);
    }
    file.prepared = true;  // from here on abort() removes whatever temporary it has
    int error = 0;
    // A file being replaced keeps its permissions: one kept private stays private, before any
    // of the new content is written.
    if (file.replacing && ::fchmod(fd, file.oldMode) != 0) {
        error = errno;
    }
    if (error == 0 && (!writeAll(fd, file.bytes) || ::fsync(fd) != 0)) {
        error = errno;
    }
    if (error == 0 && file.temporary.empty()) {
        error = nameTemporary(fd, file.directory, file.temporary);
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        return systemRefusal(file.path, error);
    }
    // Written and on disk: the bytes are no longer needed.
    file.size = file.bytes.size();
    file.hash = contentHash(file.bytes);
    std::string().swap(file.bytes);
    return saved();
}

namespace {

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += i + 1 == names.size() ? " and " : ", ";
        }
        text += names[i];
    }
    return text;
}

// Another run's record is waited for so long, a few milliseconds at a time: its writer puts
// its files in place, which takes far less.
constexpr int kRecordWaits = 500;
constexpr std::chrono::milliseconds kRecordWait{10};

}  // namespace

struct SaveBatch::Leftover {
    std::string name;  // shown
    bool temporary = false;
    int error = 0;
};

// "A, B and the temporaries T, U could not be removed (REASON)", a clause for each reason.
std::string SaveBatch::unrecorded(const std::vector<Leftover>& left) {
    std::vector<int> errors;
    for (const Leftover& file : left) {
        if (std::find(errors.begin(), errors.end(), file.error) == errors.end()) {
            errors.push_back(file.error);
        }
    }
    std::string text;
    for (const int error : errors) {
        std::vector<std::string> files;
        std::vector<std::string> temporaries;
        for (const Leftover& file : left) {
            if (file.error == error) {
                (file.temporary ? temporaries : files).push_back(file.name);
            }
        }
        std::string clause = listed(files);
        if (!temporaries.empty()) {
            clause += std::string(files.empty() ? "" : " and ") +
                      (temporaries.size() == 1 ? "the temporary " : "the temporaries ") +
                      listed(temporaries);
        }
        text += (text.empty() ? "" : "; ") + clause + " could not be removed (" +
                std::strerror(error) + ")";
    }
    return text;
}

// What is left by a failure that left none of the names changed.
std::string SaveBatch::nothingInPlace(const std::vector<Leftover>& left) {
    return left.empty() ? std::string() : "nothing is left in place, but " + unrecorded(left);
}

SaveResult SaveBatch::prepare() {
    for (File& file : files_) {
        if (file.prepared) {
            continue;
        }
        for (const std::string& directory : {directoryOf(file.path), file.directory}) {
            if (std::find(cleanedDirectories_.begin(), cleanedDirectories_.end(), directory) ==
                cleanedDirectories_.end()) {
                // What a killed run left here: first the save it did not finish, then the
                // temporaries no save will put in place.
                finishPendingCommit(directory);
                removeStaleTemporaries(directory);
                cleanedDirectories_.push_back(directory);
            }
        }
        if (SaveResult result = prepareFile(file); !result.saved) {
            return abandoned(std::move(result));
        }
    }
    return saved();
}

void SaveBatch::removeTemporaries(std::vector<Leftover>& left) {
    for (File& file : files_) {
        if (file.prepared && !file.temporary.empty()) {
            if (::unlink(file.temporary.c_str()) != 0 && errno != ENOENT) {
                left.push_back({shownText(file.temporary), true, errno});
            }
            file.temporary.clear();
        }
    }
}

// Removes the links this batch made, each only while it is still this batch's file: the
// same file as its temporary.
void SaveBatch::undoLinks(std::vector<Leftover>& left) {
    for (File& file : files_) {
        struct stat target {};
        struct stat temporary {};
        if (file.committed && ::lstat(file.target.c_str(), &target) == 0 &&
            ::lstat(file.temporary.c_str(), &temporary) == 0 && target.st_dev == temporary.st_dev &&
            target.st_ino == temporary.st_ino && ::unlink(file.target.c_str()) != 0) {
            left.push_back({shownText(file.path), false, errno});
        }
        file.committed = false;
    }
}

// Removes the record of a commit that put nothing in place.
void SaveBatch::dropRecord(std::vector<Leftover>& left) {
    if (recorded_) {
        const int error = removeCommitRecord(recordDirectory_);
        if (error != 0 && error != ENOENT) {
            left.push_back({shownCommitRecord(recordDirectory_), false, error});
        }
        recorded_ = false;
    }
}

void SaveBatch::syncDirectories(bool committedOnly) const {
    std::vector<std::string> synced;
    if (recorded_) {
        synced.push_back(recordDirectory_);
        syncDirectory(recordDirectory_);
    }
    for (const File& file : files_) {
        if ((file.committed || !committedOnly) &&
            std::find(synced.begin(), synced.end(), file.directory) == synced.end()) {
            syncDirectory(file.directory);
            synced.push_back(file.directory);
        }
    }
}

// Writes the commit record, and makes it and every temporary's name durable before the first
// file is put in place. Another run's record is finished first when its writer is gone, and
// waited for while it runs.
SaveResult SaveBatch::writeRecord() {
    recordDirectory_ = directoryOf(files_.front().path);
    CommitRecord record;
    record.writer = ::getpid();
    record.kind = mode_ == SaveMode::create ? CommitKind::link : CommitKind::rename;
    for (const File& file : files_) {
        record.steps.push_back({file.temporary, file.target, file.size, file.hash});
    }
    const std::string& first = files_.front().path;
    for (int wait = 0;; ++wait) {
        const int error = writeCommitRecord(recordDirectory_, record);
        if (error == 0) {
            break;
        }
        if (error != EEXIST) {
            return systemRefusal(first, error);
        }
        const PendingCommit pending = finishPendingCommit(recordDirectory_);
        if (pending.state == PendingState::stuck) {
            return refusal(first, SaveRefusal::system, 0, pending.report);
        }
        if (pending.state == PendingState::running) {
            if (wait == kRecordWaits) {
                return refusal(
                    first, SaveRefusal::system, 0,
                    "process " + std::to_string(pending.writer) + " is saving files there");
            }
            std::this_thread::sleep_for(kRecordWait);
        }
    }
    recorded_ = true;
    syncDirectories(false);
    return saved();
}

// Links every temporary to its name, and only then removes the temporaries. A failure
// removes the links made and the temporaries; the record stays while anything does.
SaveResult SaveBatch::linkAll() {
    for (File& file : files_) {
        // Fails with EEXIST whatever took the name since add(), even a dangling link.
        if (::linkat(AT_FDCWD, file.temporary.c_str(), AT_FDCWD, file.target.c_str(), 0) != 0) {
            SaveResult result = systemRefusal(file.path, errno);
            std::vector<Leftover> left;
            undoLinks(left);
            if (left.empty() || !recorded_) {
                // Nothing of the batch has a name: what is left is litter at most.
                removeTemporaries(left);
                dropRecord(left);
                result.left = nothingInPlace(left);
                return result;
            }
            // The next run can tell the links left for this batch's only while their
            // temporaries are there: they stay, with the record.
            std::vector<std::string> kept;
            for (File& each : files_) {
                kept.push_back(shownText(each.temporary));
                each.temporary.clear();
            }
            result.left = unrecorded(left) + "; the temporaries " + listed(kept) +
                          " are kept with " + shownCommitRecord(recordDirectory_) +
                          ", for the next run here to finish or undo this save";
            return result;
        }
        file.committed = true;
    }
    syncDirectories(true);
    std::vector<Leftover> left;
    removeTemporaries(left);
    if (left.empty() && recorded_) {
        // The next sync makes this durable; a record that a power failure brings back names
        // files all in place, which the next run sees and removes it.
        removeCommitRecord(recordDirectory_);
    }
    return saved();
}

// Renames every temporary over its name, in order. A failure on the first removes the
// temporaries and the record; on a later one the rest stay in their temporaries under the
// record, since the files before it are replaced already and the batch is whole only once the
// rest follow.
SaveResult SaveBatch::renameAll() {
    for (std::size_t i = 0; i < files_.size(); ++i) {
        File& file = files_[i];
        if (std::rename(file.temporary.c_str(), file.target.c_str()) == 0) {
            file.committed = true;
            file.temporary.clear();
            continue;
        }
        SaveResult result = systemRefusal(file.path, errno);
        if (i == 0) {
            std::vector<Leftover> left;
            removeTemporaries(left);
            dropRecord(left);
            result.left = nothingInPlace(left);
            return result;
        }
        std::vector<std::string> replaced;
        std::vector<std::string> waiting;
        std::vector<std::string> temporaries;
        for (File& each : files_) {
            if (each.committed) {
                replaced.push_back(shownText(each.path));
            } else {
                waiting.push_back(shownText(each.path));
                temporaries.push_back(shownText(each.temporary));
                each.temporary.clear();  // kept: the record names it
            }
        }
        syncDirectories(true);
        result.left = listed(replaced) + (replaced.size() == 1 ? " is" : " are") +
                      " replaced; the new " + listed(waiting) +
                      (waiting.size() == 1 ? " waits in " : " wait in ") + listed(temporaries) +
                      ", which " + shownCommitRecord(recordDirectory_) +
                      " names, for the next run here to put in place";
        return result;
    }
    syncDirectories(true);
    if (recorded_) {
        removeCommitRecord(recordDirectory_);
    }
    return saved();
}

SaveResult SaveBatch::commit() {
    SaveResult result = prepare();
    if (!result.saved) {
        return result;
    }
    if (files_.size() > 1) {
        result = writeRecord();
        if (!result.saved) {
            return abandoned(std::move(result));
        }
    }
    result = mode_ == SaveMode::create ? linkAll() : renameAll();
    abort();
    return result;
}

SaveResult SaveBatch::abandoned(SaveResult result) {
    std::vector<Leftover> left;
    removeTemporaries(left);
    result.left = nothingInPlace(left);
    abort();
    return result;
}

void SaveBatch::abort() {
    for (const File& file : files_) {
        if (file.prepared && !file.temporary.empty()) {
            ::unlink(file.temporary.c_str());
        }
    }
    files_.clear();
    cleanedDirectories_.clear();
    recorded_ = false;
}

}  // namespace lexbrio
