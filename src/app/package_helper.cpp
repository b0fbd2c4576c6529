/*
 * Runs the package reader as a child process and gathers its output in memory. The helper is
 * looked for first, then spawned with the package on its standard input and a pipe on its standard
 * output. The pipe is read to its end or its bound before the child is waited for, and only then
 * is the exit status judged. Failures come back as text, empty when there is nothing to report.
 */
#include "app/package_helper.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/bounded_read.h"
#include "base/number_text.h"
#include "decks/package_stream.h"

extern char** environ;

namespace lexbrio {
namespace {

namespace fs = std::filesystem;

constexpr char kHelperName[] = "lexbrio-read-package";

// A directory can carry the execute bit too, so the regular file test is needed beside access.
bool executable(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Closes a descriptor on every way out.
struct Closer {
    // Set to -1 once closed by hand, so that the destructor leaves it alone.
    int fd;
    ~Closer() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Statuses 0 and 1 both give an empty text, since with 1 the stream itself holds the reason;
// status 2 gives "failed with status 2".
std::string endedHow(int status) {
    if (WIFSIGNALED(status)) {
        return std::string("the package reader ended by signal ") +
               std::to_string(WTERMSIG(status)) + " (" + ::strsignal(WTERMSIG(status)) + ")";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1) {
        return "the package reader failed with status " + std::to_string(WEXITSTATUS(status));
    }
    return {};
}

}  // namespace

std::string packageHelperPath(std::string& looked) {
    std::vector<fs::path> places;
    if (const char* path = std::getenv("LEXBRIO_EXEC_PATH"); path != nullptr && *path != '\0') {
        places.push_back(fs::path(path) / kHelperName);
    }
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path directory = program.parent_path();
        // For a program at /usr/bin/lexbrio this is /usr/lib/lexbrio/lexbrio-read-package, tried
        // before the one in /usr/bin.
        places.push_back(directory.parent_path() / "lib" / "lexbrio" / kHelperName);
        places.push_back(directory / kHelperName);
    }
    for (const fs::path& place : places) {
        if (executable(place)) {
            return place.string();
        }
        // Added to, not reset: `looked` should come in empty.
        looked += (looked.empty() ? "" : ", ") + place.string();
    }
    return {};
}

std::string runPackageHelper(int inputFd, const char* kind, std::string& stream) {
    std::string looked;
    const std::string helper = packageHelperPath(looked);
    if (helper.empty()) {
        return std::string("the package reader ") + kHelperName + " is not installed (looked for " +
               (looked.empty() ? std::string("it nowhere") : looked) + ")";
    }
    int ends[2];
    // Close-on-exec keeps both pipe ends out of the helper; the copy that dup2 puts on its
    // standard output lacks the flag and survives.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return std::string("cannot run the package reader: ") + std::strerror(errno);
    }
    Closer reading{ends[0]};
    Closer writing{ends[1]};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    char* const argv[] = {const_cast<char*>(helper.c_str()), const_cast<char*>(kind), nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, helper.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (spawned != 0) {
        return "cannot run " + helper + ": " + std::strerror(spawned);
    }
    ::close(writing.fd);
    // While this process held a write end, the read below would never meet the end of the pipe.
    // The -1 prevents a second close, which could hit a descriptor that has since reused the
    // number.
    writing.fd = -1;
    // Read before waiting: a helper with more output than the pipe holds blocks until someone
    // reads, and would never exit.
    BoundedRead read = readToEnd(reading.fd, ReadBound{kMostPackageStreamBytes, std::nullopt});
    if (!read.whole()) {
        ::kill(child, SIGKILL);  // it would only write on
    }
    // The child is reaped whatever the read gave, and a wait broken by a signal is taken up again.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The read is judged before the status, else a helper killed above for writing too much would
    // be reported as ended by a signal.
    if (read.outcome == BoundedReadOutcome::tooLarge) {
        return "it holds more text than an import takes (" +
               withThousands(static_cast<long long>(kMostPackageStreamBytes >> 20)) + " MiB)";
    }
    if (!read.whole()) {
        return "cannot read what the package reader wrote: " + read.reason();
    }
    stream = std::move(read.bytes);
    // `stream` is already filled, even when this gives a reason.
    return endedHow(status);
}

}  // namespace lexbrio
