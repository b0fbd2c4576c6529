// A package's or a vocabulary document's notes read into words as a text deck's rows are: each
// note type is read as a text deck whose columns are its fields, by name, so that the column
// rules of text decks (or the user's --columns, by field name or number) choose among them and
// every rule of a text deck's texts holds (cloze notes, dictionary nouns, repeats); the title
// from the notes' deck, or their parent deck.
#pragma once

#include <optional>
#include <string>

#include "decks/deck_layout.h"
#include "decks/deck_reader.h"
#include "decks/package_stream.h"

namespace lexbrio {

// Reads the notes of `content` (of the note type `noteType` alone, when given) into words,
// taking their texts rather than copying them, and keeps the words `kept` says. Note types whose
// fields cannot be chosen are left out, each with its reason in the plan.
DeckReading readPackageDeck(PackageContent content, const DeckOptions& options,
                            const std::optional<std::string>& noteType, KeptReading kept = {});

}  // namespace lexbrio
