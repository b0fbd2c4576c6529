#include "decks/row_texts.h"

#include <algorithm>
#include <optional>

#include "base/ascii.h"
#include "base/fixed_text.h"
#include "decks/cloze_notes.h"
#include "decks/dictionary_forms.h"

namespace lexbrio {
namespace {

// The tags that start a line of their own in a note.
constexpr FixedText<11> kBlockTags[] = {"<br", "<div", "</div",  "<p>",        "<p ", "</p",
                                        "<li", "<hr",  "<tr",    "<ul",        "<ol", "<h1",
                                        "<h2", "<h3",  "<table", "<blockquote"};

std::string_view field(const DelimitedRecord& record, const DeckColumn& column) {
    if (column.number < 1 || static_cast<std::size_t>(column.number) > record.fields.size()) {
        return {};
    }
    return record.fields[static_cast<std::size_t>(column.number - 1)];
}

// Where `part` (lower case) first stands in `text` at or after `from`, in either case; npos
// when nowhere. No copy of the text: a note may be as long as its deck.
std::size_t findIgnoringCase(std::string_view text, std::string_view part, std::size_t from) {
    const auto same = [](char a, char b) { return lowerAscii(a) == b; };
    const auto at =
        std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())),
                    text.end(), part.begin(), part.end(), same);
    return at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
}

// Where the first line break or block tag at or after `from` starts; npos when none does.
std::size_t nextBreak(std::string_view text, std::size_t from, bool html) {
    std::size_t best = text.find('\n', from);
    if (html) {
        for (const std::string_view tag : kBlockTags) {
            best = std::min(best, findIgnoringCase(text, tag, from));
        }
    }
    return best;
}

bool isMarked(const DeckLayout& layout, const DeckColumn& column) {
    return std::find(layout.markedColumns.begin(), layout.markedColumns.end(), column.number) !=
           layout.markedColumns.end();
}

// Whether any other form than `form` takes its text from the same column.
bool columnShared(const DeckColumn* const (&columns)[kFormCount], Form form) {
    for (const Form other : kForms) {
        if (other != form &&
            columns[formIndex(other)]->number == columns[formIndex(form)]->number) {
            return true;
        }
    }
    return false;
}

// From this size on a note is cleaned without a copy kept for its first line.
constexpr std::size_t kLongNote = 1 << 20;

// The first line of `text` (up to a line break or block tag) that holds a text once cleaned.
std::optional<CleanedText> firstLineOf(LearnerText& learner, std::string_view text,
                                       TextCleaning how, std::size_t limit) {
    for (std::size_t end = nextBreak(text, 0, how.html); end != std::string_view::npos;
         end = nextBreak(text, end + 1, how.html)) {
        CleanedText line = learner.clean(std::string(text.substr(0, end)), how, limit);
        if (!line.text.empty()) {
            return line;
        }
    }
    return std::nullopt;
}

}  // namespace

RowTexts rowTexts(DelimitedRecord& record, const DeckLayout& layout) {
    RowTexts texts;
    const DeckColumn* const columns[kFormCount] = {&layout.english, &layout.foreign,
                                                   &layout.plural};
    for (const Form form : kForms) {
        const DeckColumn& column = *columns[formIndex(form)];
        std::string_view text = field(record, column);
        if (layout.ownExport) {
            texts[form] = text;
            continue;
        }
        const bool whole = !text.empty() && !columnShared(columns, form);
        if (whole && !holdsCloze(text) && !(layout.stripMarks && isMarked(layout, column))) {
            // Moved, not copied: the record is done with, and a text may be as long as its deck.
            texts[form] = std::move(record.fields[static_cast<std::size_t>(column.number - 1)]);
            continue;
        }
        if (layout.stripMarks && isMarked(layout, column)) {
            text = withoutMark(text);
        }
        texts[form] = holdsCloze(text) ? clozeAnswers(text) : std::string(text);
    }
    if (layout.ownExport) {
        return texts;
    }
    if (layout.foreignNouns) {
        if (const std::optional<DictionaryNoun> noun = dictionaryNoun(texts[Form::foreign])) {
            const std::string word(noun->word);
            if (layout.pluralRule == PluralRule::fromNouns) {
                texts[Form::plural] = pluralFromEnding(word, noun->ending).value_or("");
            }
            texts[Form::foreign] = word;
        }
    }
    if (layout.pluralRule == PluralRule::fromEndings) {
        if (std::optional<std::string> plural =
                pluralFromEnding(texts[Form::foreign], texts[Form::plural])) {
            texts[Form::plural] = std::move(*plural);
        }
    }
    return texts;
}

CleanedText cleanedNote(LearnerText& learner, std::string text, TextCleaning how, std::size_t limit,
                        bool& firstLine) {
    firstLine = false;
    if (how.asItStands || nextBreak(text, 0, how.html) == std::string_view::npos) {
        return learner.clean(std::move(text), how, limit);  // no first line to fall back on
    }
    if (text.size() < kLongNote) {
        CleanedText whole = learner.clean(text, how, limit);
        if (!whole.cut) {
            return whole;
        }
        std::optional<CleanedText> line = firstLineOf(learner, text, how, limit);
        firstLine = line.has_value();
        return line ? std::move(*line) : whole;
    }
    // A note as long as a deck: its first line first, so that the whole is cleaned once moved.
    std::optional<CleanedText> line = firstLineOf(learner, text, how, limit);
    CleanedText whole = learner.clean(std::move(text), how, limit);
    if (!whole.cut || !line) {
        return whole;
    }
    firstLine = true;
    return std::move(*line);
}

}  // namespace lexbrio
