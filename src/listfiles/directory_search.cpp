/*
 * Walks a directory and keeps the entries that pass two tests in turn: first the name alone, then
 * the kind of file, which may cost a system call. One walk fills the chooser's table and stops at
 * its limit, the other gathers names without a limit. The name test also judges a path on its own.
 * A directory that cannot be opened gives an empty result, not an error.
 */
#include "listfiles/directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "base/ascii.h"
#include "base/cp437.h"
#include "base/unicode_text.h"

namespace lexbrio {
namespace {

constexpr std::string_view kListFileEnding = ".dat";

// Only an ordinary file can be read as a list; a link is judged by its target.
bool isOrdinaryFile(DIR* dir, const dirent& entry) {
    if (entry.d_type == DT_REG) {
        return true;
    }
    // Some file systems leave the type unknown, and a link's own type says nothing of its target,
    // so both go on to fstatat.
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) {
        return false;
    }
    struct stat status;
    // The name is resolved against the open directory, not the working one; flags of 0 make it
    // follow links.
    if (::fstatat(::dirfd(dir), entry.d_name, &status, 0) != 0) {
        return false;  // a dangling link, or gone since it was listed
    }
    return S_ISREG(status.st_mode);
}

}  // namespace

bool isListFileName(std::string_view name) {
    // The size test comes first, so front() never meets an empty name; ".dat" alone fails, "a.dat"
    // passes.
    if (name.size() <= kListFileEnding.size() || name.front() == '.') {
        return false;
    }
    const std::string_view ending = name.substr(name.size() - kListFileEnding.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        if (lowerAscii(ending[i]) != kListFileEnding[i]) {
            return false;
        }
    }
    return true;
}

bool fileNameTakes(char byte) {
    // Where char is signed, bytes from 0x80 up would compare as negative and be refused without
    // the cast.
    return static_cast<unsigned char>(byte) >= ' ';
}

bool listedBySearch(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return isListFileName(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string shownListFileName(std::string_view realName) {
    std::string shown;
    for (std::size_t pos = 0; pos < realName.size();) {
        char32_t ch = 0;
        // A control code in a name is no character to show: written, it would act. Byte 127
        // shows its glyph, as ever.
        const bool shows =
            decodeUtf8(realName, pos, ch) && ch >= ' ' && refusalOf(ch) == Refusal::none;
        appendUtf8(shown, shows ? ch : U'?');
    }
    return shown;
}

void findListFiles(ListFileTable& table, const char* directory) {
    table.nameCount = 0;
    table.overLimit = false;
    DIR* dir = ::opendir(directory);
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!isListFileName(entry->d_name) || !isOrdinaryFile(dir, *entry)) {
            continue;
        }
        // Tested before the slot is taken: exactly 200 files fit, and the 201st sets overLimit.
        if (table.nameCount == kMaxListFiles) {
            table.overLimit = true;
            break;
        }
        ListFileName& slot = table.names[static_cast<std::size_t>(table.nameCount++)];
        slot.realName.assign(entry->d_name);
        slot.shownName = shownListFileName(slot.realName);
    }
    ::closedir(dir);
}

std::vector<std::string> allListFileNames(const char* directory) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory);
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (isListFileName(entry->d_name) && isOrdinaryFile(dir, *entry)) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    return names;
}

}  // namespace lexbrio
