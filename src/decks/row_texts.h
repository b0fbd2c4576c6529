// A row's texts of the three forms as a learner needs them, before their characters are
// cleaned: cloze gaps filled with their answers, marks left out when asked, plurals made from
// the endings dictionaries write; and a note too long for a list kept to its first line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/word_forms.h"
#include "decks/deck_layout.h"
#include "decks/learner_text.h"

namespace lexbrio {

// The texts (UTF-8) of the forms of `record` as `layout` has them, in the order of the forms.
struct RowTexts {
    std::string forms[kFormCount];
    std::string& operator[](Form form) { return forms[formIndex(form)]; }
};

// Takes the record's texts where it can, rather than copying them: the record is spent.
RowTexts rowTexts(DelimitedRecord& record, const DeckLayout& layout);

// `text` cleaned as `how` says within `limit`; when the whole is longer than that and holds a
// line break, <br> or a block tag, its first line that holds a text, with `firstLine` set.
CleanedText cleanedNote(LearnerText& learner, std::string text, TextCleaning how, std::size_t limit,
                        bool& firstLine);

}  // namespace lexbrio
