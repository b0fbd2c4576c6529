// What reading a package or a vocabulary document found, for the plan: each note type with its
// notes and the fields chosen for the three forms, or why it was left out; the media, which are
// never imported; where the title came from.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "decks/deck_layout.h"

namespace lexbrio {

struct PackageNoteTypePlan {
    std::string name;
    std::size_t notes = 0;
    DeckColumn english;  // the fields, by number from 1 and name
    DeckColumn foreign;
    DeckColumn plural;
    bool guessed = false;  // the fields' names did not say which is English
    std::string leftOut;   // why its notes are not imported; empty when they are
};

struct PackagePlan {
    std::string kind;    // "Anki package", "KDE vocabulary document"
    std::string source;  // "collection.anki21b, schema 18, package version 3"
    long long media = 0;
    bool windows1252 = false;  // it said UTF-8 and was read as Windows-1252
    std::vector<PackageNoteTypePlan> noteTypes;
    std::size_t decks = 0;    // the decks (lessons) of the notes imported
    bool decksApart = false;  // they have no common parent, so the title is not a deck's
};

}  // namespace lexbrio
