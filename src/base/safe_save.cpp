#include "base/safe_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "base/ascii.h"
#include "base/posix_io.h"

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
    return SaveResult{false, std::move(reason), kind, error, path};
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

// A save's named temporary file is ".lexbrio-save-PID-N.tmp": hidden and not ending in ".DAT",
// so that no list file search sees it, and with the process that made it.
constexpr std::string_view kTemporaryPrefix = ".lexbrio-save-";
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string temporaryLeaf() {
    static unsigned serial = 0;
    return std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
           std::to_string(++serial) + std::string(kTemporarySuffix);
}

// The process that made the temporary file `name`; 0 when `name` is not such a file's.
pid_t temporaryOwner(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
        return 0;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !allAsciiDigits(name.substr(0, dash)) ||
        !allAsciiDigits(name.substr(dash + 1))) {
        return 0;
    }
    pid_t owner = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, owner);
    return error == std::errc() ? owner : 0;
}

// A save killed while its temporary file had a name leaves the file behind: a save removes
// those in its directory whose process is gone.
void removeStaleTemporaries(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = temporaryOwner(entry->d_name);
        if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

std::string joined(const std::string& directory, const std::string& leaf) {
    return (std::filesystem::path(directory) / leaf).string();
}

int createNamedTemporary(const std::string& directory, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = joined(directory, temporaryLeaf());
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0) {
                name.clear();
            }
            return fd;
        }
    }
    name.clear();
    errno = EEXIST;
    return -1;
}

// A new file next to the target, so that the final rename stays within one file system.
// Unnamed (O_TMPFILE) where the file system allows it, so that a save killed while writing
// leaves nothing behind; `name` stays empty until it has one.
int createTemporary(const std::string& directory, std::string& name) {
    name.clear();
    const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
    if (fd >= 0 || (errno != EISDIR && errno != EOPNOTSUPP)) {
        return fd;
    }
    return createNamedTemporary(directory, name);
}

// Gives the unnamed file a temporary name, so that it can be put in place after its
// descriptor is closed: 0, or the system's error.
int nameTemporary(int fd, const std::string& directory, std::string& name) {
    // AT_EMPTY_PATH takes a privilege on older kernels; the /proc form does not.
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = joined(directory, temporaryLeaf());
        if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ||
            (errno == ENOENT && ::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(),
                                         AT_SYMLINK_FOLLOW) == 0)) {
            return 0;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    const int error = errno;
    name.clear();
    return error;
}

// Makes the renames and links in `directory` durable; the files are in place whatever this
// reports.
void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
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
    std::string().swap(file.bytes);
    return saved();
}

SaveResult SaveBatch::prepare() {
    for (File& file : files_) {
        if (file.prepared) {
            continue;
        }
        if (std::find(cleanedDirectories_.begin(), cleanedDirectories_.end(), file.directory) ==
            cleanedDirectories_.end()) {
            removeStaleTemporaries(file.directory);
            cleanedDirectories_.push_back(file.directory);
        }
        SaveResult result = prepareFile(file);
        if (!result.saved) {
            abort();
            return result;
        }
    }
    return saved();
}

void SaveBatch::undoCommits() {
    for (File& file : files_) {
        if (file.committed) {
            ::unlink(file.target.c_str());
            file.committed = false;
        }
    }
}

SaveResult SaveBatch::commit() {
    const SaveResult written = prepare();
    if (!written.saved) {
        return written;
    }
    SaveResult result = saved();
    for (File& file : files_) {
        if (mode_ == SaveMode::create) {
            // Fails with EEXIST whatever took the name since add(), even a dangling link.
            if (::linkat(AT_FDCWD, file.temporary.c_str(), AT_FDCWD, file.target.c_str(), 0) != 0) {
                result = systemRefusal(file.path, errno);
                undoCommits();
                break;
            }
            ::unlink(file.temporary.c_str());
        } else if (std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
            // The files already renamed are the new ones; the rest stay as they were.
            result = systemRefusal(file.path, errno);
            break;
        }
        file.committed = true;
        file.temporary.clear();
    }
    std::vector<std::string> synced;
    for (const File& file : files_) {
        if (file.committed &&
            std::find(synced.begin(), synced.end(), file.directory) == synced.end()) {
            syncDirectory(file.directory);
            synced.push_back(file.directory);
        }
    }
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
}

}  // namespace lexbrio
