/*
 * Reads files and descriptors into memory up to a limit and reports the result as a value, without
 * throwing for a refused read. readOrdinaryFile opens a name, turns away what is not a regular
 * file or is already too big, and passes the descriptor to readToEnd, which applies the limit
 * again to the bytes that really arrive.
 */
#include "base/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lexbrio {
namespace {

constexpr std::size_t kChunk = 65536;

BoundedRead failed(int error) {
    BoundedRead result;
    result.outcome = BoundedReadOutcome::failed;
    result.error = error;
    return result;
}

BoundedRead tooLarge(long long size) {
    BoundedRead result;
    result.outcome = BoundedReadOutcome::tooLarge;
    result.size = size;
    return result;
}

// Closes a descriptor on every way out of the reader.
struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

}  // namespace

std::string BoundedRead::reason() const {
    switch (outcome) {
        case BoundedReadOutcome::failed:
            return std::strerror(error);
        case BoundedReadOutcome::notOrdinaryFile:
            return "it is not an ordinary file";
        case BoundedReadOutcome::tooLarge:
            return "it is too large (" + std::to_string(size) + " bytes)";
        case BoundedReadOutcome::read:
            break;
    }
    return {};
}

BoundedRead readOrdinaryFile(const std::string& path, ReadBound bound) {
    // O_NONBLOCK, kept for the reads: an ordinary file ignores it, a FIFO opens at once, and a
    // device answers a read instead of waiting for data.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return failed(errno);
    }
    const FileCloser closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return failed(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return failed(EISDIR);  // the system's own words for it
    }
    if (!S_ISREG(status.st_mode)) {
        BoundedRead result;
        result.outcome = BoundedReadOutcome::notOrdinaryFile;
        return result;
    }
    // A file of exactly bound.most bytes passes. The cast is sound because a regular file's size
    // is not negative.
    if (static_cast<unsigned long long>(status.st_size) > bound.most) {
        return tooLarge(status.st_size);
    }
    return readToEnd(fd, bound, static_cast<std::size_t>(status.st_size));
}

BoundedRead readToEnd(int fd, ReadBound bound, std::size_t sizeHint) {
    BoundedRead result;
    std::string& bytes = result.bytes;
    bytes.reserve(std::min(sizeHint, bound.most));
    char buffer[kChunk];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // A non-blocking descriptor with no data yet ends here too, with EAGAIN, as the loop
            // retries EINTR alone.
            return failed(errno);
        }
        if (got == 0) {
            return result;
        }
        const auto length = static_cast<std::size_t>(got);
        if (bytes.size() + length > bound.most) {
            return tooLarge(static_cast<long long>(bytes.size() + length));
        }
        // The bound was checked above, so capping the growth still leaves room. With 65536 bytes
        // held in a capacity of 65536, 20000 more and a bound of 100000, doubling asks for 131072,
        // the cap makes it 100000, and 85536 are needed.
        if (bytes.size() + length > bytes.capacity()) {
            // Grown by doubling, but never far past the bound.
            bytes.reserve(
                std::min(std::max(bytes.capacity() * 2, bytes.size() + length), bound.most));
        }
        bytes.append(buffer, length);
        // Searching the new chunk is enough, since a one-byte mark cannot straddle two. Bytes
        // behind the mark in the same chunk stay in the result.
        if (bound.endMark && std::memchr(buffer, *bound.endMark, length) != nullptr) {
            return result;
        }
    }
}

}  // namespace lexbrio
