// The plan's lines for an Anki package or a KDE vocabulary document: what it is, each note type
// with its notes and the fields chosen (or why it is left out), the media, and where the title
// comes from.
#pragma once

#include <string>

#include "decks/deck_reader.h"
#include "decks/package_plan.h"

namespace lexbrio {

// The lines before the title.
std::string packagePlanText(const std::string& shownFile, const PackagePlan& plan);

// Where the title comes from: "from the notes' deck", "from the lists' name: ...".
std::string packageTitleText(TitleSource source, const PackagePlan& plan);

}  // namespace lexbrio
