// The list file format, from a list to bytes and back, without the file system: the title,
// the word count run together with the first English text, and three lines a word, each line
// ending in CR LF.
#pragma once

#include <string>
#include <string_view>

#include "wordlist/word_list.h"

namespace lexbrio {

// The byte that ends a list file's data: nothing behind it is ever read.
inline constexpr char kListDataEnd = 26;

// Whether a text may hold `byte` and still read back as written: a LF would split its line, a
// CR is dropped and a byte 26 ends the data when the file is read.
bool listFileCanHold(char byte);

// The bytes of a list file holding `list`.
std::string listFileBytes(const WordList& list);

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

// Reads the bytes of a list file into `list` (title, wordCount, entries) only when they hold a
// whole list; otherwise `list` is left exactly as it was. loadNesting is never touched.
// Nothing behind the first byte 26 is read, and UTF-8 data is read as its characters. The
// bytes are taken over, so that a file's bytes stay the only copy of them in memory.
ReadResult readOwnedListBytes(WordList& list, std::string&& bytes);

}  // namespace lexbrio
