/*
 * Gathers records in one string and writes it to the descriptor once it holds 64 KiB, so the last
 * records go out only when the caller flushes.
 */
#include "packages/stream_writer.h"

#include "base/posix_io.h"
#include "decks/package_stream.h"

namespace lexbrio {
namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

void StreamWriter::record(std::string_view tag, std::string_view payload) {
    appendPackageRecord(buffer_, tag, payload);
    if (buffer_.size() >= kBufferBytes) {
        flush();
    }
}

void StreamWriter::note(std::string_view deck, const std::vector<std::string>& fields) {
    record("note", notePayload(deck, fields));
}

bool StreamWriter::flush() {
    const bool written = writeAll(fd_, buffer_);
    // Emptied whether or not the write succeeded, so a failed batch is never sent again.
    buffer_.clear();
    return written;
}

}  // namespace lexbrio
