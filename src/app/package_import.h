// Import's reading of an Anki package or a KDE vocabulary document: the helper program reads
// it, and its notes become words as a text deck's rows do.
#pragma once

#include <string>
#include <string_view>

#include "app/list_commands.h"
#include "decks/deck_reader.h"
#include "decks/file_kind.h"

namespace lexbrio {

// Whether import hands this file to the package reader: a ZIP archive (an Anki package,
// whatever its name), a document whose root is <kvtml>, or a file named .kvtml.
bool readByPackageReader(FileKind kind, std::string_view file);

// The first bytes of the file `path`, as many as tell its kind; empty when it cannot be read.
std::string fileHead(const std::string& path);

// Reads the package or document `request.file` (for standard input, `bytes`, which holds it
// whole) into `read` as `options` say, keeping the words `kept` says; the reason it cannot be,
// or empty.
std::string readPackageFile(const ImportRequest& request, FileKind kind, std::string_view bytes,
                            const DeckOptions& options, KeptReading kept, DeckReading& read);

}  // namespace lexbrio
