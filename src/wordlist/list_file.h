// List files on disk: reading one within its size bound, and saving one safely.
#pragma once

#include <string>

#include "base/safe_save.h"
#include "wordlist/list_format.h"
#include "wordlist/word_list.h"

namespace lexbrio {

// Writes the whole list to `path` (a file system path, used as it is; a symbolic link is
// followed, so that it stays a link). The old file, if any, is replaced only once the new
// content is completely on disk, and never when its mode bits deny this user writing it ("it
// is read-only"). A list with a LF, CR or byte 26 in a text
// would not read back as written, so it is not saved.
SaveResult writeListFile(const WordList& list, const std::string& path);

// Adds `list` to `batch` as the file `path`, for several lists saved together; refused as
// writeListFile refuses it, and as the batch's mode refuses the name.
SaveResult addListFile(SaveBatch& batch, const WordList& list, const std::string& path);

// The largest file read as a list: far above any real list (50 words of three lines, each cut
// to 26 cells when read), and a bound on the memory a load takes.
inline constexpr long long kMaxListFileBytes = 1024 * 1024;

// Reads `path` into `list` (title, wordCount, entries) only when it holds a whole list;
// otherwise `list` is left exactly as it was. loadNesting is never touched. Never waits: what
// would make a read wait (a FIFO, a device) is refused or answers at once.
ReadResult readListFile(WordList& list, const std::string& path);

}  // namespace lexbrio
