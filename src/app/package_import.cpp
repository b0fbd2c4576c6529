/*
 * Hands package and vocabulary files to a helper program and turns what it writes back into a deck
 * reading. readByPackageReader picks the files that take this path; readPackageFile then opens a
 * descriptor, runs the helper on it, parses its stream and builds the words. Failures travel as
 * text, and an empty string means success.
 */
#include "app/package_import.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/package_helper.h"
#include "base/ascii.h"
#include "base/posix_io.h"
#include "decks/package_deck.h"
#include "decks/package_stream.h"

namespace lexbrio {
namespace {

bool namedKvtml(std::string_view file) {
    // The length test comes first because size() - 6 would wrap on a shorter name and substr would
    // throw. "Deck.KVTML" has 10 characters, so its last 6 are lowered and match.
    return file.size() >= 6 && lowerAscii(file.substr(file.size() - 6)) == ".kvtml";
}

// A descriptor the helper reads the file from: the file opened again, or for standard input a
// file in memory holding what was read of it. -1, with the reason, when none can be had.
int inputFor(const ImportRequest& request, std::string_view bytes, std::string& why) {
    int fd = -1;
    if (request.file == "-") {
        fd = ::memfd_create("lexbrio-import", MFD_CLOEXEC);
        // Writing leaves the offset at the end, so without the seek back to 0 a reader would find
        // nothing.
        if (fd >= 0 && (!writeAll(fd, bytes) || ::lseek(fd, 0, SEEK_SET) != 0)) {
            ::close(fd);
            fd = -1;
        }
    } else {
        fd = ::open(request.file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    if (fd < 0) {
        why = std::strerror(errno);
    }
    return fd;
}

}  // namespace

std::string fileHead(const std::string& path) {
    std::string head(kKindSampleBytes, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const ssize_t got = fd < 0 ? -1 : ::read(fd, head.data(), head.size());
    if (fd >= 0) {
        ::close(fd);
    }
    head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return head;
}

bool readByPackageReader(FileKind kind, std::string_view file) {
    return kind == FileKind::zipArchive || kind == FileKind::kdeVocabulary ||
           (kind == FileKind::text && namedKvtml(file));
}

std::string readPackageFile(const ImportRequest& request, FileKind kind, std::string_view bytes,
                            const DeckOptions& options, KeptReading kept, DeckReading& read) {
    std::string why;
    const int fd = inputFor(request, bytes, why);
    if (fd < 0) {
        return why;
    }
    std::string stream;
    why = runPackageHelper(fd, kind == FileKind::zipArchive ? "apkg" : "kvtml", stream);
    ::close(fd);
    if (!why.empty()) {
        return why;
    }
    PackageContent content = readPackageStream(stream);
    // Swapping with a temporary gives the memory back before the deck is built, which clear() need
    // not do; content must therefore not point into stream.
    std::string().swap(stream);
    read = readPackageDeck(std::move(content), options, request.options.noteType, kept);
    return read.error;
}

}  // namespace lexbrio
