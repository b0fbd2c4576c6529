#include "wordlist/list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace lexbrio {

namespace {

constexpr const char* kUnstorable = "the list holds a character that a list file cannot hold";

// A list with a byte in a text that would not read back cannot be saved as it is.
bool holdsUnstorableByte(const char* text, int limit) {
    for (int i = 0; i < limit && text[i] != '\0'; ++i) {
        if (!listFileCanHold(text[i])) {
            return true;
        }
    }
    return false;
}

bool holdsUnstorableByte(const WordList& list) {
    if (holdsUnstorableByte(list.title, kMaxTitleLength)) {
        return true;
    }
    for (int i = 0; i < list.wordCount && i < kMaxWords; ++i) {
        const WordEntry& entry = list.entries[i];
        if (holdsUnstorableByte(entry.english, kMaxTextLength) ||
            holdsUnstorableByte(entry.foreign, kMaxTextLength) ||
            holdsUnstorableByte(entry.plural, kMaxTextLength)) {
            return true;
        }
    }
    return false;
}

ReadResult cannotRead(int error) {
    return ReadResult{ReadOutcome::cannotOpen, std::strerror(error)};
}

ReadResult tooLarge(long long size) {
    return ReadResult{ReadOutcome::tooLarge,
                      "it is too large to be a list (" + std::to_string(size) + " bytes)"};
}

// Closes a descriptor on every way out of the reader.
struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

}  // namespace

SaveResult addListFile(SaveBatch& batch, const WordList& list, const std::string& path) {
    if (holdsUnstorableByte(list)) {
        return SaveResult{false, kUnstorable, SaveRefusal::content, 0, path, {}};
    }
    return batch.add(path, listFileBytes(list));
}

SaveResult writeListFile(const WordList& list, const std::string& path) {
    SaveBatch batch(SaveMode::replace);
    const SaveResult added = addListFile(batch, list, path);
    return added.saved ? batch.commit() : added;
}

ReadResult readListFile(WordList& list, const std::string& path) {
    // O_NONBLOCK, kept for the reads: an ordinary file ignores it, a FIFO put in place of a
    // listed name opens at once instead of waiting for a writer, and a device or /proc file
    // answers a read instead of waiting for data.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return cannotRead(errno);
    }
    const FileCloser closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return cannotRead(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return cannotRead(EISDIR);  // the system's own words for it
    }
    if (!S_ISREG(status.st_mode)) {
        return ReadResult{ReadOutcome::notOrdinaryFile, "it is not an ordinary file"};
    }
    if (status.st_size > kMaxListFileBytes) {
        return tooLarge(status.st_size);
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[16384];
    for (;;) {
        // An interrupted read is not retried: the signal may be the user ending the program.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            return cannotRead(errno);
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        // Nothing behind the first byte 26 is ever read.
        if (std::memchr(buffer, kListDataEnd, static_cast<std::size_t>(got)) != nullptr) {
            break;
        }
        // A file that grew after fstat, or one whose size fstat does not know (/proc).
        if (static_cast<long long>(bytes.size()) > kMaxListFileBytes) {
            return tooLarge(static_cast<long long>(bytes.size()));
        }
    }
    return readOwnedListBytes(list, std::move(bytes));
}

}  // namespace lexbrio
