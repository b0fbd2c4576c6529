#include "decks/column_names.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/fixed_text.h"
#include "decks/language_names.h"

namespace lexbrio {
namespace {

// Other names people give the columns of a word list, for telling a header row from a row of
// words.
constexpr FixedText<11> kColumnNames[] = {
    "english", "foreign", "plural",      "singular", "front",      "back",     "word",
    "words",   "term",    "translation", "meaning",  "definition", "tags",     "tag",
    "sound",   "audio",   "image",       "picture",  "example",    "examples", "sentence",
    "notes",   "note",    "extra",       "rank",     "frequency",  "gender",   "article",
    "pos",     "type",    "category",    "level",    "lesson",     "en"};

// Parts of a name that say the column holds no word: numbers, tags, sound, pictures, examples
// and notes about the word.
constexpr FixedText<9> kNotWordParts[] = {
    "rank",   "frequency", "freq",    "id",       "guid",     "number",    "num",      "nr",
    "index",  "idx",       "count",   "tag",      "tags",     "deck",      "notetype", "sound",
    "sounds", "audio",     "mp3",     "image",    "images",   "img",       "picture",  "pictures",
    "pic",    "photo",     "example", "examples", "sentence", "sentences", "context",  "usage",
    "note",   "notes",     "extra",   "comment",  "comments", "hint",      "pos",      "speech",
    "gender", "article",   "type",    "class",    "category", "level",     "lesson"};

// Parts of a name that say what its column holds.
constexpr FixedText<7> kPluralParts[] = {"pl", "plural", "plurals"};
constexpr FixedText<7> kForeignParts[] = {"foreign"};
constexpr FixedText<12> kTranslationParts[] = {"translation", "translations", "meaning", "meanings",
                                               "definition"};

// The languages a name, not a code, gives: "Deutsch", "espagnol".
std::vector<NamedLanguage> languagesByName(std::string_view lowerName) {
    std::vector<NamedLanguage> languages = languagesNamed(lowerName);
    std::erase_if(languages, [](const NamedLanguage& l) { return l.writtenIn.empty(); });
    return languages;
}

bool knownColumnName(std::string_view cell) {
    const std::string name = lowerAscii(cell);
    return among(kColumnNames, name) || !languagesByName(name).empty();
}

bool nameLetter(char c) {
    return isAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80;
}

// A letter, then letters, digits, spaces and punctuation ("type / model"), but no markup or
// quotes, and no longer than a name; letters beyond ASCII count as letters.
bool nameShaped(std::string_view cell) {
    if (cell.empty() || !nameLetter(cell.front()) || longText(cell) || cell.size() > 40) {
        return false;
    }
    return std::all_of(cell.begin(), cell.end(), [](char c) {
        return nameLetter(c) || isAsciiDigit(c) || c == ' ' ||
               (std::string_view("_-/.()&+'#:").find(c) != std::string_view::npos);
    });
}

// The runs of letters and digits of a name, in lower case: "Word_EN" is "word" and "en".
std::vector<std::string> nameParts(std::string_view name) {
    std::vector<std::string> parts(1);
    for (const char c : name) {
        if (nameLetter(c) || isAsciiDigit(c)) {
            parts.back() += lowerAscii(c);
        } else if (!parts.back().empty()) {
            parts.emplace_back();
        }
    }
    if (parts.back().empty()) {
        parts.pop_back();
    }
    return parts;
}

template <std::size_t N, std::size_t Count>
bool holdsPart(const std::vector<std::string>& parts, const FixedText<N> (&of)[Count]) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const std::string& part) { return among(of, part); });
}

}  // namespace

bool looksLikeHeaderRow(const DelimitedRecord& record) {
    bool named = false;
    for (const std::string& field : record.fields) {
        const std::string_view cell = trimmedSpaces(field);
        if (cell.empty()) {
            continue;
        }
        if (!nameShaped(cell)) {
            return false;
        }
        named = named || knownColumnName(cell) || cell.find('_') != std::string_view::npos;
    }
    return named;
}

bool namesAbove(const DelimitedRecord& record, const std::vector<ColumnContent>& below) {
    bool overOthers = false;
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        const std::string_view cell = trimmedSpaces(record.fields[i]);
        if (cell.empty()) {
            continue;
        }
        if (!nameShaped(cell) || numberOrCode(cell)) {
            return false;
        }
        if (i < below.size()) {
            const ColumnContent& column = below[i];
            overOthers = overOthers || column.kind == ContentKind::numbers ||
                         (column.texts > 0 && column.long_ == column.texts);
        }
    }
    return overOthers;
}

NameKind nameKind(std::string_view name) {
    const std::string lower = lowerAscii(trimmedSpaces(name));
    const std::vector<std::string> parts = nameParts(lower);
    if (parts.empty()) {
        return NameKind::other;
    }
    if (holdsPart(parts, kNotWordParts)) {
        return NameKind::notWords;
    }
    const NameLanguage language = nameLanguage(name);
    if (lower == "en" || lower.ends_with("_en") || language.code == "en") {
        return NameKind::english;
    }
    if (holdsPart(parts, kPluralParts)) {
        return NameKind::plural;
    }
    if (holdsPart(parts, kForeignParts)) {
        return NameKind::foreign;
    }
    if (holdsPart(parts, kTranslationParts)) {
        return NameKind::translation;
    }
    const std::string& last = parts.back();
    const bool languageCode = last.size() == 2 && isAsciiLetter(last[0]) && isAsciiLetter(last[1]);
    if (languageCode || !language.code.empty()) {
        return NameKind::language;
    }
    return NameKind::other;
}

NameLanguage nameLanguage(std::string_view name) {
    const std::vector<std::string> parts = nameParts(lowerAscii(trimmedSpaces(name)));
    for (const std::string& part : parts) {
        const std::vector<NamedLanguage> named = languagesByName(part);
        if (!named.empty()) {
            NameLanguage language{named.front().code, {}};
            for (const NamedLanguage& each : named) {
                language.writtenIn.emplace_back(each.writtenIn);
            }
            return language;
        }
    }
    // An ISO 639 code ends a name, as in "word_ger", or is the whole of it.
    if (!parts.empty()) {
        const std::vector<NamedLanguage> coded = languagesNamed(parts.back());
        if (!coded.empty() && parts.back().size() == 3) {
            return NameLanguage{coded.front().code, {}};
        }
    }
    return {};
}

}  // namespace lexbrio
