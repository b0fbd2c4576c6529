// Cloze notes, as flashcard programs write a sentence with gaps: "Die {{c1::Krankenpflegerin}}
// hilft", a gap with a hint as "{{c1::answer::hint}}".
#pragma once

#include <string>
#include <string_view>

namespace lexbrio {

// Why a deck of cloze notes is no word list.
inline constexpr std::string_view kClozeNotesMessage =
    "cloze notes are sentences with gaps, not word pairs";

// Whether `text` holds a gap: "{{c" and a number, then "::".
bool holdsCloze(std::string_view text);

// `text` with each gap replaced by its answer, the hint left out: "Die Krankenpflegerin hilft".
std::string clozeAnswers(std::string_view text);

}  // namespace lexbrio
