#include "decks/separator_detection.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/fixed_text.h"
#include "decks/text_lines.h"

namespace lexbrio {
namespace {

// The separators a spreadsheet program tries, in the order they are tried.
constexpr char kDetectedSeparators[] = {'\t', '|', ';', ','};

// Hand-typed lists hold commas and semicolons in their texts: a notes program's sign is tried
// before the separators from this one on.
constexpr std::size_t kNotesBefore = 2;

// The signs people type between a word and its translation in a notes program, a space on
// each side: "chien - dog", "chien = dog".
constexpr FixedText<3> kNotesSigns[] = {"-",  "--", "\u2013", "\u2014", "=",
                                        "->", "=>", "\u2192", ":"};

// How many fields each of the first non-blank records of `data` has, split at `separator`.
// Only the counts are kept: a record's texts may be as long as the deck.
using FieldCounts = std::vector<std::size_t>;

FieldCounts sampleFieldCounts(std::string_view data, char separator, int line) {
    FieldCounts sample;
    DelimitedReader reader(data, separator, line);
    DelimitedRecord record;
    while (sample.size() < kSampleRows && reader.next(record)) {
        if (!blankRecord(record)) {
            sample.push_back(record.fields.size());
        }
    }
    return sample;
}

bool splitsAlike(const FieldCounts& sample) {
    return !sample.empty() && sample.front() > 1 &&
           std::all_of(sample.begin(), sample.end(),
                       [&](std::size_t fields) { return fields == sample.front(); });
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
    TextLines all(data);
    TextLine line;
    while (lines.size() < kSampleRows && all.next(line)) {
        if (!trimmedSpaces(line.text).empty()) {
            lines.push_back(line.text);
        }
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

// Whether each of the first non-blank lines holds `sign` exactly once.
bool onceOnEveryLine(std::string_view data, std::string_view sign) {
    std::size_t seen = 0;
    TextLines all(data);
    TextLine line;
    while (seen < kSampleRows && all.next(line)) {
        if (trimmedSpaces(line.text).empty()) {
            continue;
        }
        if (occurrences(line.text, sign) != 1) {
            return false;
        }
        ++seen;
    }
    return seen > 0;
}

// The separator that splits the most of the first rows into more than one text; none when
// none splits any.
std::optional<char> likeliestSeparator(const std::vector<FieldCounts>& samples) {
    std::size_t best = 0;
    std::size_t bestSplit = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto split = static_cast<std::size_t>(std::count_if(
            samples[i].begin(), samples[i].end(), [](std::size_t fields) { return fields > 1; }));
        if (split > bestSplit) {
            best = i;
            bestSplit = split;
        }
    }
    if (bestSplit == 0) {
        return std::nullopt;
    }
    return kDetectedSeparators[best];
}

}  // namespace

std::optional<char> separatorNamed(std::string_view name) {
    static constexpr struct {
        FixedText<9> name;
        char separator;
    } known[] = {{"tab", '\t'},      {"\\t", '\t'}, {"comma", ','}, {",", ','},
                 {"semicolon", ';'}, {";", ';'},    {"pipe", '|'},  {"|", '|'},
                 {"colon", ':'},     {":", ':'},    {"space", ' '}};
    if (name.size() == 1 && name[0] != '"' && name[0] != '\n' && name[0] != '\r') {
        return name[0];
    }
    const std::string lower = lowerAscii(trimmedSpaces(name));
    for (const auto& k : known) {
        if (lower == k.name.view()) {
            return k.separator;
        }
    }
    return std::nullopt;
}

std::string separatorName(std::string_view separator) {
    static constexpr struct {
        char separator;
        FixedText<9> name;
    } known[] = {{'\t', "tab"}, {',', "comma"}, {';', "semicolon"},
                 {'|', "pipe"}, {':', "colon"}, {' ', "space"}};
    for (const auto& k : known) {
        if (separator.size() == 1 && separator[0] == k.separator) {
            return std::string(k.name);
        }
    }
    std::string quoted(1, '"');
    return quoted.append(separator).append(1, '"');
}

FoundSeparator findSeparator(std::string_view data, int firstLine) {
    std::vector<FieldCounts> samples;
    for (const char separator : kDetectedSeparators) {
        samples.push_back(sampleFieldCounts(data, separator, firstLine));
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i == kNotesBefore) {
            if (auto notes = notesSeparator(data)) {
                return {std::move(*notes), SeparatorSource::notesProgram};
            }
        }
        if (splitsAlike(samples[i])) {
            return {std::string(1, kDetectedSeparators[i]), SeparatorSource::detected};
        }
    }
    // Hand-typed pairs: "adres (m)/address", one slash a line.
    if (onceOnEveryLine(data, "/")) {
        return {"/", SeparatorSource::notesProgram};
    }
    const std::optional<char> likeliest = likeliestSeparator(samples);
    if (!likeliest && !samples.front().empty()) {
        return {std::string(1, kDetectedSeparators[0]), SeparatorSource::none};
    }
    return {std::string(1, likeliest.value_or(kDetectedSeparators[0])), SeparatorSource::likeliest};
}

DelimitedRecord notesRecord(std::string_view line, int number, std::string_view separator) {
    DelimitedRecord record;
    record.line = number;
    const std::size_t at = line.find(separator);
    record.fields.emplace_back(trimmedSpaces(line.substr(0, at)));
    if (at != std::string_view::npos) {
        record.fields.emplace_back(trimmedSpaces(line.substr(at + separator.size())));
    }
    return record;
}

}  // namespace lexbrio
