// An Anki package (.apkg, .colpkg): a ZIP archive of a collection, its media and a meta entry.
// The newest collection there is read (collection.anki21b, zstd-compressed; collection.anki21;
// collection.anki2), never the placeholder Anki puts beside a newer one; the media are counted,
// never imported.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "packages/stream_writer.h"

namespace lexbrio {

// The bound of a collection uncompressed: a collection of 10,000 notes takes a few MiB.
inline constexpr std::size_t kMostCollectionBytes = 64 * 1024 * 1024;

// The most files a package may hold: a collection and many media.
inline constexpr std::size_t kMostPackageEntries = 200000;

// Reads the package in `bytes` and writes what it holds to `out` (decks/package_stream.h),
// but its end or error record. The reason it cannot be read, or empty.
std::string readAnkiPackage(std::string_view bytes, StreamWriter& out);

// The version a package's meta entry gives: its first field, one varint; 0 when it gives none.
long long packageVersion(std::string_view meta);

}  // namespace lexbrio
