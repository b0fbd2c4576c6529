// Preloaded into the program by an end-to-end test: counts the files and the directories it
// syncs and the directories it lists, and writes "files N\ndirectories N\nlistings N\n" to
// the file LEXBRIO_CALL_COUNTS names when it ends.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int fileSyncs = 0;
int directorySyncs = 0;
int listings = 0;

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

__attribute__((destructor)) void report() {
    const char* path = std::getenv("LEXBRIO_CALL_COUNTS");
    if (path == nullptr) {
        return;
    }
    if (FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "files %d\ndirectories %d\nlistings %d\n", fileSyncs, directorySyncs,
                     listings);
        std::fclose(out);
    }
}

}  // namespace

extern "C" int fsync(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ++directorySyncs;
    } else {
        ++fileSyncs;
    }
    static const auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" DIR* opendir(const char* name) {
    ++listings;
    static const auto real = next<DIR* (*)(const char*)>("opendir");
    return real(name);
}
