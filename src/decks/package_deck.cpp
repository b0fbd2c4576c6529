#include "decks/package_deck.h"

#include <algorithm>

#include "base/ascii.h"
#include "decks/column_choice.h"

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
bool clozeNotes(const std::vector<DelimitedRecord>& records) {
    const auto cloze = std::count_if(records.begin(), records.end(), [](const auto& record) {
        return std::any_of(record.fields.begin(), record.fields.end(),
                           [](const std::string& field) { return holdsCloze(field); });
    });
    return static_cast<std::size_t>(cloze) * 2 > records.size();
}

// The note type laid out as a deck: its fields the columns, each note a row whose line is the
// note's number in the package.
DeckLayout typeLayout(PackageNoteType& type, bool html, int& noteNumber) {
    DeckLayout layout;
    layout.separator = "\x1F";
    layout.html = html;
    layout.columnNames = type.fields;
    layout.columnCount = static_cast<int>(type.fields.size());
    for (PackageNote& note : type.notes) {
        DelimitedRecord record;
        record.fields = std::move(note.fields);
        record.fields.resize(type.fields.size());
        record.line = ++noteNumber;
        layout.records.push_back(std::move(record));
    }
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
    const DeckColumns columns{options.columns ? type.fields : names, layout.columnCount, noMeta,
                              layout.records};
    ChosenColumns chosen;
    if (options.columns) {
        plan.leftOut = resolveChoice(*options.columns, columns, chosen);
    } else {
        chosen = chooseColumns(columns);
        if (clozeNotes(layout.records)) {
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

// Takes the words and changes of one note type's reading into the whole's.
void takeWords(DeckReading& part, DeckReading& whole, bool& unshowable) {
    whole.html = part.html != HtmlSource::none ? part.html : whole.html;
    whole.words.insert(whole.words.end(), part.words.begin(), part.words.end());
    whole.changes.insert(whole.changes.end(), part.changes.begin(), part.changes.end());
    unshowable = unshowable || part.unshowableScript;
}

// The title: the notes' one deck or their parent deck, else the document's own title.
void readPackageTitle(const PackageContent& content, const std::vector<std::string>& decks,
                      DeckReading& result) {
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
    DeckReading titled = readLaidOutDeck(std::move(layout));
    result.title = titled.title;
    result.titleSource = titled.titleSource == TitleSource::none ? TitleSource::none : source;
    result.changes.insert(result.changes.end(), titled.changes.begin(), titled.changes.end());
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
                            const std::optional<std::string>& noteType) {
    DeckReading result;
    if (!content.error.empty()) {
        result.error = content.error;
        return result;
    }
    const PackageNoteType* only = noteType ? namedType(content, *noteType) : nullptr;
    if (noteType && only == nullptr) {
        result.error = noSuchType(content, *noteType);
        return result;
    }
    result.package =
        PackagePlan{content.kind, content.source, content.media, content.windows1252, {}, 0, false};
    result.encoding = content.windows1252 ? TextEncoding::windows1252 : TextEncoding::utf8;
    const bool html = content.kind == "Anki package";
    int noteNumber = 0;
    bool unshowable = false;
    std::vector<std::string> decks;
    for (PackageNoteType& type : content.noteTypes) {
        if (only != nullptr && &type != only) {
            noteNumber += static_cast<int>(type.notes.size());
            continue;
        }
        PackageNoteTypePlan& plan = result.package->noteTypes.emplace_back();
        plan.name = type.name;
        plan.notes = type.notes.size();
        DeckLayout layout = typeLayout(type, html, noteNumber);
        if (!chooseFields(type, options, layout, plan)) {
            continue;
        }
        for (const PackageNote& note : type.notes) {
            decks.push_back(note.deck);
        }
        DeckReading part = readLaidOutDeck(std::move(layout));
        takeWords(part, result, unshowable);
        result.layout = std::move(part.layout);
    }
    if (std::string why = noneImported(result.package->noteTypes); !why.empty()) {
        DeckReading refused;
        refused.error = std::move(why);
        return refused;
    }
    readPackageTitle(content, decks, result);
    result.unshowableScript = result.words.empty() && unshowable;
    std::stable_sort(result.changes.begin(), result.changes.end(),
                     [](const DeckChange& a, const DeckChange& b) { return a.line < b.line; });
    return result;
}

}  // namespace lexbrio
