#include "decks/deck_reader.h"

#include <algorithm>
#include <array>

#include "base/fixed_text.h"
#include "base/number_text.h"
#include "decks/learner_text.h"
#include "decks/repeated_words.h"
#include "decks/row_texts.h"

namespace lexbrio {
namespace {

// How each kind of change is told.
struct KindWords {
    FixedText<68> one;   // for one change, or the kind told without a count
    FixedText<64> many;  // for several; empty for a kind told without a count
    bool listsLines;     // whether its summary gives lines: tidying a text gives none
};

const KindWords& wordsFor(DeckChangeKind kind) {
    // A refused kind's words end in "written in " and the refusal's reason follows.
    static constexpr std::array<KindWords, 23> kWords = {{
        {"word left out: no English text", "words left out: no English text", true},
        {"word left out: no foreign text", "words left out: no foreign text", true},
        {"word left out: its row has fewer than the deck's",
         "words left out: their rows have fewer than the deck's", true},
        {"word left out: the same as an earlier one", "words left out: the same as earlier ones",
         true},
        {"word left out: written in letters the PC cannot show",
         "words left out: written in letters the PC cannot show", true},
        {"plural left empty: written in letters the PC cannot show",
         "plurals left empty: written in letters the PC cannot show", true},
        {"title left out: written in letters the PC cannot show", "", true},
        {"word left out: written in ", "words left out: written in ", true},
        {"plural left empty: written in ", "plurals left empty: written in ", true},
        {"title left out: written in ", "", true},
        {"text cut to 26 cells", "texts cut to 26 cells", true},
        {"note longer than 26 cells kept to its first line",
         "notes longer than 26 cells kept to their first line", true},
        {"title cut to 80 cells", "", true},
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
    return !wordsFor(kind).many.view().empty();
}

bool refusedKind(DeckChangeKind kind) {
    return kind == DeckChangeKind::refusedWord || kind == DeckChangeKind::refusedPlural ||
           kind == DeckChangeKind::refusedTitle;
}

// The kind's words for one change or for several, with the reason of a refused kind.
std::string kindWords(DeckChangeKind kind, bool one, Refusal refusal) {
    const KindWords& words = wordsFor(kind);
    return std::string(one ? words.one.view() : words.many.view()) +
           std::string(refusalReason(refusal));
}

std::string countedWords(DeckChangeKind kind, long long count, Refusal refusal = Refusal::none) {
    return withThousands(count) + " " + kindWords(kind, count == 1, refusal);
}

constexpr std::size_t kKinds = static_cast<std::size_t>(DeckChangeKind::formatting) + 1;
constexpr std::size_t kRefusals = static_cast<std::size_t>(Refusal::notUtf8) + 1;

// What the reading changed: every change when they are kept one by one, and always their
// groups, gathered as they come, so that a deck of many changes is not held twice for them.
class ChangeLog {
  public:
    ChangeLog(DeckReading& result, bool eachChange) : result_(result), each_(eachChange) {}

    // Whether the changes from now on are told: all, or those of the words kept.
    void counting(bool told) { told_ = told; }

    void add(const DeckChange& change) {
        if (change.count <= 0 || !told_) {
            return;
        }
        group(change.kind, change.refusal, change.count, change.line).deckFields =
            change.deckFields;
        if (each_) {
            result_.changes.push_back(change);
        }
    }

    // A line's changes of one kind, as one change counting them all.
    void addLines(DeckChangeKind kind, const std::vector<int>& lines) {
        std::vector<DeckChange>& changes = result_.changes;
        for (const int line : lines) {
            group(kind, Refusal::none, 1, line);
            if (!each_) {
                continue;
            }
            if (!changes.empty() && changes.back().kind == kind && changes.back().line == line) {
                ++changes.back().count;
            } else {
                changes.push_back({kind, line, 1, std::nullopt, false});
            }
        }
    }

    // The changes in line order, and their groups in the order of the kinds (a refused kind's
    // in the order of the reasons).
    void finish() {
        std::stable_sort(result_.changes.begin(), result_.changes.end(),
                         [](const DeckChange& a, const DeckChange& b) { return a.line < b.line; });
        for (DeckChangeGroup& group : groups_) {
            if (group.count > 0) {
                std::sort(group.lines.begin(), group.lines.end());
                group.lines.erase(std::unique(group.lines.begin(), group.lines.end()),
                                  group.lines.end());
                result_.changeGroups.push_back(std::move(group));
            }
        }
    }

  private:
    DeckChangeGroup& group(DeckChangeKind kind, Refusal refusal, int count, int line) {
        DeckChangeGroup& group =
            groups_[static_cast<std::size_t>(kind) * kRefusals + static_cast<std::size_t>(refusal)];
        group.kind = kind;
        group.refusal = refusal;
        group.count += count;
        if (group.lines.empty() || group.lines.back() != line) {
            group.lines.push_back(line);
        }
        return group;
    }

    DeckReading& result_;
    bool each_;
    bool told_ = true;
    std::array<DeckChangeGroup, kKinds * kRefusals> groups_;
};

// What cleaning one text did, as changes on `line`.
void addTextChanges(ChangeLog& changes, const CleanedText& text, int line, std::optional<Form> form,
                    bool inTitle) {
    const auto add = [&](DeckChangeKind kind, int count) {
        changes.add({kind, line, count, form, inTitle});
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

// Whether a text of the forms' columns holds a tag, in any row.
bool anyHtml(const DeckLayout& layout, const FormColumns& columns) {
    DeckRows rows(layout);
    DelimitedRecord row;
    while (rows.next(row)) {
        if (std::any_of(std::begin(kForms), std::end(kForms),
                        [&](Form form) { return holdsHtml(field(row, columns[form])); })) {
            return true;
        }
    }
    return false;
}

// How the texts are cleaned: as they stand for export's own text; with their tags left out
// when the #html: line says so or, without one, when a text holds a tag.
TextCleaning cleaningOf(const DeckLayout& layout, const FormColumns& columns, HtmlSource& html) {
    TextCleaning cleaning{layout.ownExport, false};
    if (layout.html) {
        cleaning.html = *layout.html;
        html = *layout.html ? HtmlSource::header : HtmlSource::none;
    } else if (!layout.ownExport) {
        cleaning.html = anyHtml(layout, columns);
        html = cleaning.html ? HtmlSource::detected : HtmlSource::none;
    }
    return cleaning;
}

// Why the word of these texts is left out, if it is: a row shorter than the deck's others that
// lacks a text's field says so, with both counts.
std::optional<DeckChange> leftOutBecause(const DelimitedRecord& record, const DeckLayout& layout,
                                         const CleanedText& english, const CleanedText& foreign) {
    const bool ownExport = layout.ownExport;
    const auto fields = static_cast<int>(record.fields.size());
    const auto change = [&](DeckChangeKind kind, Refusal refusal = Refusal::none) {
        const bool short_ = kind == DeckChangeKind::shortRow;
        return DeckChange{kind,
                          record.line,
                          1,
                          std::nullopt,
                          false,
                          refusal,
                          short_ ? fields : 0,
                          short_ ? layout.columnCount : 0};
    };
    // A text that cannot be stored may have kept nothing: it is not one that was empty.
    const auto empty = [ownExport](const CleanedText& text) {
        return !ownExport && text.text.empty() && !text.unshowable && text.refused == Refusal::none;
    };
    const bool shortRow = fields < layout.columnCount &&
                          (layout.english.number > fields || layout.foreign.number > fields);
    if (shortRow && (empty(english) || empty(foreign))) {
        return change(DeckChangeKind::shortRow);
    }
    if (empty(english)) {
        return change(DeckChangeKind::noEnglish);
    }
    if (empty(foreign)) {
        return change(DeckChangeKind::noForeign);
    }
    if (english.refused != Refusal::none || foreign.refused != Refusal::none) {
        const Refusal refusal =
            english.refused != Refusal::none ? english.refused : foreign.refused;
        return change(DeckChangeKind::refusedWord, refusal);
    }
    if (english.unshowable || foreign.unshowable) {
        return change(DeckChangeKind::unshowableWord);
    }
    return std::nullopt;
}

// A plural that cannot be stored is left empty, and says why.
void emptyPluralIfUnstorable(CleanedText& plural, int line, ChangeLog& changes) {
    if (plural.refused != Refusal::none) {
        changes.add({DeckChangeKind::refusedPlural, line, 1, Form::plural, false, plural.refused});
        plural = CleanedText{};
    } else if (plural.unshowable) {
        plural = CleanedText{};
        changes.add({DeckChangeKind::unshowablePlural, line, 1, Form::plural, false});
    }
}

// A row's texts cleaned, each with what the cleaning did on its line.
struct RowCleaning {
    const DeckLayout& layout;
    TextCleaning cleaning;
    LearnerText& learner;
    ChangeLog& changes;
};

void cleanRow(DelimitedRecord& record, RowCleaning& how, CleanedText (&texts)[kFormCount],
              std::vector<DeckChange>& firstLines) {
    RowTexts raw = rowTexts(record, how.layout);
    for (const Form form : kForms) {
        bool firstLine = false;
        texts[formIndex(form)] =
            cleanedNote(how.learner, std::move(raw[form]), how.cleaning,
                        static_cast<std::size_t>(storedLength(form)), firstLine);
        if (firstLine) {
            firstLines.push_back({DeckChangeKind::firstLine, record.line, 1, form, false});
        }
    }
}

void keepWord(const CleanedText (&texts)[kFormCount], int line, DeckReading& result) {
    DeckWord& word = result.words.emplace_back();
    word.line = line;
    char* const targets[kFormCount] = {word.entry.english, word.entry.foreign, word.entry.plural};
    for (const Form form : kForms) {
        setText(targets[formIndex(form)], kTextBytes, texts[formIndex(form)].text, kMaxTextLength);
    }
}

// The lines of the rows whose changes are told.
struct ToldLines {
    int first = 0;
    int last = 0;
};

// What the rows left out tell when no word is left.
struct LeftOut {
    bool unshowable = false;
    Refusal refused = Refusal::none;
};

// Whether a row's changes are told: a word's when it is one of those kept, a row left out's
// when it follows one of them (before the first word, the first's).
bool told(const KeptReading& kept, std::size_t wordsBefore, bool leftOut) {
    const std::size_t owner = leftOut ? std::max<std::size_t>(wordsBefore, 1) : wordsBefore + 1;
    return !kept.changesOfKeptOnly || (owner >= kept.first && owner <= kept.last);
}

// Reads the words row by row into `result` (keeping those `kept` says), with what the cleaning
// changed; a word the same as an earlier one is left out before it is counted.
DeckNames readWords(RowCleaning how, KeptReading kept, DeckReading& result, ToldLines& lines) {
    const DeckLayout& layout = how.layout;
    LeftOut leftOutRows;
    DeckNames decks;
    RepeatedWords seen;
    std::vector<DeckChange> firstLines;
    DeckRows rows(layout);
    DelimitedRecord record;
    while (rows.next(record)) {
        if (blankRow(record, layout.ownExport)) {
            continue;
        }
        if (layout.deckColumn > 0) {
            decks.take(field(record, DeckColumn{layout.deckColumn, {}}), record.line);
        }
        CleanedText texts[kFormCount];
        firstLines.clear();
        cleanRow(record, how, texts, firstLines);
        CleanedText& plural = texts[formIndex(Form::plural)];
        std::optional<DeckChange> leftOut = leftOutBecause(
            record, layout, texts[formIndex(Form::english)], texts[formIndex(Form::foreign)]);
        const bool pluralStored = !plural.unshowable && plural.refused == Refusal::none;
        if (!leftOut && !layout.ownExport &&
            seen.seenBefore(texts[formIndex(Form::english)].text,
                            texts[formIndex(Form::foreign)].text,
                            pluralStored ? plural.text : "")) {
            leftOut = DeckChange{DeckChangeKind::repeat, record.line, 1, std::nullopt, false};
        }
        how.changes.counting(told(kept, result.wordCount, leftOut.has_value()));
        if (told(kept, result.wordCount, leftOut.has_value())) {
            lines.first = lines.first == 0 ? record.line : lines.first;
            lines.last = record.line;
        }
        if (record.unclosedQuote) {
            how.changes.add({DeckChangeKind::unclosedQuote, record.line, 1, std::nullopt, false});
        }
        if (leftOut) {
            leftOutRows.unshowable =
                leftOutRows.unshowable || leftOut->kind == DeckChangeKind::unshowableWord;
            if (leftOutRows.refused == Refusal::none) {
                leftOutRows.refused = leftOut->refusal;
            }
            how.changes.add(*leftOut);
            continue;
        }
        emptyPluralIfUnstorable(plural, record.line, how.changes);
        for (const Form form : kForms) {
            addTextChanges(how.changes, texts[formIndex(form)], record.line, form, false);
        }
        for (const DeckChange& change : firstLines) {
            how.changes.add(change);
        }
        ++result.wordCount;
        if (result.wordCount >= kept.first && result.wordCount <= kept.last) {
            keepWord(texts, record.line, result);
        }
    }
    how.changes.counting(true);
    result.unshowableScript = result.wordCount == 0 && leftOutRows.unshowable;
    result.refusedScript = result.wordCount == 0 ? leftOutRows.refused : Refusal::none;
    return decks;
}

// The title from the #deck: line, else from Anki's deck column: the one deck of every row, or
// the parent of them all; none when they have no common parent.
void readTitle(const DeckLayout& layout, const DeckNames& decks, bool pcLetters,
               LearnerText& learner, ChangeLog& changes, DeckReading& result) {
    std::optional<std::string_view> title;
    if (layout.deck) {
        title = *layout.deck;
        result.titleSource = TitleSource::deckHeader;
        result.titleLine = layout.deckLine;
    } else if (layout.deckColumn > 0 && decks.line != 0) {
        result.severalDecks = decks.several;
        result.decksApart = decks.several && decks.common.empty();
        if (!result.decksApart) {
            title = decks.common;
            result.titleSource = TitleSource::deckColumn;
            result.titleLine = decks.line;
        }
    }
    if (!title) {
        return;
    }
    const CleanedText text =
        learner.clean(std::string(*title), {layout.ownExport, false, pcLetters},
                      static_cast<std::size_t>(kStoredTitleLength));
    if (text.unshowable || text.refused != Refusal::none) {
        result.titleSource = TitleSource::none;
        changes.add({text.refused != Refusal::none ? DeckChangeKind::refusedTitle
                                                   : DeckChangeKind::unshowableTitle,
                     result.titleLine, 1, std::nullopt, true, text.refused});
        result.titleLine = 0;
    } else {
        result.title = text.text;
        addTextChanges(changes, text, result.titleLine, std::nullopt, true);
    }
}

// Each of `lines` as a change of `kind`: those of the lines told alone, unless `all`.
void addToldLines(ChangeLog& changes, DeckChangeKind kind, const std::vector<int>& lines,
                  ToldLines told, bool all) {
    std::vector<int> kept;
    for (const int line : lines) {
        if (all || (line >= told.first && line <= told.last)) {
            kept.push_back(line);
        }
    }
    changes.addLines(kind, kept);
}

// Rows that end at `separator` rather than at line ends: a line break within a row becomes a
// space (as it would in the texts), and each separator a line end.
void endRowsAt(char separator, std::string& text) {
    for (char& c : text) {
        if (c == '\n') {
            c = ' ';
        } else if (c == separator) {
            c = '\n';
        }
    }
}

}  // namespace

DeckReading readDeck(std::string bytes, const DeckOptions& options, KeptReading kept) {
    DeckReading result;
    DecodedText decoded = decodeText(std::move(bytes));
    if (options.recordSeparator) {
        endRowsAt(*options.recordSeparator, decoded.text);
    }
    DeckLayout layout = readDeckLayout(decoded.text, options);
    if (!layout.error.empty()) {
        result.error = std::move(layout.error);
        return result;
    }
    result.encoding = decoded.encoding;
    result.byteOrderMark = decoded.byteOrderMark;
    ChangeLog changes(result, kept.eachChange);

    TextCleaning cleaning = cleaningOf(layout, FormColumns(layout), result.html);
    cleaning.pcLetters = options.pcLetters;
    LearnerText learner;
    result.firstKept = std::max<std::size_t>(kept.first, 1);
    ToldLines told;
    const DeckNames decks = readWords({layout, cleaning, learner, changes}, kept, result, told);
    addToldLines(changes, DeckChangeKind::zeroByte, decoded.zeroBytes, told,
                 !kept.changesOfKeptOnly);
    addToldLines(changes, DeckChangeKind::unreadable, decoded.unreadable, told,
                 !kept.changesOfKeptOnly);
    readTitle(layout, decks, cleaning.pcLetters, learner, changes, result);
    changes.finish();
    layout.data = {};  // the text is gone with this function
    result.layout = std::move(layout);
    return result;
}

std::vector<DeckChangeGroup> groupChanges(const std::vector<DeckChange>& changes) {
    std::vector<DeckChangeGroup> groups;
    for (int kind = 0; kind <= static_cast<int>(DeckChangeKind::formatting); ++kind) {
        const auto groupKind = static_cast<DeckChangeKind>(kind);
        // A refused kind has a group for each reason, in the order of the reasons.
        const int first = refusedKind(groupKind) ? 1 : 0;
        const int last = refusedKind(groupKind) ? static_cast<int>(Refusal::notUtf8) : 0;
        for (int reason = first; reason <= last; ++reason) {
            DeckChangeGroup group;
            group.kind = groupKind;
            group.refusal = static_cast<Refusal>(reason);
            for (const DeckChange& change : changes) {
                if (change.kind != group.kind || change.refusal != group.refusal) {
                    continue;
                }
                group.count += change.count;
                group.deckFields = change.deckFields;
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
    }
    return groups;
}

std::string changeSummary(const DeckChangeGroup& group, std::size_t shownLines) {
    const KindWords& words = wordsFor(group.kind);
    std::string text = counted(group.kind) ? countedWords(group.kind, group.count, group.refusal)
                                           : kindWords(group.kind, true, group.refusal);
    if (group.kind == DeckChangeKind::shortRow) {
        text += " " + std::to_string(group.deckFields) + " fields";
    }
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
        case DeckChangeKind::shortRow:
            return "word left out: its row has " + std::to_string(change.rowFields) +
                   (change.rowFields == 1 ? " field" : " fields") + ", the deck's " +
                   std::to_string(change.deckFields);
        case DeckChangeKind::noEnglish:
        case DeckChangeKind::noForeign:
        case DeckChangeKind::repeat:
        case DeckChangeKind::unshowableWord:
        case DeckChangeKind::unshowablePlural:
        case DeckChangeKind::unshowableTitle:
        case DeckChangeKind::titleCut:
        case DeckChangeKind::unclosedQuote:
        case DeckChangeKind::refusedWord:
        case DeckChangeKind::refusedPlural:
        case DeckChangeKind::refusedTitle:
            return kindWords(change.kind, true, change.refusal);
        case DeckChangeKind::textCut:
        case DeckChangeKind::firstLine:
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
