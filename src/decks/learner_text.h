// The texts of a deck as a learner needs them: the word itself, without the markup, sound and
// pictures that flashcard programs keep beside it, in the characters a word text holds (or,
// asked for, in the PC's character set), and no longer than a list file holds.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/unicode_text.h"

namespace lexbrio {

struct TextCleaning {
    // Our own export: the texts are a list's, so only what a list file cannot hold changes.
    bool asItStands = false;
    bool html = false;  // tags left out, entities decoded
    // Code page 437 alone, for the classic program: what it lacks becomes its nearest form.
    bool pcLetters = false;
};

// A cleaned text and what the cleaning did to it.
struct CleanedText {
    std::string text;       // a word text: UTF-8 in NFC, control codes as themselves
    int nearestForms = 0;   // characters the PC cannot show, replaced by their nearest form
    int questionMarks = 0;  // characters the PC cannot show and that have no near form: "?"
    int sounds = 0;         // [sound:...] references removed
    int pictures = 0;       // <img ...> removed
    int tags = 0;           // other HTML tags removed
    int lineBreaks = 0;     // line breaks within the text, replaced by spaces
    int controls = 0;       // control characters a list file cannot hold, replaced by spaces
    bool cut = false;       // longer than the limit, and cut to it
    // With `pcLetters`: a character has no nearest form in code page 437, or it had letters
    // and the PC can show none of them. The text is not stored.
    bool unshowable = false;
    // Why a character of it can be held by no text, and has no nearest form that keeps its
    // letters: the text is not stored.
    Refusal refused = Refusal::none;
};

// Whether `text` plainly holds HTML: a tag such as <br>, <div> or </b>.
bool holdsHtml(std::string_view text);

// Cleans texts; holds the character conversion, so one serves a whole deck.
class LearnerText {
  public:
    LearnerText();
    ~LearnerText();
    LearnerText(const LearnerText&) = delete;
    LearnerText& operator=(const LearnerText&) = delete;

    // `utf8` (well-formed) cleaned as `how` says, in NFC and cut to `limit` cells. Every
    // character a text may hold stays as it is; a control or format character no text holds
    // becomes its nearest form (→ becomes ->, a soft hyphen nothing), any other refuses the
    // text. With `how.pcLetters` a character code page 437 lacks becomes its nearest form (è
    // stays è, ł becomes l, ’ becomes ', … becomes ...), and one without makes the text
    // unshowable. Unless `how.asItStands`, spaces at either end go.
    // Takes `utf8` by value: moved in, a text as long as its deck is held once while cleaned.
    CleanedText clean(std::string utf8, TextCleaning how, std::size_t limit);

  private:
    // The characters of `text` (NFC) into `out`, kept or given their nearest forms.
    void convert(std::string_view text, bool pcLetters, CleanedText& out);

    struct Conversion;
    std::unique_ptr<Conversion> conversion_;
};

}  // namespace lexbrio
