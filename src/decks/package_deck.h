// A package's or a vocabulary document's notes read into words as a text deck's rows are: each
// note type's field names are its column names, and the column rules of text decks (or the
// user's --columns, by field name or number) choose among them; the texts cleaned as a text
// deck's are; the title from the notes' deck, or their parent deck.
#pragma once

#include <optional>
#include <string>

#include "decks/deck_layout.h"
#include "decks/deck_reader.h"
#include "decks/package_stream.h"

namespace lexbrio {

// Reads the notes of `content` (of the note type `noteType` alone, when given) into words,
// taking their texts rather than copying them, and keeps the words `kept` says. Note types whose fields cannot be chosen are
// left out, each with its reason in the plan.
DeckReading readPackageDeck(PackageContent content, const DeckOptions& options,
                            const std::optional<std::string>& noteType, KeptReading kept = {});

// Whether a text holds a cloze deletion, as Anki writes them: {{c1::answer}}.
bool holdsCloze(std::string_view text);

}  // namespace lexbrio
