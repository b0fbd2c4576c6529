// Anki packages built for the tests, from the facts of the collection's two schemas: the SQLite
// file made with SQLite, the newest collection compressed with zstd (a frame without its size,
// as Anki writes it), the archive written with minizip's zip writer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lexbrio::testing {

struct FixtureNoteType {
    std::int64_t id = 0;
    std::string name;
    std::vector<std::string> fields;
};

struct FixtureNote {
    std::int64_t type = 0;
    std::vector<std::string> fields;  // joined at 0x1F in the collection
    std::int64_t deck = 1;
};

struct FixtureCollection {
    int schema = 11;  // 11: note types and decks as JSON in col; 18: in tables of their own
    std::vector<FixtureNoteType> types;
    std::vector<std::pair<std::int64_t, std::string>> decks;  // names with "::" between levels
    std::vector<FixtureNote> notes;
    std::vector<std::string> extraSql;  // run last, on the finished collection
};

// The SQLite file of the collection.
std::string collectionFile(const FixtureCollection& collection);

// The one-note collection Anki puts beside a newer one, for older readers.
FixtureCollection placeholderCollection();

// zstd data of `bytes`, one frame that does not say its size.
std::string zstdFrame(const std::string& bytes);

struct ZipMember {
    std::string name;
    std::string bytes;
};

// A ZIP archive of the members, deflated.
std::string zipArchive(const std::vector<ZipMember>& members);

// A package of schema 11 in collection.anki2 (schema 11) or of schema 18 in
// collection.anki21b beside the placeholder, with the meta entry of its version, and `media`
// media files named 0, 1, 2...
std::string ankiPackage(const FixtureCollection& collection, int media = 0);

// The archive with the sizes it declares for member `name` (in its local header and in the
// central directory) set to `size`.
std::string withDeclaredSize(std::string archive, const std::string& name, std::uint32_t size);

// The collection of the benchmark and the size tests: `count` notes of one note type.
FixtureCollection numberedCollection(int count, int schema = 18);

}  // namespace lexbrio::testing
