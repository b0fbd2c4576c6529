/*
 * Opens a package archive, picks one collection out of it and has its notes written to the stream.
 * The archive's names are checked first; then the newest collection is unpacked, decompressed if
 * need be, and opened as a database over those same bytes. The kind record goes out once the
 * database is open, and the source record follows the notes, because the schema is known only
 * after they are read.
 */
#include "packages/anki_package.h"

#include <algorithm>

#include "base/ascii.h"
#include "packages/anki_collection.h"
#include "packages/collection_db.h"
#include "packages/zip_archive.h"
#include "packages/zstd_data.h"

namespace lexbrio {
namespace {

// Newest first.
constexpr std::string_view kCollections[] = {"collection.anki21b", "collection.anki21",
                                             "collection.anki2"};

// A name with a directory in it, or one that climbs out: a package's files have plain names.
bool pathName(std::string_view name) {
    return name.empty() || name.find('/') != std::string_view::npos ||
           name.find('\\') != std::string_view::npos || name == "." || name == "..";
}

std::string readCollection(ZipArchive& zip, std::string_view entry, std::string& collection) {
    std::string why = zip.read(entry, kMostCollectionBytes, collection);
    if (why.empty() && entry.ends_with("b")) {
        std::string compressed;
        // The packed bytes move aside so that `collection` can take the result.
        compressed.swap(collection);
        why = inflateZstd(compressed, kMostCollectionBytes, collection);
        if (!why.empty()) {
            // The figure added here is kMostCollectionBytes in words and has to change with it.
            why = "its " + std::string(entry) + " cannot be read: " + why +
                  (why.ends_with("bound") ? " of 64 MiB" : "");
        }
    }
    return why;
}

}  // namespace

long long packageVersion(std::string_view meta) {
    // Field 1 as a varint: the tag byte 0x08, then seven bits a byte, the last without 0x80.
    if (meta.empty() || meta[0] != '\x08') {
        return 0;
    }
    unsigned long long value = 0;
    // Example: 08 96 01 gives 0x16 + (1 << 7) = 150. Nine bytes carry at most 63 bits, so the
    // result cannot turn negative; a varint that is longer or cut short gives 0.
    for (std::size_t i = 1; i < meta.size() && i <= 9; ++i) {
        const auto byte = static_cast<unsigned char>(meta[i]);
        value |= static_cast<unsigned long long>(byte & 0x7F) << (7 * (i - 1));
        if ((byte & 0x80) == 0) {
            return static_cast<long long>(value);
        }
    }
    return 0;
}

std::string readAnkiPackage(std::string_view bytes, StreamWriter& out) {
    ZipArchive zip;
    if (std::string why = zip.open(bytes, kMostPackageEntries); !why.empty()) {
        return why;
    }
    long long media = 0;
    for (const ZipEntry& entry : zip.entries()) {
        if (pathName(entry.name)) {
            return "it holds a path, \"" + entry.name +
                   "\": the files of a package have plain "
                   "names";
        }
        media += allAsciiDigits(entry.name) ? 1 : 0;
    }
    const auto* const entry = std::find_if(std::begin(kCollections), std::end(kCollections),
                                           [&](std::string_view name) { return zip.holds(name); });
    if (entry == std::end(kCollections)) {
        return "it is a ZIP archive without an Anki collection (collection.anki2, "
               "collection.anki21 or collection.anki21b)";
    }
    long long version = 0;
    if (zip.holds("meta")) {
        std::string meta;
        // A meta entry that cannot be read is no failure: the version stays 0 and is left out of
        // the source record.
        if (zip.read("meta", 1024, meta).empty()) {
            version = packageVersion(meta);
        }
    }
    std::string collection;
    if (std::string why = readCollection(zip, *entry, collection); !why.empty()) {
        return why;
    }
    // Declared after `collection`, so it is destroyed first: the database reads straight from
    // those bytes.
    CollectionDb db;
    if (std::string why = db.open(collection); !why.empty()) {
        return why;
    }
    out.record("kind", "Anki package");
    int schema = 0;
    if (std::string why = readAnkiCollection(db, out, schema); !why.empty()) {
        return why;
    }
    std::string source = std::string(*entry) + ", schema " + std::to_string(schema);
    if (version > 0) {
        source += ", package version " + std::to_string(version);
    }
    out.record("source", source);
    out.record("media", std::to_string(media));
    return {};
}

}  // namespace lexbrio
