#include "base/save_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "base/commit_record.h"

namespace lexbrio {

namespace {

// A save's named temporary file is ".lexbrio-save-PID-N.tmp": hidden and not ending in ".DAT",
// so that no list file search sees it, and with the process that made it.
constexpr std::string_view kTemporaryPrefix = ".lexbrio-save-";
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string joined(const std::string& directory, const std::string& leaf) {
    return directory == "." ? leaf : (std::filesystem::path(directory) / leaf).string();
}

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

}  // namespace

// A save killed while its temporary file had a name leaves the file behind.
void removeStaleTemporaries(const std::string& directory) {
    const std::optional<std::vector<std::string>> recorded = recordedTemporaries(directory);
    if (!recorded) {
        return;  // a record that cannot be read: any of them may be its
    }
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = temporaryOwner(entry->d_name);
        if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH &&
            std::find(recorded->begin(), recorded->end(), entry->d_name) == recorded->end()) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

namespace {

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

}  // namespace

int createTemporary(const std::string& directory, std::string& name) {
    name.clear();
    const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
    if (fd >= 0 || (errno != EISDIR && errno != EOPNOTSUPP)) {
        return fd;
    }
    return createNamedTemporary(directory, name);
}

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

std::string reservedTemporaryLeaf() {
    return std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-0" +
           std::string(kTemporarySuffix);
}

}  // namespace lexbrio
