// The texts of a deck as a learner needs them: the word itself, without the markup, sound and
// pictures that flashcard programs keep beside it, in the PC's character set, and no longer
// than a list file holds.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace lexbrio {

struct TextCleaning {
    // Our own export: the texts are a list's, so only what a list file cannot hold changes.
    bool asItStands = false;
    bool html = false;  // tags left out, entities decoded
};

// A cleaned text and what the cleaning did to it.
struct CleanedText {
    std::string text;       // code page 437
    int nearestForms = 0;   // characters the PC cannot show, replaced by their nearest form
    int questionMarks = 0;  // characters the PC cannot show and that have no near form: "?"
    int sounds = 0;         // [sound:...] references removed
    int pictures = 0;       // <img ...> removed
    int tags = 0;           // other HTML tags removed
    int lineBreaks = 0;     // line breaks within the text, replaced by spaces
    int controls = 0;       // control characters a list file cannot hold, replaced by spaces
    bool cut = false;       // longer than the limit, and cut to it
    // It had letters and the PC can show none of them: a word in another script.
    bool unshowable = false;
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

    // `utf8` (well-formed) cleaned as `how` says and cut to `limit` characters. A character
    // code page 437 lacks becomes its nearest form where there is one (è stays è, ł becomes l,
    // ’ becomes ', … becomes ...), else "?". Unless `how.asItStands`, spaces at either end go.
    CleanedText clean(std::string_view utf8, TextCleaning how, std::size_t limit);

  private:
    struct Conversion;
    std::unique_ptr<Conversion> conversion_;
};

}  // namespace lexbrio
