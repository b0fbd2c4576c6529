#include "decks/deck_reader.h"

#include <algorithm>
#include <array>

#include "base/number_text.h"
#include "decks/learner_text.h"

namespace lexbrio {
namespace {

// How each kind of change is told.
struct KindWords {
    std::string_view one;   // for one change, or the kind told without a count
    std::string_view many;  // for several; empty for a kind told without a count
    bool listsLines;        // whether its summary gives lines: tidying a text gives none
};

const KindWords& wordsFor(DeckChangeKind kind) {
    static const std::array<KindWords, 17> kWords = {{
        {"word left out: no English text", "words left out: no English text", true},
        {"word left out: no foreign text", "words left out: no foreign text", true},
        {"word left out: written in letters the PC cannot show",
         "words left out: written in letters the PC cannot show", true},
        {"plural left empty: written in letters the PC cannot show",
         "plurals left empty: written in letters the PC cannot show", true},
        {"title left out: written in letters the PC cannot show", "", true},
        {"text cut to 26 characters", "texts cut to 26 characters", true},
        {"title cut to 80 characters", "", true},
        {"a quoted text has no closing quote: it runs to the end of the file", "", true},
        {"character the PC cannot show replaced by \"?\"",
         "characters the PC cannot show replaced by \"?\"", true},
        {"character that could not be read replaced by \"?\"",
         "characters that could not be read replaced by \"?\"", true},
        {"zero byte removed", "zero bytes removed", true},
        {"character the PC cannot show replaced by its nearest form",
         "characters the PC cannot show replaced by their nearest form", false},
        {"line break within a text replaced by a space",
         "line breaks within texts replaced by spaces", false},
        {"control character replaced by a space", "control characters replaced by spaces", false},
        {"sound reference removed", "sound references removed", false},
        {"picture removed", "pictures removed", false},
        {"formatting tag removed", "formatting tags removed", false},
    }};
    static_assert(storedLength(Form::english) == 26 && storedLength(Form::plural) == 26 &&
                      kStoredTitleLength == 80,
                  "the messages name the lengths");
    return kWords[static_cast<std::size_t>(kind)];
}

bool counted(DeckChangeKind kind) {
    return !wordsFor(kind).many.empty();
}

std::string countedWords(DeckChangeKind kind, long long count) {
    const KindWords& words = wordsFor(kind);
    return withThousands(count) + " " + std::string(count == 1 ? words.one : words.many);
}

void addChange(std::vector<DeckChange>& changes, DeckChange change) {
    if (change.count > 0) {
        changes.push_back(change);
    }
}

// A line's changes of one kind, as one change counting them all.
void addLineChanges(std::vector<DeckChange>& changes, DeckChangeKind kind,
                    const std::vector<int>& lines) {
    for (const int line : lines) {
        if (!changes.empty() && changes.back().kind == kind && changes.back().line == line) {
            ++changes.back().count;
        } else {
            changes.push_back({kind, line, 1, std::nullopt, false});
        }
    }
}

// What cleaning one text did, as changes on `line`.
void addTextChanges(std::vector<DeckChange>& changes, const CleanedText& text, int line,
                    std::optional<Form> form, bool inTitle) {
    const auto add = [&](DeckChangeKind kind, int count) {
        addChange(changes, {kind, line, count, form, inTitle});
    };
    add(DeckChangeKind::sound, text.sounds);
    add(DeckChangeKind::picture, text.pictures);
    add(DeckChangeKind::formatting, text.tags);
    add(DeckChangeKind::lineBreak, text.lineBreaks);
    add(DeckChangeKind::controlCharacter, text.controls);
    add(DeckChangeKind::nearestForm, text.nearestForms);
    add(DeckChangeKind::questionMark, text.questionMarks);
    if (text.cut) {
        add(inTitle ? DeckChangeKind::titleCut : DeckChangeKind::textCut, 1);
    }
}

std::string_view field(const DelimitedRecord& record, const DeckColumn& column) {
    if (column.number < 1 || static_cast<std::size_t>(column.number) > record.fields.size()) {
        return {};
    }
    return record.fields[static_cast<std::size_t>(column.number - 1)];
}

bool blankRow(const DelimitedRecord& record, bool ownExport) {
    if (ownExport) {
        // Export writes three texts a word, empty ones too: only an empty line is blank.
        return record.fields.size() == 1 && record.fields[0].empty();
    }
    return std::all_of(record.fields.begin(), record.fields.end(), [](const std::string& f) {
        return f.find_first_not_of(" \t") == std::string::npos;
    });
}

// The three columns of the forms, in the order of the forms.
struct FormColumns {
    const DeckColumn* columns[kFormCount];

    explicit FormColumns(const DeckLayout& layout)
        : columns{&layout.english, &layout.foreign, &layout.plural} {}
    const DeckColumn& operator[](Form form) const { return *columns[formIndex(form)]; }
};

// How the texts are cleaned: as they stand for export's own text; with their tags left out
// when the #html: line says so or, without one, when a text holds a tag.
TextCleaning cleaningOf(const DeckLayout& layout, const FormColumns& columns, HtmlSource& html) {
    TextCleaning cleaning{layout.ownExport, false};
    if (layout.html) {
        cleaning.html = *layout.html;
        html = *layout.html ? HtmlSource::header : HtmlSource::none;
    } else if (!layout.ownExport) {
        cleaning.html =
            std::any_of(layout.records.begin(), layout.records.end(), [&](const auto& record) {
                return std::any_of(std::begin(kForms), std::end(kForms), [&](Form form) {
                    return holdsHtml(field(record, columns[form]));
                });
            });
        html = cleaning.html ? HtmlSource::detected : HtmlSource::none;
    }
    return cleaning;
}

// Why the word of these texts is left out, if it is.
std::optional<DeckChangeKind> leftOutBecause(const CleanedText& english, const CleanedText& foreign,
                                             bool ownExport) {
    if (!ownExport && english.text.empty()) {
        return DeckChangeKind::noEnglish;
    }
    if (!ownExport && foreign.text.empty()) {
        return DeckChangeKind::noForeign;
    }
    if (english.unshowable || foreign.unshowable) {
        return DeckChangeKind::unshowableWord;
    }
    return std::nullopt;
}

// Reads the words, row by row, into `result`, with what the cleaning changed. Returns the
// first row that is not blank, for Anki's deck column; none when every row is.
const DelimitedRecord* readWords(const DeckLayout& layout, TextCleaning cleaning,
                                 LearnerText& learner, DeckReading& result) {
    const FormColumns columns(layout);
    std::vector<DeckChange>& changes = result.changes;
    bool unshowableLeftOut = false;
    const DelimitedRecord* firstRow = nullptr;
    for (const DelimitedRecord& record : layout.records) {
        if (blankRow(record, layout.ownExport)) {
            continue;
        }
        firstRow = firstRow != nullptr ? firstRow : &record;
        if (record.unclosedQuote) {
            changes.push_back({DeckChangeKind::unclosedQuote, record.line, 1, std::nullopt, false});
        }
        CleanedText texts[kFormCount];
        for (const Form form : kForms) {
            texts[formIndex(form)] = learner.clean(field(record, columns[form]), cleaning,
                                                   static_cast<std::size_t>(storedLength(form)));
        }
        const std::optional<DeckChangeKind> leftOut = leftOutBecause(
            texts[formIndex(Form::english)], texts[formIndex(Form::foreign)], layout.ownExport);
        if (leftOut) {
            unshowableLeftOut = unshowableLeftOut || *leftOut == DeckChangeKind::unshowableWord;
            changes.push_back({*leftOut, record.line, 1, std::nullopt, false});
            continue;
        }
        CleanedText& plural = texts[formIndex(Form::plural)];
        if (plural.unshowable) {
            plural = CleanedText{};
            changes.push_back(
                {DeckChangeKind::unshowablePlural, record.line, 1, Form::plural, false});
        }
        DeckWord& word = result.words.emplace_back();
        word.line = record.line;
        char* const targets[kFormCount] = {word.entry.english, word.entry.foreign,
                                           word.entry.plural};
        for (const Form form : kForms) {
            const CleanedText& text = texts[formIndex(form)];
            addTextChanges(changes, text, record.line, form, false);
            setText(targets[formIndex(form)], text.text.c_str(), kMaxTextLength);
        }
    }
    result.unshowableScript = result.words.empty() && unshowableLeftOut;
    return firstRow;
}

// The title from the #deck: line, else from Anki's deck column on the first row.
void readTitle(const DeckLayout& layout, const DelimitedRecord* firstRow, LearnerText& learner,
               DeckReading& result) {
    std::optional<std::string_view> title;
    if (layout.deck) {
        title = *layout.deck;
        result.titleSource = TitleSource::deckHeader;
        result.titleLine = layout.deckLine;
    } else if (layout.deckColumn > 0 && firstRow != nullptr) {
        title = field(*firstRow, DeckColumn{layout.deckColumn, {}});
        result.titleSource = TitleSource::deckColumn;
        result.titleLine = firstRow->line;
    }
    if (!title) {
        return;
    }
    const CleanedText text = learner.clean(*title, {layout.ownExport, false},
                                           static_cast<std::size_t>(kStoredTitleLength));
    if (text.unshowable) {
        result.titleSource = TitleSource::none;
        result.changes.push_back(
            {DeckChangeKind::unshowableTitle, result.titleLine, 1, std::nullopt, true});
        result.titleLine = 0;
    } else {
        result.title = text.text;
        addTextChanges(result.changes, text, result.titleLine, std::nullopt, true);
    }
}

// The words and the title of a deck laid out, after what decoding it changed.
void readLaidOut(DeckLayout layout, DeckReading& result) {
    const TextCleaning cleaning = cleaningOf(layout, FormColumns(layout), result.html);
    LearnerText learner;
    const DelimitedRecord* firstRow = readWords(layout, cleaning, learner, result);
    readTitle(layout, firstRow, learner, result);
    std::stable_sort(result.changes.begin(), result.changes.end(),
                     [](const DeckChange& a, const DeckChange& b) { return a.line < b.line; });
    layout.records.clear();
    layout.records.shrink_to_fit();
    result.layout = std::move(layout);
}

}  // namespace

DeckReading readDeck(std::string_view bytes, const DeckOptions& options) {
    DeckReading result;
    const DecodedText decoded = decodeText(bytes);
    DeckLayout layout = readDeckLayout(decoded.text, options);
    if (!layout.error.empty()) {
        result.error = std::move(layout.error);
        return result;
    }
    result.encoding = decoded.encoding;
    result.byteOrderMark = decoded.byteOrderMark;
    addLineChanges(result.changes, DeckChangeKind::zeroByte, decoded.zeroBytes);
    addLineChanges(result.changes, DeckChangeKind::unreadable, decoded.unreadable);
    readLaidOut(std::move(layout), result);
    return result;
}

DeckReading readLaidOutDeck(DeckLayout layout) {
    DeckReading result;
    readLaidOut(std::move(layout), result);
    return result;
}

std::vector<DeckChangeGroup> groupChanges(const std::vector<DeckChange>& changes) {
    std::vector<DeckChangeGroup> groups;
    for (int kind = 0; kind <= static_cast<int>(DeckChangeKind::formatting); ++kind) {
        DeckChangeGroup group;
        group.kind = static_cast<DeckChangeKind>(kind);
        for (const DeckChange& change : changes) {
            if (change.kind != group.kind) {
                continue;
            }
            group.count += change.count;
            if (group.lines.empty() || group.lines.back() != change.line) {
                group.lines.push_back(change.line);
            }
        }
        if (group.count > 0) {
            std::sort(group.lines.begin(), group.lines.end());
            group.lines.erase(std::unique(group.lines.begin(), group.lines.end()),
                              group.lines.end());
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

std::string changeSummary(const DeckChangeGroup& group, std::size_t shownLines) {
    const KindWords& words = wordsFor(group.kind);
    std::string text =
        counted(group.kind) ? countedWords(group.kind, group.count) : std::string(words.one);
    if (!words.listsLines || group.lines.empty()) {
        return text;
    }
    text += group.lines.size() == 1 ? " (line " : " (lines ";
    for (std::size_t i = 0; i < group.lines.size() && i < shownLines; ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(group.lines[i]);
    }
    if (group.lines.size() > shownLines) {
        text += shownLines == 0 ? "..." : ", ...";
    }
    return text + ")";
}

std::string changeText(const DeckChange& change) {
    switch (change.kind) {
        case DeckChangeKind::noEnglish:
        case DeckChangeKind::noForeign:
        case DeckChangeKind::unshowableWord:
        case DeckChangeKind::unshowablePlural:
        case DeckChangeKind::unshowableTitle:
        case DeckChangeKind::titleCut:
        case DeckChangeKind::unclosedQuote:
            return std::string(wordsFor(change.kind).one);
        case DeckChangeKind::textCut:
            return std::string(formName(change.form.value_or(Form::english))) + " " +
                   std::string(wordsFor(change.kind).one);
        case DeckChangeKind::unreadable:
        case DeckChangeKind::zeroByte:
            return countedWords(change.kind, change.count);
        default:
            break;
    }
    const std::string place =
        change.form ? std::string(formName(*change.form)) + " text" : std::string("title");
    return place + ": " + countedWords(change.kind, change.count);
}

}  // namespace lexbrio
