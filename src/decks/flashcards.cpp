/*
 * Writes word lists as tab-separated text: the header lines once, then a line for each word, whose
 * texts become UTF-8 before any quoting is decided. The one-list form goes through the general one
 * as a span of one.
 */
#include "decks/flashcards.h"

#include "base/cp437.h"
#include "decks/delimited_text.h"

namespace lexbrio {
namespace {

constexpr char kTab = '\t';

}  // namespace

std::string flashcardText(std::span<const WordList> lists, std::string_view title) {
    std::string out = "#separator:tab\n#html:false\n#columns:English\tForeign\tPlural\n#deck:";
    out += controlGlyphsToUtf8(title);
    out += '\n';
    for (const WordList& list : lists) {
        // Stops at kMaxWords even when wordCount claims more.
        for (int i = 0; i < list.wordCount && i < kMaxWords; ++i) {
            const WordEntry& word = list.entries[i];
            // A line that began with "#" would be read as a header line.
            const std::string english = controlGlyphsToUtf8(word.english);
            out += delimitedField(english, kTab, english.starts_with('#'));
            out += kTab;
            out += delimitedField(controlGlyphsToUtf8(word.foreign), kTab);
            // Written even before an empty plural, so the line keeps three fields.
            out += kTab;
            out += delimitedField(controlGlyphsToUtf8(word.plural), kTab);
            out += '\n';
        }
    }
    return out;
}

std::string flashcardText(const WordList& list) {
    return flashcardText(std::span<const WordList>(&list, 1), list.title);
}

}  // namespace lexbrio
