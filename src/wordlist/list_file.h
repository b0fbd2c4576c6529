// List files: the title, the word count run together with the first English text, and three
// lines a word, each line ending in CR LF.
#pragma once

#include <string>
#include <string_view>

#include "wordlist/word_list.h"

namespace lexbrio {

struct SaveResult {
    bool saved = false;
    std::string reason;  // when not saved: the system's reason, or the program's own
};

// Writes the whole list to `path` (a file system path, used as it is; a symbolic link is
// followed, so that it stays a link). The old file, if any, is replaced only once the new
// content is completely on disk, and never when its mode bits deny this user writing it ("it
// is read-only"). A list with a LF, CR or byte 26 in a text
// would not read back as written, so it is not saved.
SaveResult writeListFile(const WordList& list, const std::string& path);

// Whether a text may hold `byte` and still read back as written: a LF would split its line, a
// CR is dropped and a byte 26 ends the data when the file is read.
bool listFileCanHold(char byte);

// The bytes `writeListFile` puts on disk.
std::string listFileBytes(const WordList& list);

// The largest file read as a list: far above any real list (50 words of three lines, each cut
// to 26 characters when read), and a bound on the memory a load takes.
inline constexpr long long kMaxListFileBytes = 1024 * 1024;

enum class ReadOutcome {
    whole,            // the word list now holds the file's list
    cannotOpen,       // the file cannot be opened or read; the system's reason is in `reason`
    notOrdinaryFile,  // a FIFO, device, socket or the like, which is never read
    tooLarge,         // larger than kMaxListFileBytes, which is never read
    noCount,          // no count where the count stands
    countOutOfRange,  // a count outside 1 to 50
    endsEarly,        // the data ends before the last word's foreign text
};

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::whole;
    // For the user, after "Could not load NAME: ": the system's message, or what is wrong with
    // the file ("it ends in word 3 of 5").
    std::string reason;
    bool whole() const { return outcome == ReadOutcome::whole; }
};

// Reads `path` into `list` (title, wordCount, entries) only when it holds a whole list;
// otherwise `list` is left exactly as it was. loadNesting is never touched. Never waits: what
// would make a read wait (a FIFO, a device) is refused or answers at once.
ReadResult readListFile(WordList& list, const std::string& path);

// Whether a list file's data (the bytes before its first byte 26) is UTF-8, as files from
// today's editors and spreadsheets are: it starts with the UTF-8 byte-order mark, or it is
// well-formed UTF-8 throughout with at least one character beyond ASCII. Anything else is
// code page 437, as every file the program writes.
bool isUtf8ListData(std::string_view data);

// UTF-8 list data turned, in place, into code page 437 as if typed: "?" for a character the
// code page lacks, and a space for the glyphs of the bytes no list file can hold, which would
// end or split a line. A byte-order mark at the start is dropped.
void utf8ListDataToCp437(std::string& data);

// The same reading on the bytes of a list file already in memory.
ReadResult readListBytes(WordList& list, std::string_view bytes);

}  // namespace lexbrio
