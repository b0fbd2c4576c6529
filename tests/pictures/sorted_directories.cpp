// Directories read in the order of their names, for the executables that draw the pictures.
// The list file chooser shows names in the order the file system gives them, which is creation
// order on one and a hash on another; these executables are linked with --wrap=readdir and
// --wrap=closedir, so that every directory the program reads there gives its names sorted and
// a picture of the chooser is the same on every machine.
#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

extern "C" {
dirent* __real_readdir(DIR* dir);
int __real_closedir(DIR* dir);
dirent* __wrap_readdir(DIR* dir);
int __wrap_closedir(DIR* dir);
}

namespace {

struct Listing {
    std::vector<dirent> entries;
    std::size_t next = 0;
};

std::map<DIR*, Listing>& listings() {
    static std::map<DIR*, Listing> open;
    return open;
}

// Field by field: the system's record may be shorter than a whole dirent.
dirent copied(const dirent& entry) {
    dirent copy{};
    copy.d_ino = entry.d_ino;
    copy.d_off = entry.d_off;
    copy.d_type = entry.d_type;
    copy.d_reclen = sizeof copy;
    std::memcpy(copy.d_name, entry.d_name,
                std::min(std::strlen(entry.d_name), sizeof copy.d_name - 1));
    return copy;
}

}  // namespace

dirent* __wrap_readdir(DIR* dir) {
    auto [place, first] = listings().try_emplace(dir);
    Listing& listing = place->second;
    if (first) {
        while (const dirent* entry = __real_readdir(dir)) {
            listing.entries.push_back(copied(*entry));
        }
        std::sort(
            listing.entries.begin(), listing.entries.end(),
            [](const dirent& a, const dirent& b) { return std::strcmp(a.d_name, b.d_name) < 0; });
    }
    return listing.next < listing.entries.size() ? &listing.entries[listing.next++] : nullptr;
}

int __wrap_closedir(DIR* dir) {
    listings().erase(dir);
    return __real_closedir(dir);
}
