// An Anki collection's notes by note type: the types' names and fields and the decks from
// col.models and col.decks (schema 11, JSON) or from the notetypes, fields and decks tables
// (schema 18); each note's fields split at 0x1F, and its deck that of its cards.
#pragma once

#include <cstddef>
#include <string>

#include "packages/collection_db.h"
#include "packages/stream_writer.h"

namespace lexbrio {

// More notes than a person keeps in word lists, and what the collection's bound holds.
inline constexpr std::size_t kMostPackageNotes = 100000;

// Writes the collection's note types, each with its fields and its notes (with their decks'
// names, levels joined by "::"), to `out`; `schema` is told which schema it was. The reason
// it cannot be read, or empty.
std::string readAnkiCollection(CollectionDb& db, StreamWriter& out, int& schema);

}  // namespace lexbrio
