#include "decks/row_texts.h"

#include <algorithm>

#include "base/ascii.h"
#include "decks/cloze_notes.h"
#include "decks/dictionary_forms.h"

namespace lexbrio {
namespace {

// The tags that start a line of their own in a note.
constexpr std::string_view kBlockTags[] = {"<br", "<div", "</div",  "<p>",        "<p ", "</p",
                                           "<li", "<hr",  "<tr",    "<ul",        "<ol", "<h1",
                                           "<h2", "<h3",  "<table", "<blockquote"};

std::string_view field(const DelimitedRecord& record, const DeckColumn& column) {
    if (column.number < 1 || static_cast<std::size_t>(column.number) > record.fields.size()) {
        return {};
    }
    return record.fields[static_cast<std::size_t>(column.number - 1)];
}

// Where the first line break or block tag at or after `from` starts; npos when none does.
std::size_t nextBreak(std::string_view text, std::size_t from, bool html) {
    std::size_t best = text.find('\n', from);
    if (html) {
        const std::string lower = lowerAscii(text);
        for (const std::string_view tag : kBlockTags) {
            best = std::min(best, std::string_view(lower).find(tag, from));
        }
    }
    return best;
}

}  // namespace

RowTexts rowTexts(const DelimitedRecord& record, const DeckLayout& layout) {
    RowTexts texts;
    const DeckColumn* columns[kFormCount] = {&layout.english, &layout.foreign, &layout.plural};
    for (const Form form : kForms) {
        const DeckColumn& column = *columns[formIndex(form)];
        std::string_view text = field(record, column);
        if (layout.ownExport) {
            texts[form] = text;
            continue;
        }
        const bool marked = std::find(layout.markedColumns.begin(), layout.markedColumns.end(),
                                      column.number) != layout.markedColumns.end();
        if (layout.stripMarks && marked) {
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

CleanedText cleanedNote(LearnerText& learner, std::string_view text, TextCleaning how,
                        std::size_t limit, bool& firstLine) {
    firstLine = false;
    CleanedText whole = learner.clean(text, how, limit);
    if (!whole.cut || how.asItStands) {
        return whole;
    }
    for (std::size_t end = nextBreak(text, 0, how.html); end != std::string_view::npos;
         end = nextBreak(text, end + 1, how.html)) {
        CleanedText line = learner.clean(text.substr(0, end), how, limit);
        if (!line.text.empty()) {
            firstLine = true;
            return line;
        }
    }
    return whole;
}

}  // namespace lexbrio
