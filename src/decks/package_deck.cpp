#include "decks/package_deck.h"

#include <algorithm>

#include "base/ascii.h"
#include "decks/column_choice.h"
#include "decks/delimited_text.h"

namespace lexbrio {
namespace {

// What a cloze note type is left out for, as a text deck of cloze notes is refused.
constexpr std::string_view kClozeReason = "cloze notes are sentences with gaps, not word pairs";

constexpr bool upper(char c) {
    return c >= 'A' && c <= 'Z';
}

constexpr bool lower(char c) {
    return c >= 'a' && c <= 'z';
}

// A field's name as the column rules read it: "MeaningEN" as "Meaning_EN", "WordJA" as
// "Word_JA", so that a language code written in capitals after a word is a part of its own.
std::string namePartsApart(std::string_view name) {
    std::string apart;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i > 0 && upper(c) && lower(name[i - 1])) {
            apart += '_';
        }
        apart += c;
    }
    return apart;
}

DeckColumn fieldColumn(const PackageNoteType& type, int number) {
    DeckColumn column;
    column.number = number;
    if (number > 0 && static_cast<std::size_t>(number) <= type.fields.size()) {
        column.name = type.fields[static_cast<std::size_t>(number - 1)];
    }
    return column;
}

// The fields the user chose, or the reason they are not this note type's.
std::string resolveChoice(const ColumnsChoice& choice, const DeckColumns& columns,
                          ChosenColumns& chosen) {
    std::string error;
    chosen.english = resolveColumn(choice.english, columns, error);
    chosen.foreign = error.empty() ? resolveColumn(choice.foreign, columns, error) : 0;
    if (error.empty() && choice.plural) {
        chosen.plural = resolveColumn(*choice.plural, columns, error);
    }
    return error;
}

// Whether most of the notes hold cloze deletions.
bool clozeNotes(const PackageNoteType& type) {
    const auto cloze = std::count_if(type.notes.begin(), type.notes.end(), [](const auto& note) {
        return std::any_of(note.fields.begin(), note.fields.end(),
                           [](const std::string& field) { return holdsCloze(field); });
    });
    return static_cast<std::size_t>(cloze) * 2 > type.notes.size();
}

// The first notes as rows, for the column rules' look at what the fields hold.
std::vector<DelimitedRecord> sampleRows(const PackageNoteType& type) {
    std::vector<DelimitedRecord> rows;
    for (std::size_t i = 0; i < type.notes.size() && i < kSampleRows; ++i) {
        rows.push_back({type.notes[i].fields, static_cast<int>(i) + 1, false});
        rows.back().fields.resize(type.fields.size());
    }
    return rows;
}

// The note type's notes as delimited text, taken from them: one note a line, its fields apart
// by 0x1F, which no field holds, so that a note's line is its number in the package. A line
// break within a field, which HTML takes for a space, becomes one.
std::string typeText(PackageNoteType& type) {
    std::size_t size = 0;
    for (const PackageNote& note : type.notes) {
        for (const std::string& field : note.fields) {
            size += field.size() + 3;  // a separator, and quotes should it need them
        }
        size += 1;
    }
    std::string text;
    text.reserve(size);
    for (PackageNote& note : type.notes) {
        note.fields.resize(type.fields.size());
        for (std::size_t i = 0; i < note.fields.size(); ++i) {
            std::string& field = note.fields[i];
            std::replace_if(
                field.begin(), field.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
            text += (i == 0 ? "" : "\x1F") + delimitedField(field, '\x1F');
        }
        text += '\n';
        std::vector<std::string>().swap(note.fields);
    }
    return text;
}

// The note type laid out as a deck whose columns are its fields, its rows `text`.
DeckLayout typeLayout(const PackageNoteType& type, bool html, std::string_view text,
                      int firstNote) {
    DeckLayout layout;
    layout.separator = "\x1F";
    layout.separatorSource = SeparatorSource::option;
    layout.html = html;
    layout.columnNames = type.fields;
    layout.columnCount = static_cast<int>(type.fields.size());
    layout.data = text;
    layout.dataLine = firstNote;
    return layout;
}

// Chooses the note type's fields into `plan` and `layout`; false, with the reason in
// `plan.leftOut`, when they cannot be chosen.
bool chooseFields(const PackageNoteType& type, const DeckOptions& options, DeckLayout& layout,
                  PackageNoteTypePlan& plan) {
    std::vector<std::string> names;
    for (const std::string& field : type.fields) {
        names.push_back(namePartsApart(field));
    }
    const std::vector<int> noMeta;
    const std::vector<DelimitedRecord> sample = sampleRows(type);
    const DeckColumns columns{options.columns ? type.fields : names, layout.columnCount, noMeta,
                              sample};
    ChosenColumns chosen;
    if (options.columns) {
        plan.leftOut = resolveChoice(*options.columns, columns, chosen);
    } else {
        chosen = chooseColumns(columns);
        if (clozeNotes(type)) {
            // The learner may still take such notes with --columns: their markup is then
            // cleaned as a text deck's is.
            plan.leftOut = std::string(kClozeReason);
        } else if (chosen.english == 0 || chosen.foreign == 0) {
            plan.leftOut = "its fields hold no two texts of words";
        }
    }
    plan.english = fieldColumn(type, chosen.english);
    plan.foreign = fieldColumn(type, chosen.foreign);
    plan.plural = fieldColumn(type, chosen.plural);
    plan.guessed = chosen.guessed;
    layout.english = plan.english;
    layout.foreign = plan.foreign;
    layout.plural = plan.plural;
    layout.columnsGuessed = chosen.guessed;
    return plan.leftOut.empty();
}

std::vector<std::string> levels(std::string_view deck) {
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t end = deck.find("::");
        parts.emplace_back(deck.substr(0, end));
        if (end == std::string_view::npos) {
            return parts;
        }
        deck.remove_prefix(end + 2);
    }
}

// The deck all `decks` are or lie under, levels joined by "::"; empty when there is none.
std::string commonDeck(const std::vector<std::string>& decks) {
    std::vector<std::string> common;
    for (std::size_t i = 0; i < decks.size(); ++i) {
        const std::vector<std::string> parts = levels(decks[i]);
        if (i == 0) {
            common = parts;
            continue;
        }
        std::size_t same = 0;
        while (same < common.size() && same < parts.size() && common[same] == parts[same]) {
            ++same;
        }
        common.resize(same);
    }
    std::string name;
    for (const std::string& level : common) {
        name += (name.empty() ? "" : "::") + level;
    }
    return name;
}

const PackageNoteType* namedType(const PackageContent& content, std::string_view name) {
    for (const PackageNoteType& type : content.noteTypes) {
        if (lowerAscii(type.name) == lowerAscii(name)) {
            return &type;
        }
    }
    return nullptr;
}

std::string noSuchType(const PackageContent& content, std::string_view name) {
    std::string error = "no note type is named \"" + std::string(name) + "\"; the note types are:";
    for (std::size_t i = 0; i < content.noteTypes.size(); ++i) {
        error += (i == 0 ? " " : ", ") + content.noteTypes[i].name;
    }
    return error;
}

// Adds the changes of `part` to the whole's: each one, and the groups by kind.
void takeChanges(DeckReading& part, DeckReading& whole) {
    whole.changes.insert(whole.changes.end(), part.changes.begin(), part.changes.end());
    for (DeckChangeGroup& group : part.changeGroups) {
        // In the order of the kinds, and a refused kind's in the order of its reasons.
        const auto order = [](const DeckChangeGroup& g) { return std::pair(g.kind, g.refusal); };
        auto at = std::find_if(whole.changeGroups.begin(), whole.changeGroups.end(),
                               [&](const auto& g) { return order(g) >= order(group); });
        if (at == whole.changeGroups.end() || order(*at) != order(group)) {
            whole.changeGroups.insert(at, std::move(group));
            continue;
        }
        at->count += group.count;
        at->lines.insert(at->lines.end(), group.lines.begin(), group.lines.end());
        std::sort(at->lines.begin(), at->lines.end());
        at->lines.erase(std::unique(at->lines.begin(), at->lines.end()), at->lines.end());
    }
}

// Takes the words and changes of one note type's reading into the whole's.
void takeWords(DeckReading& part, DeckReading& whole, bool& unshowable) {
    whole.html = part.html != HtmlSource::none ? part.html : whole.html;
    whole.words.insert(whole.words.end(), part.words.begin(), part.words.end());
    whole.wordCount += part.wordCount;
    takeChanges(part, whole);
    unshowable = unshowable || part.unshowableScript;
    if (whole.refusedScript == Refusal::none) {
        whole.refusedScript = part.refusedScript;
    }
}

// What of a note type's words to keep, when `before` words came before them: the words
// `kept` says of the whole, counted in the note type's own.
KeptReading keptOfPart(KeptReading kept, std::size_t before) {
    const std::size_t first = std::max<std::size_t>(kept.first, 1);
    KeptReading part{1, 0, kept.eachChange};
    if (kept.last > before) {
        part.first = first > before ? first - before : 1;
        part.last = kept.last - before;
    }
    return part;
}

// The title: the notes' one deck or their parent deck, else the document's own title.
void readPackageTitle(const PackageContent& content, const std::vector<std::string>& decks,
                      KeptReading kept, bool pcLetters, DeckReading& result) {
    PackagePlan& plan = *result.package;
    std::vector<std::string> distinct = decks;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    distinct.erase(std::remove(distinct.begin(), distinct.end(), std::string()), distinct.end());
    plan.decks = distinct.size();
    std::string title = commonDeck(decks);
    TitleSource source = TitleSource::packageDeck;
    if (title.empty()) {
        plan.decksApart = distinct.size() > 1;
        title = content.title;
        source = TitleSource::documentTitle;
    }
    if (title.empty()) {
        return;
    }
    DeckLayout layout;
    layout.deck = title;
    DeckReading titled = readLaidOutDeck(std::move(layout), kept, pcLetters);
    result.title = titled.title;
    result.titleSource = titled.titleSource == TitleSource::none ? TitleSource::none : source;
    takeChanges(titled, result);
}

// Why no note type is imported, when none is: each one's reason.
std::string noneImported(const std::vector<PackageNoteTypePlan>& types) {
    if (types.empty() || std::any_of(types.begin(), types.end(),
                                     [](const auto& type) { return type.leftOut.empty(); })) {
        return {};
    }
    if (types.size() == 1) {
        return "its note type \"" + types[0].name + "\" cannot be imported: " + types[0].leftOut;
    }
    std::string why = "none of its note types can be imported:";
    for (std::size_t i = 0; i < types.size(); ++i) {
        why += (i == 0 ? " \"" : "; \"") + types[i].name + "\": " + types[i].leftOut;
    }
    return why;
}

}  // namespace

bool holdsCloze(std::string_view text) {
    for (std::size_t at = text.find("{{c"); at != std::string_view::npos;
         at = text.find("{{c", at + 3)) {
        std::size_t end = at + 3;
        while (end < text.size() && isAsciiDigit(text[end])) {
            ++end;
        }
        if (end > at + 3 && text.substr(end, 2) == "::") {
            return true;
        }
    }
    return false;
}

DeckReading readPackageDeck(PackageContent content, const DeckOptions& options,
                            const std::optional<std::string>& noteType, KeptReading kept) {
    DeckReading result;
    const PackageNoteType* only = noteType ? namedType(content, *noteType) : nullptr;
    if (!content.error.empty() || (noteType && only == nullptr)) {
        result.error = !content.error.empty() ? content.error : noSuchType(content, *noteType);
        return result;
    }
    result.package =
        PackagePlan{content.kind, content.source, content.media, content.windows1252, {}, 0, false};
    result.encoding = content.windows1252 ? TextEncoding::windows1252 : TextEncoding::utf8;
    const bool html = content.kind == "Anki package";
    int notesBefore = 0;
    bool unshowable = false;
    std::vector<std::string> decks;
    for (PackageNoteType& type : content.noteTypes) {
        const int firstNote = notesBefore + 1;
        notesBefore += static_cast<int>(type.notes.size());
        if (only != nullptr && &type != only) {
            continue;
        }
        PackageNoteTypePlan& plan = result.package->noteTypes.emplace_back();
        plan.name = type.name;
        plan.notes = type.notes.size();
        DeckLayout layout = typeLayout(type, html, {}, firstNote);
        if (!chooseFields(type, options, layout, plan)) {
            continue;
        }
        for (const PackageNote& note : type.notes) {
            decks.push_back(note.deck);
        }
        const std::string text = typeText(type);
        layout.data = text;
        DeckReading part = readLaidOutDeck(
            std::move(layout), keptOfPart(kept, result.wordCount), options.pcLetters);
        takeWords(part, result, unshowable);
        result.layout = std::move(part.layout);
    }
    if (std::string why = noneImported(result.package->noteTypes); !why.empty()) {
        DeckReading refused;
        refused.error = std::move(why);
        return refused;
    }
    readPackageTitle(content, decks, kept, options.pcLetters, result);
    result.unshowableScript = result.wordCount == 0 && unshowable;
    if (result.wordCount > 0) {
        result.refusedScript = Refusal::none;
    }
    result.firstKept = std::max<std::size_t>(kept.first, 1);
    std::stable_sort(result.changes.begin(), result.changes.end(),
                     [](const DeckChange& a, const DeckChange& b) { return a.line < b.line; });
    return result;
}

}  // namespace lexbrio
