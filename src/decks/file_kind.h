// What a file handed to import is, by its first bytes: a text deck, a package or document a
// helper reads, or something plainly not text (an archive, a database, a picture), which no
// reading as text would make words of.
#pragma once

#include <string>
#include <string_view>

namespace lexbrio {

enum class FileKind {
    text,           // a deck to read as text
    zipArchive,     // PK\3\4: an Anki package, when it holds a collection
    kdeVocabulary,  // an XML document whose root is <kvtml>
    sqlite,
    zstd,
    gzip,
    png,
    jpeg,
    gif,
    pdf,
    controlBytes,  // no known signature, but too many zero or control bytes to be text
};

// How much of the start is looked at for zero and control bytes, and how many in a hundred
// of them make a file binary.
inline constexpr std::size_t kKindSampleBytes = 64 * 1024;
inline constexpr std::size_t kMostControlPercent = 1;

struct FileKindFound {
    FileKind kind = FileKind::text;
    std::size_t controlBytes = 0;  // zero or control bytes among the first `sampled`
    std::size_t sampled = 0;
};

// The kind of a file from its first bytes (at least kKindSampleBytes of them where the file
// has them). Tab, LF and CR are a text's own; a file shorter than 4 KiB is measured as 4 KiB
// long, so that a stray zero byte in a short deck is reported, not refused. A UTF-16 text,
// whose every other byte is zero in Latin letters, is known by its byte-order mark.
FileKindFound fileKind(std::string_view head);

// What import says of a file that is not text: "it is a PNG picture, not a text deck".
std::string notTextReason(const FileKindFound& found);

}  // namespace lexbrio
