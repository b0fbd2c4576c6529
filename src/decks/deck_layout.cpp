#include "decks/deck_layout.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "base/ascii.h"

namespace lexbrio {
namespace {

// How many data rows the separator detection and the column choice look at, as a spreadsheet
// program looks at the first lines of a file it opens.
constexpr std::size_t kSampleRows = 20;

// The separators a spreadsheet program tries, in the order they are tried.
constexpr char kDetectedSeparators[] = {'\t', '|', ';', ','};

// The signs people type between a word and its translation in a notes program, a space on
// each side: "chien - dog", "chien = dog".
constexpr std::string_view kNotesSigns[] = {"-",  "--", "\u2013", "\u2014", "=",
                                            "->", "=>", "\u2192", ":"};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool blankRecord(const DelimitedRecord& record) {
    return record.fields.size() == 1 && trimmed(record.fields[0]).empty();
}

std::vector<std::string> splitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.emplace_back(trimmed(text.substr(0, at)));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + separator.size());
    }
}

std::optional<int> columnNumber(std::string_view text) {
    text = trimmed(text);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < 1) {
        return std::nullopt;
    }
    return number;
}

// The header lines before the data.
struct HeaderLines {
    std::optional<std::string> separator;
    int separatorLine = 0;
    std::optional<std::string> html;
    std::optional<std::string> columns;
    std::optional<std::string> deck;
    int deckLine = 0;
    std::vector<int> metaColumns;
    int deckColumn = 0;
    std::vector<std::string> others;  // "#" lines that are none of these, without the "#"
    std::size_t dataOffset = 0;
    int dataLine = 1;
};

void readHeaderLine(std::string_view current, int line, HeaderLines& header) {
    const std::size_t colon = current.find(':');
    if (colon == std::string_view::npos) {
        header.others.emplace_back(current.substr(1));
        return;
    }
    const std::string key = lowerAscii(trimmed(current.substr(1, colon - 1)));
    const std::string_view value = current.substr(colon + 1);
    if (key == "separator") {
        header.separator = std::string(value);
        header.separatorLine = line;
    } else if (key == "html") {
        header.html = std::string(value);
    } else if (key == "columns") {
        header.columns = std::string(value);
    } else if (key == "deck") {
        header.deck = std::string(value);
        header.deckLine = line;
    } else if (key == "guid column" || key == "notetype column" || key == "deck column" ||
               key == "tags column") {
        if (const auto number = columnNumber(value)) {
            header.metaColumns.push_back(*number);
            if (key == "deck column") {
                header.deckColumn = *number;
            }
        }
    } else if (key != "notetype" && key != "tags" && key != "if matches") {
        header.others.emplace_back(current.substr(1));
    }
}

HeaderLines readHeaderLines(std::string_view text) {
    HeaderLines header;
    std::size_t pos = 0;
    int line = 1;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view current = text.substr(pos, end - pos);
        if (current.starts_with('#')) {
            readHeaderLine(current, line, header);
        } else if (current.find_first_not_of(' ') != std::string_view::npos) {
            break;  // the first data row; a line of spaces alone is blank
        }
        pos = std::min(end + 1, text.size());
        ++line;
    }
    header.dataOffset = pos;
    header.dataLine = line;
    return header;
}

// The first non-blank records of `data` split at `separator`.
std::vector<DelimitedRecord> sampleRecords(std::string_view data, char separator, int line) {
    std::vector<DelimitedRecord> sample;
    DelimitedReader reader(data, separator, line);
    DelimitedRecord record;
    while (sample.size() < kSampleRows && reader.next(record)) {
        if (!blankRecord(record)) {
            sample.push_back(std::move(record));
        }
    }
    return sample;
}

bool splitsAlike(const std::vector<DelimitedRecord>& sample) {
    return !sample.empty() && sample.front().fields.size() > 1 &&
           std::all_of(sample.begin(), sample.end(), [&](const DelimitedRecord& record) {
               return record.fields.size() == sample.front().fields.size();
           });
}

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// The notes program's separator (" - ") that each of the first non-blank lines holds exactly
// once; none when there is no such sign.
std::optional<std::string> notesSeparator(std::string_view data) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < data.size() && lines.size() < kSampleRows) {
        const std::size_t end = std::min(data.find('\n', pos), data.size());
        const std::string_view current = data.substr(pos, end - pos);
        if (!trimmed(current).empty()) {
            lines.push_back(current);
        }
        pos = end + 1;
    }
    if (lines.empty()) {
        return std::nullopt;
    }
    for (const std::string_view sign : kNotesSigns) {
        // Built by appending: g++ 12 gives a false -Wrestrict warning for " " + std::string.
        std::string separator(1, ' ');
        separator.append(sign).append(1, ' ');
        if (std::all_of(lines.begin(), lines.end(), [&](std::string_view current) {
                return occurrences(current, separator) == 1;
            })) {
            return separator;
        }
    }
    return std::nullopt;
}

std::vector<DelimitedRecord> notesRecords(std::string_view data, std::string_view separator,
                                          int line) {
    std::vector<DelimitedRecord> records;
    std::size_t pos = 0;
    while (pos < data.size()) {
        const std::size_t end = std::min(data.find('\n', pos), data.size());
        const std::string_view current = data.substr(pos, end - pos);
        DelimitedRecord record;
        record.line = line++;
        const std::size_t at = current.find(separator);
        record.fields.emplace_back(trimmed(current.substr(0, at)));
        if (at != std::string_view::npos) {
            record.fields.emplace_back(trimmed(current.substr(at + separator.size())));
        }
        records.push_back(std::move(record));
        pos = end + 1;
    }
    return records;
}

// Names people give the columns of a word list, for telling a header row from a row of words.
bool knownColumnName(std::string_view cell) {
    static constexpr std::string_view kNames[] = {
        "english",  "foreign",   "plural",      "singular",   "front",      "back",     "word",
        "words",    "term",      "translation", "meaning",    "definition", "tags",     "tag",
        "sound",    "audio",     "image",       "picture",    "example",    "examples", "sentence",
        "notes",    "note",      "extra",       "rank",       "frequency",  "gender",   "article",
        "pos",      "type",      "category",    "level",      "lesson",     "en",       "german",
        "french",   "spanish",   "italian",     "portuguese", "dutch",      "russian",  "polish",
        "swedish",  "norwegian", "danish",      "finnish",    "turkish",    "greek",    "latin",
        "japanese", "chinese",   "korean",      "arabic",     "hebrew",     "czech",    "hungarian",
        "romanian", "ukrainian", "hindi",       "vietnamese", "indonesian", "deutsch"};
    const std::string name = lowerAscii(cell);
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

bool asciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A letter, then letters, digits, "_", "-" or spaces; letters beyond ASCII count as letters.
bool identifierShaped(std::string_view cell) {
    const auto letter = [](char c) {
        return asciiLetter(c) || static_cast<unsigned char>(c) >= 0x80;
    };
    if (cell.empty() || !letter(cell.front())) {
        return false;
    }
    return std::all_of(cell.begin(), cell.end(), [&](char c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ' ';
    });
}

// Every cell shaped like a name, and one a known name or a name with an underscore
// (word_audio): "chien,dog,chiens" is a row of words.
bool looksLikeHeaderRow(const DelimitedRecord& record) {
    bool named = false;
    for (const std::string& field : record.fields) {
        const std::string_view cell = trimmed(field);
        if (cell.empty()) {
            continue;
        }
        if (!identifierShaped(cell)) {
            return false;
        }
        named = named || knownColumnName(cell) || cell.find('_') != std::string_view::npos;
    }
    return named;
}

// What a column's name says it holds.
enum class NameKind { other, english, translation, plural, foreign, language, notWords };

std::vector<std::string> nameParts(std::string_view name) {
    std::vector<std::string> parts(1);
    for (const char c : name) {
        if (asciiLetter(c) || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80) {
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

bool holdsPart(const std::vector<std::string>& parts, std::initializer_list<std::string_view> of) {
    return std::any_of(parts.begin(), parts.end(), [&](const std::string& part) {
        return std::find(of.begin(), of.end(), part) != of.end();
    });
}

NameKind nameKind(std::string_view name) {
    const std::string lower = lowerAscii(trimmed(name));
    const std::vector<std::string> parts = nameParts(lower);
    if (parts.empty()) {
        return NameKind::other;
    }
    // Numbers, tags, sound, pictures, examples and notes about the word are not the word.
    if (holdsPart(parts,
                  {"rank",     "frequency", "freq",     "id",    "guid",   "number",  "num",
                   "nr",       "index",     "idx",      "count", "tag",    "tags",    "deck",
                   "notetype", "sound",     "sounds",   "audio", "mp3",    "image",   "images",
                   "img",      "picture",   "pictures", "pic",   "photo",  "example", "examples",
                   "sentence", "sentences", "context",  "usage", "note",   "notes",   "extra",
                   "comment",  "comments",  "hint",     "pos",   "speech", "gender",  "article",
                   "type",     "class",     "category", "level", "lesson"})) {
        return NameKind::notWords;
    }
    if (lower == "en" || lower.ends_with("_en") || holdsPart(parts, {"english"})) {
        return NameKind::english;
    }
    if (holdsPart(parts, {"pl", "plural", "plurals"})) {
        return NameKind::plural;
    }
    if (holdsPart(parts, {"foreign"})) {
        return NameKind::foreign;
    }
    if (holdsPart(parts, {"translation", "translations", "meaning", "meanings", "definition"})) {
        return NameKind::translation;
    }
    const std::string& last = parts.back();
    if ((last.size() == 2 && asciiLetter(last[0]) && asciiLetter(last[1])) ||
        holdsPart(parts,
                  {"german",  "french",     "spanish",    "italian",   "portuguese", "dutch",
                   "russian", "polish",     "swedish",    "norwegian", "danish",     "finnish",
                   "turkish", "greek",      "latin",      "japanese",  "chinese",    "korean",
                   "arabic",  "hebrew",     "czech",      "hungarian", "romanian",   "ukrainian",
                   "hindi",   "vietnamese", "indonesian", "deutsch"})) {
        return NameKind::language;
    }
    return NameKind::other;
}

// Whether a column's first values are words rather than numbers, sound or pictures.
bool holdsWords(const std::vector<DelimitedRecord>& records, int column) {
    bool text = false;
    std::size_t seen = 0;
    for (const DelimitedRecord& record : records) {
        if (blankRecord(record)) {
            continue;
        }
        if (++seen > kSampleRows) {
            break;
        }
        if (static_cast<std::size_t>(column) > record.fields.size()) {
            continue;
        }
        const std::string_view value = trimmed(record.fields[static_cast<std::size_t>(column - 1)]);
        if (value.empty()) {
            continue;
        }
        const bool number =
            std::any_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            std::all_of(value.begin(), value.end(), [](char c) {
                return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == ':' || c == '/' ||
                       c == '%' || c == '+' || c == '-' || c == ' ';
            });
        const bool sound = value.starts_with("[sound:");
        const bool picture = lowerAscii(value.substr(0, 4)) == "<img";
        text = text || !(number || sound || picture);
    }
    return text;
}

struct ColumnChoice {
    int english = 0;
    int foreign = 0;
    int plural = 0;
    bool guessed = false;
};

ColumnChoice chooseColumns(const DeckLayout& layout) {
    const bool named = !layout.columnNames.empty();
    const auto kind = [&](int column) {
        return named && static_cast<std::size_t>(column) <= layout.columnNames.size()
                   ? nameKind(layout.columnNames[static_cast<std::size_t>(column - 1)])
                   : NameKind::other;
    };
    std::vector<int> candidates;
    for (int column = 1; column <= layout.columnCount; ++column) {
        const bool meta = std::find(layout.metaColumns.begin(), layout.metaColumns.end(), column) !=
                          layout.metaColumns.end();
        if (!meta && kind(column) != NameKind::notWords) {
            candidates.push_back(column);
        }
    }
    ColumnChoice choice;
    const auto first = [&](const std::function<bool(int)>& fits) {
        for (const int column : candidates) {
            if (column != choice.english && column != choice.foreign && column != choice.plural &&
                fits(column)) {
                return column;
            }
        }
        return 0;
    };
    const auto ofKind = [&](NameKind wanted) {
        return [&kind, wanted](int column) { return kind(column) == wanted; };
    };
    choice.english = first(ofKind(NameKind::english));
    if (choice.english == 0) {
        choice.english = first(ofKind(NameKind::translation));
    }
    choice.plural = first(ofKind(NameKind::plural));
    choice.foreign = first(ofKind(NameKind::foreign));
    if (choice.foreign == 0) {
        choice.foreign = first(ofKind(NameKind::language));
    }
    const auto any = [](int) { return true; };
    if (choice.english != 0) {
        if (choice.foreign == 0) {
            choice.foreign = first([&](int column) { return holdsWords(layout.records, column); });
        }
        // "word_pl" may be a Polish word rather than a plural: with no other foreign column,
        // it is the foreign one.
        if (choice.foreign == 0) {
            std::swap(choice.foreign, choice.plural);
        }
        return choice;
    }
    choice.guessed = true;
    if (choice.foreign == 0 && choice.plural == 0) {
        choice.english = first(any);
        choice.foreign = first(any);
        choice.plural = first(any);
        return choice;
    }
    choice.english = first(any);
    if (choice.foreign == 0) {
        choice.foreign = first(any);
    }
    return choice;
}

// The column `ref` names, or the reason there is none.
int resolveColumn(const ColumnRef& ref, const DeckLayout& layout, std::string& error) {
    if (ref.number > 0) {
        if (ref.number > layout.columnCount) {
            error = "there is no column " + std::to_string(ref.number) + ": no row has more than " +
                    std::to_string(layout.columnCount);
            return 0;
        }
        return ref.number;
    }
    if (layout.columnNames.empty()) {
        error = "the columns have no names: give their numbers, from 1";
        return 0;
    }
    const std::string wanted = lowerAscii(trimmed(ref.name));
    for (std::size_t i = 0; i < layout.columnNames.size(); ++i) {
        if (lowerAscii(layout.columnNames[i]) == wanted) {
            return static_cast<int>(i) + 1;
        }
    }
    error = "no column is named \"" + ref.name + "\"; the names are:";
    for (std::size_t i = 0; i < layout.columnNames.size(); ++i) {
        error += (i == 0 ? " " : ", ") + layout.columnNames[i];
    }
    return 0;
}

DeckColumn deckColumn(const DeckLayout& layout, int number) {
    DeckColumn column;
    column.number = number;
    if (number > 0 && static_cast<std::size_t>(number) <= layout.columnNames.size()) {
        column.name = layout.columnNames[static_cast<std::size_t>(number - 1)];
    }
    return column;
}

void chooseSeparator(std::string_view data, const HeaderLines& header, const DeckOptions& options,
                     DeckLayout& layout) {
    if (options.separator) {
        layout.separator = std::string(1, *options.separator);
        layout.separatorSource = SeparatorSource::option;
        return;
    }
    if (header.separator) {
        layout.separator = std::string(1, *layout.headerSeparator);
        layout.separatorSource = SeparatorSource::header;
        return;
    }
    std::vector<std::vector<DelimitedRecord>> samples;
    for (const char separator : kDetectedSeparators) {
        samples.push_back(sampleRecords(data, separator, header.dataLine));
    }
    // Hand-typed lists hold commas and semicolons in their texts: their sign comes first.
    const std::size_t notesBefore = 2;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i == notesBefore) {
            if (const auto notes = notesSeparator(data)) {
                layout.separator = *notes;
                layout.separatorSource = SeparatorSource::notesProgram;
                return;
            }
        }
        if (splitsAlike(samples[i])) {
            layout.separator = std::string(1, kDetectedSeparators[i]);
            layout.separatorSource = SeparatorSource::detected;
            return;
        }
    }
    std::size_t best = 0;
    std::size_t bestSplit = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto split = static_cast<std::size_t>(
            std::count_if(samples[i].begin(), samples[i].end(),
                          [](const DelimitedRecord& record) { return record.fields.size() > 1; }));
        if (split > bestSplit) {
            best = i;
            bestSplit = split;
        }
    }
    layout.separator = std::string(1, kDetectedSeparators[best]);
    layout.separatorSource = SeparatorSource::likeliest;
}

}  // namespace

std::optional<ColumnsChoice> parseColumnsChoice(std::string_view text, std::string& error) {
    const std::vector<std::string> parts = splitAt(text, ",");
    if (parts.size() < 2 || parts.size() > 3) {
        error = "give two or three columns, English, foreign and plural: E,F[,P]";
        return std::nullopt;
    }
    std::vector<ColumnRef> refs;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        ColumnRef ref;
        if (i == 2 && (part.empty() || part == "-")) {
            break;  // no plural
        }
        if (part.empty() || part == "-") {
            error = "the English and the foreign column cannot be left out";
            return std::nullopt;
        }
        if (std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            const auto number = columnNumber(part);
            if (!number) {
                error = "columns are counted from 1: \"" + part + "\"";
                return std::nullopt;
            }
            ref.number = *number;
        } else {
            ref.name = part;
        }
        refs.push_back(std::move(ref));
    }
    ColumnsChoice choice{refs[0], refs[1], std::nullopt};
    if (refs.size() == 3) {
        choice.plural = refs[2];
    }
    return choice;
}

std::optional<char> separatorNamed(std::string_view name) {
    const struct {
        std::string_view name;
        char separator;
    } known[] = {{"tab", '\t'},      {"\\t", '\t'}, {"comma", ','}, {",", ','},
                 {"semicolon", ';'}, {";", ';'},    {"pipe", '|'},  {"|", '|'},
                 {"colon", ':'},     {":", ':'},    {"space", ' '}};
    if (name == "\t" || name == " ") {
        return name[0];
    }
    const std::string lower = lowerAscii(trimmed(name));
    for (const auto& k : known) {
        if (lower == k.name) {
            return k.separator;
        }
    }
    return std::nullopt;
}

std::string separatorName(std::string_view separator) {
    const struct {
        std::string_view separator;
        std::string_view name;
    } known[] = {{"\t", "tab"}, {",", "comma"}, {";", "semicolon"},
                 {"|", "pipe"}, {":", "colon"}, {" ", "space"}};
    for (const auto& k : known) {
        if (separator == k.separator) {
            return std::string(k.name);
        }
    }
    std::string quoted(1, '"');
    return quoted.append(separator).append(1, '"');
}

DeckLayout readDeckLayout(std::string_view text, const DeckOptions& options) {
    DeckLayout layout;
    const HeaderLines header = readHeaderLines(text);
    const std::string_view data = text.substr(header.dataOffset);
    if (header.separator) {
        layout.headerSeparator = separatorNamed(*header.separator);
        if (!layout.headerSeparator && !options.separator) {
            layout.error = "line " + std::to_string(header.separatorLine) + ": a separator \"" +
                           *header.separator +
                           "\" it cannot read (tab, comma, semicolon, pipe, colon or space)";
            return layout;
        }
    }
    chooseSeparator(data, header, options, layout);
    if (header.html) {
        const std::string value = lowerAscii(trimmed(*header.html));
        if (value == "true" || value == "false") {
            layout.html = value == "true";
        }
    }
    layout.deck = header.deck;
    layout.deckLine = header.deckLine;
    layout.deckColumn = header.deckColumn;
    layout.metaColumns = header.metaColumns;

    layout.records = layout.separatorSource == SeparatorSource::notesProgram
                         ? notesRecords(data, layout.separator, header.dataLine)
                         : readDelimited(data, layout.separator[0], header.dataLine);

    // The first row names the columns when the user says so, or when it looks like names and
    // no #columns: line names them already (Anki writes no header row after one).
    const auto firstRow = std::find_if(layout.records.begin(), layout.records.end(),
                                       [](const DelimitedRecord& r) { return !blankRecord(r); });
    const bool headerRow =
        firstRow != layout.records.end() && (options.headerRow == HeaderRow::present ||
                                             (options.headerRow == HeaderRow::automatic &&
                                              !header.columns && looksLikeHeaderRow(*firstRow)));
    std::vector<std::string> rowNames;
    if (headerRow) {
        layout.headerRowLine = firstRow->line;
        for (const std::string& field : firstRow->fields) {
            rowNames.emplace_back(trimmed(field));
        }
        layout.records.erase(firstRow);
    }
    if (header.columns) {
        layout.columnNames = splitAt(*header.columns, layout.separator);
        layout.columnNamesSource = ColumnNamesSource::columnsLine;
        layout.ownExport = *header.columns ==
                           "English" + layout.separator + "Foreign" + layout.separator + "Plural";
    } else if (headerRow) {
        layout.columnNames = std::move(rowNames);
        layout.columnNamesSource = ColumnNamesSource::headerRow;
    } else {
        // A "#" line names the columns when it holds names between separators; a comment
        // such as "# My list, by me" does not.
        for (auto line = header.others.rbegin(); line != header.others.rend(); ++line) {
            DelimitedRecord names;
            names.fields = splitAt(*line, layout.separator);
            if (names.fields.size() > 1 && looksLikeHeaderRow(names)) {
                layout.columnNames = std::move(names.fields);
                layout.columnNamesSource = ColumnNamesSource::nameLine;
                break;
            }
        }
    }

    layout.columnCount = static_cast<int>(layout.columnNames.size());
    for (const DelimitedRecord& record : layout.records) {
        layout.columnCount = std::max(layout.columnCount, static_cast<int>(record.fields.size()));
    }

    if (options.columns) {
        std::string error;
        const int english = resolveColumn(options.columns->english, layout, error);
        const int foreign =
            error.empty() ? resolveColumn(options.columns->foreign, layout, error) : 0;
        const int plural = error.empty() && options.columns->plural
                               ? resolveColumn(*options.columns->plural, layout, error)
                               : 0;
        if (!error.empty()) {
            DeckLayout failed;
            failed.error = std::move(error);
            return failed;
        }
        layout.english = deckColumn(layout, english);
        layout.foreign = deckColumn(layout, foreign);
        layout.plural = deckColumn(layout, plural);
        return layout;
    }
    const ColumnChoice choice = chooseColumns(layout);
    layout.english = deckColumn(layout, choice.english);
    layout.foreign = deckColumn(layout, choice.foreign);
    layout.plural = deckColumn(layout, choice.plural);
    layout.columnsGuessed = choice.guessed;
    return layout;
}

}  // namespace lexbrio
