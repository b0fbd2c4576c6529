// Preloaded into the program by an end-to-end test: unlink() of a name holding "HANG" leaves a
// mark (LEXBRIO_BLOCKED_MARK) and then blocks in pause(), a system call only a signal ends, so
// the test can tell that a signal ends the program while it is blocked.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern "C" int unlink(const char* path) {
    if (std::strstr(path, "HANG") != nullptr) {
        if (const char* mark = std::getenv("LEXBRIO_BLOCKED_MARK")) {
            const int fd = ::open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::close(fd);
            }
        }
        for (;;) {
            ::pause();
        }
    }
    using Unlink = int (*)(const char*);
    static const auto next = reinterpret_cast<Unlink>(::dlsym(RTLD_NEXT, "unlink"));
    return next(path);
}
