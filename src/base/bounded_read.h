// Reading a whole file into memory within a bound, never waiting: what list files and decks
// are read with. Only an ordinary file is read by name; a descriptor (standard input) is read
// to its end, whatever it is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace lexbrio {

enum class BoundedReadOutcome {
    read,             // `bytes` holds the whole file
    failed,           // the system refused: `error` says why (EISDIR for a directory)
    notOrdinaryFile,  // a FIFO, a device, a socket: not read
    tooLarge,         // more than the bound: `size` says how much was found
};

struct BoundedRead {
    BoundedReadOutcome outcome = BoundedReadOutcome::read;
    std::string bytes;
    int error = 0;       // for failed: the errno
    long long size = 0;  // for tooLarge: the file's size, or what was read of it past the bound

    bool whole() const { return outcome == BoundedReadOutcome::read; }
    // Why it was not read, in the system's own words for failed: "Is a directory", "it is not
    // an ordinary file". For tooLarge each reader words its own bound.
    std::string reason() const;
};

// The most a read may take, and where it may stop early: a list's data ends at its byte 26,
// and nothing behind it is ever read.
struct ReadBound {
    std::size_t most = 0;
    std::optional<char> endMark;
};

// Reads the ordinary file `path` whole. It is opened without waiting (a FIFO put in place of
// a name opens at once instead of waiting for a writer), refused unless it is an ordinary file
// or when its size is above the bound, and read so that a file that grows, or one whose size
// fstat does not know (/proc), is refused past the bound too. Interrupted reads are retried.
BoundedRead readOrdinaryFile(const std::string& path, ReadBound bound);

// Reads the descriptor `fd` to its end within the bound (a pipe as well as a file); the
// descriptor stays open. `sizeHint`, when known, is the memory taken at once.
BoundedRead readToEnd(int fd, ReadBound bound, std::size_t sizeHint = 0);

}  // namespace lexbrio
