/*
 * Saves a word list to a file and loads it back, leaving the byte layout to listFileBytes and
 * readOwnedListBytes. A save checks the texts first, then queues the finished bytes in a
 * SaveBatch: a single list is committed at once, while lists saved together wait for their
 * caller's commit. A load parses only after the bounded read has succeeded, so a failed read
 * leaves the list alone.
 */
#include "wordlist/list_file.h"

#include <utility>

#include "base/bounded_read.h"

namespace lexbrio {

namespace {

constexpr const char* kUnstorable = "the list holds a character that a list file cannot hold";

// A list with a byte in a text that would not read back cannot be saved as it is.
bool holdsUnstorableByte(const char* text, int limit) {
    for (int i = 0; i < limit && text[i] != '\0'; ++i) {
        if (!listFileCanHold(text[i])) {
            return true;
        }
    }
    return false;
}

bool holdsUnstorableByte(const WordList& list) {
    if (holdsUnstorableByte(list.title, kTitleBytes)) {
        return true;
    }
    // Covers the words that listFileBytes writes: none for a negative count, the first 50 for a
    // larger one.
    for (int i = 0; i < list.wordCount && i < kMaxWords; ++i) {
        const WordEntry& entry = list.entries[i];
        if (holdsUnstorableByte(entry.english, kTextBytes) ||
            holdsUnstorableByte(entry.foreign, kTextBytes) ||
            holdsUnstorableByte(entry.plural, kTextBytes)) {
            return true;
        }
    }
    return false;
}

}  // namespace

SaveResult addListFile(SaveBatch& batch, const WordList& list, const std::string& path) {
    // Refused before any bytes are made: a LF inside one text would move all later texts down a
    // line.
    if (holdsUnstorableByte(list)) {
        return SaveResult{false, kUnstorable, SaveRefusal::content, 0, path, {}};
    }
    return batch.add(path, listFileBytes(list));
}

SaveResult writeListFile(const WordList& list, const std::string& path) {
    SaveBatch batch(SaveMode::replace);
    const SaveResult added = addListFile(batch, list, path);
    return added.saved ? batch.commit() : added;
}

ReadResult readListFile(WordList& list, const std::string& path) {
    // The end byte lets the read stop early, since nothing behind it is parsed.
    BoundedRead read = readOrdinaryFile(
        path, ReadBound{static_cast<std::size_t>(kMaxListFileBytes), kListDataEnd});
    switch (read.outcome) {
        case BoundedReadOutcome::read:
            break;
        case BoundedReadOutcome::failed:
            return ReadResult{ReadOutcome::cannotOpen, read.reason()};
        case BoundedReadOutcome::notOrdinaryFile:
            return ReadResult{ReadOutcome::notOrdinaryFile, read.reason()};
        case BoundedReadOutcome::tooLarge:
            return ReadResult{ReadOutcome::tooLarge, "it is too large to be a list (" +
                                                         std::to_string(read.size) + " bytes)"};
    }
    return readOwnedListBytes(list, std::move(read.bytes));
}

}  // namespace lexbrio
