// KDE's vocabulary documents (.kvtml, as KWordQuiz and Parley keep them), version 2 and the
// older version 1, read with expat: never fetching the DTD they name or anything else, no
// entity declared in the document taken, nesting and size bounded. A document that says
// UTF-8 but is not is read as Windows-1252.
#pragma once

#include <string>
#include <string_view>

#include "packages/stream_writer.h"

namespace lexbrio {

// Elements nested deeper than this are no vocabulary document's.
inline constexpr int kMostKvtmlDepth = 64;

// Writes the document's words to `out` as one note type (decks/package_stream.h): a field for
// each language (named by the identifier's name, "English" for the locale en) and for its
// plurals where the document has some; each entry's lesson (nested lessons joined by "::")
// its deck. The reason it cannot be read, or empty.
std::string readKvtmlDocument(std::string_view bytes, StreamWriter& out);

}  // namespace lexbrio
