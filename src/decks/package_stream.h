// What the package reader (the helper program lexbrio-read-package) hands the import on a pipe:
// a stream of records, each a tag, a space, the payload's length in decimal and a LF, then the
// payload's bytes and a LF. In order:
//
//   kind NAME           what was read: "Anki package" or "KDE vocabulary document"
//   source TEXT         where the notes came from: "collection.anki21b, schema 18"
//   title TEXT          a document's own title (KDE documents), UTF-8
//   media N             the package's media files, none of which are imported
//   windows1252 -       the document said UTF-8 but was not: it was read as Windows-1252
//   notetype NAME       a note type; its fields and its notes follow
//   field NAME          one a field, in the note type's order
//   note DECK\x1FF1...  a note: its deck (levels joined by "::"), then its fields, split at 0x1F
//   error TEXT          why the package cannot be read; nothing follows
//   end -               the last record of a stream that is whole
//
// Every text is UTF-8. A stream without its end record was cut short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexbrio {

// The most a stream may hold: the texts of far more notes than a package's bound collection
// gives, and little memory.
inline constexpr std::size_t kMostPackageStreamBytes = 64 * 1024 * 1024;

// Appends one record to `out`.
void appendPackageRecord(std::string& out, std::string_view tag, std::string_view payload);

// The payload of a note record.
std::string notePayload(std::string_view deck, const std::vector<std::string>& fields);

struct PackageNote {
    std::string deck;
    std::vector<std::string> fields;
};

struct PackageNoteType {
    std::string name;
    std::vector<std::string> fields;
    std::vector<PackageNote> notes;
};

struct PackageContent {
    std::string error;  // why it cannot be read (the reader's, or the stream's own fault)
    std::string kind;
    std::string source;
    std::string title;
    long long media = 0;
    bool windows1252 = false;
    std::vector<PackageNoteType> noteTypes;
};

// Reads a stream; a stream that breaks the format, or is cut short, gives an error.
PackageContent readPackageStream(std::string_view stream);

}  // namespace lexbrio
