// What the first rows of a deck hold in each column: words, or numbers and codes, one value
// repeated on every row, nothing at all; and the shapes dictionaries and flashcard programs
// give texts (cloze gaps, gender marks, plural endings), for the column choice and the plan.
#pragma once

#include <string_view>
#include <vector>

#include "decks/delimited_text.h"

namespace lexbrio {

enum class ContentKind {
    words,     // texts a learner would call words
    numbers,   // only numbers or codes (one token with a digit: "A20001", "1.2")
    oneValue,  // the same text on every row, from 5 rows on (a course's name)
    media,     // only sound references or pictures
    nothing,   // no text in any row
};

struct ColumnContent {
    ContentKind kind = ContentKind::nothing;
    int texts = 0;    // the rows that hold a text in it
    int long_ = 0;    // texts longer than a word list's words: more than three words
    int cloze = 0;    // texts with a cloze gap, {{c1::...}}
    int marked = 0;   // texts that end in a gender or number mark, "(m)"
    int endings = 0;  // plural endings as dictionaries write them: "-n", "¨-e", "(Sg.)"
    int nouns = 0;    // nouns as dictionaries write them: "der Mann, ¨-er"

    bool holdsWords() const { return kind == ContentKind::words; }
    // Most of its texts are of a shape: more than half of them.
    static bool most(int shaped, int texts) { return texts > 0 && shaped * 2 > texts; }
};

// The content of columns 1 to `count` over `rows` (blank ones passed over).
std::vector<ColumnContent> columnContents(const std::vector<DelimitedRecord>& rows, int count);

// A number, a time, a fraction or a percentage ("12", "3:20", "1/2", "+5%"), or a code: one
// token with a digit ("A20001").
bool numberOrCode(std::string_view value);

// Whether a text is shaped like a word's: at most three words.
bool longText(std::string_view value);

}  // namespace lexbrio
