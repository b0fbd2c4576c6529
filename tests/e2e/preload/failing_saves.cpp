// Preloaded into the program by an end-to-end test, to end or fail a save at a chosen step:
//   LEXBRIO_KILL_AT_STEP=K   the program kills itself (SIGKILL) at its K-th step of putting
//                            files in place, before making it: a rename, a link to a name
//                            ending in ".DAT", or the removal of ".lexbrio-commit".
//   LEXBRIO_TAKE_NAME=NAME   just before a link to the name NAME (its last part), another
//                            file takes that name.
//   LEXBRIO_FAIL_LINK=NAME   a link to the name NAME fails with EPERM.
//   LEXBRIO_FAIL_REMOVALS    from the moment a link to NAME was taken or failed, every
//                            removal (unlink, unlinkat) fails with EPERM.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

std::string_view lastPart(const char* path) {
    const std::string_view whole = path;
    const std::size_t slash = whole.rfind('/');
    return slash == std::string_view::npos ? whole : whole.substr(slash + 1);
}

bool named(const char* variable, const char* path) {
    const char* name = std::getenv(variable);
    return name != nullptr && lastPart(path) == name;
}

bool removalsFail = false;

void step() {
    static int steps = 0;
    const char* at = std::getenv("LEXBRIO_KILL_AT_STEP");
    if (at != nullptr && ++steps == std::atoi(at)) {
        ::raise(SIGKILL);
    }
}

int failWith(int error) {
    errno = error;
    return -1;
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
    step();
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

extern "C" int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    if (lastPart(to).ends_with(".DAT")) {
        step();
    }
    if (named("LEXBRIO_TAKE_NAME", to)) {
        const int fd = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(fd, "someone else's", 14);
            ::close(fd);
        }
        removalsFail = std::getenv("LEXBRIO_FAIL_REMOVALS") != nullptr;
    }
    if (named("LEXBRIO_FAIL_LINK", to)) {
        removalsFail = std::getenv("LEXBRIO_FAIL_REMOVALS") != nullptr;
        return failWith(EPERM);
    }
    static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return real(fromDir, from, toDir, to, flags);
}

extern "C" int unlink(const char* path) {
    if (lastPart(path) == ".lexbrio-commit") {
        step();
    }
    if (removalsFail) {
        return failWith(EPERM);
    }
    static const auto real = next<int (*)(const char*)>("unlink");
    return real(path);
}

extern "C" int unlinkat(int dir, const char* path, int flags) {
    if (removalsFail) {
        return failWith(EPERM);
    }
    static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
    return real(dir, path, flags);
}
