#include "decks/package_deck.h"

#include <algorithm>

#include "base/ascii.h"
#include "decks/column_choice.h"
#include "decks/delimited_text.h"

namespace lexbrio {
namespace {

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

// A text as a line of tab-separated text holds it: tabs and line breaks, which HTML takes for
// spaces, become spaces.
std::string oneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

// The header lines of a note type's text: the lines before its notes.
constexpr int kHeaderLines = 3;

// The note type as a text deck, its notes taken from it: Anki's header lines (its fields the
// columns, by name, HTML as Anki's fields are), then a line a note, so that a note's line is
// its number in the note type and the header lines. Without --columns the names are read with
// their parts apart (namePartsApart); --columns names the fields as they stand.
std::string typeText(PackageNoteType& type, bool html, bool partsApart) {
    std::size_t size = 64;
    for (const PackageNote& note : type.notes) {
        for (const std::string& field : note.fields) {
            size += field.size() + 3;  // a separator, and quotes should it need them
        }
        size += 1;
    }
    std::string text;
    text.reserve(size);
    text += "#separator:tab\n#html:" + std::string(html ? "true" : "false") + "\n#columns:";
    for (std::size_t i = 0; i < type.fields.size(); ++i) {
        const std::string name = oneLine(type.fields[i]);
        text += (i == 0 ? "" : "\t") + (partsApart ? namePartsApart(name) : name);
    }
    text += '\n';
    for (PackageNote& note : type.notes) {
        note.fields.resize(type.fields.size());
        for (std::size_t i = 0; i < note.fields.size(); ++i) {
            text += (i == 0 ? "" : "\t") + delimitedField(oneLine(std::move(note.fields[i])), '\t');
        }
        text += '\n';
        std::vector<std::string>().swap(note.fields);
    }
    return text;
}

// The lines of a reading of a note type's text made the notes' numbers in the package.
void renumber(DeckReading& part, int firstNote) {
    const int shift = firstNote - 1 - kHeaderLines;
    for (DeckWord& word : part.words) {
        word.line += shift;
    }
    for (DeckChange& change : part.changes) {
        change.line += change.inTitle ? 0 : shift;
    }
    for (DeckChangeGroup& group : part.changeGroups) {
        for (int& line : group.lines) {
            line += line > kHeaderLines ? shift : 0;
        }
    }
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
    DeckOptions options;
    options.pcLetters = pcLetters;
    DeckReading titled = readDeck("#deck:" + oneLine(title) + "\n", options, kept);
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
        std::vector<std::string> typeDecks;
        for (const PackageNote& note : type.notes) {
            typeDecks.push_back(note.deck);
        }
        DeckReading part = readDeck(typeText(type, html, !options.columns), options,
                                    keptOfPart(kept, result.wordCount));
        if (!part.error.empty() || part.layout.english.number == 0 ||
            part.layout.foreign.number == 0) {
            plan.leftOut =
                !part.error.empty() ? part.error : "its fields hold no two texts of words";
            continue;
        }
        plan.english = fieldColumn(type, part.layout.english.number);
        plan.foreign = fieldColumn(type, part.layout.foreign.number);
        plan.plural = fieldColumn(type, part.layout.plural.number);
        plan.guessed = part.layout.columnsGuessed;
        decks.insert(decks.end(), typeDecks.begin(), typeDecks.end());
        renumber(part, firstNote);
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
