#include "decks/column_choice.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "base/ascii.h"
#include "decks/column_names.h"

namespace lexbrio {
namespace {

// A number, a time, a fraction or a percentage: "12", "3:20", "1/2", "+5%".
bool numberShaped(std::string_view value) {
    return std::any_of(value.begin(), value.end(), isAsciiDigit) &&
           std::all_of(value.begin(), value.end(), [](char c) {
               return isAsciiDigit(c) || c == '.' || c == ',' || c == ':' || c == '/' || c == '%' ||
                      c == '+' || c == '-' || c == ' ';
           });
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
        const std::string_view value =
            trimmedSpaces(record.fields[static_cast<std::size_t>(column - 1)]);
        if (value.empty()) {
            continue;
        }
        const bool sound = value.starts_with("[sound:");
        const bool picture = lowerAscii(value.substr(0, 4)) == "<img";
        text = text || !(numberShaped(value) || sound || picture);
    }
    return text;
}

}  // namespace

std::optional<int> columnNumber(std::string_view text) {
    text = trimmedSpaces(text);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < 1) {
        return std::nullopt;
    }
    return number;
}

std::optional<ColumnsChoice> parseColumnsChoice(std::string_view text, std::string& error) {
    const std::vector<std::string> parts = splitTrimmed(text, ",");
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
        if (allAsciiDigits(part)) {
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

ChosenColumns chooseColumns(const DeckColumns& columns) {
    const auto kind = [&](int column) {
        return static_cast<std::size_t>(column) <= columns.names.size()
                   ? nameKind(columns.names[static_cast<std::size_t>(column - 1)])
                   : NameKind::other;
    };
    std::vector<int> candidates;
    for (int column = 1; column <= columns.count; ++column) {
        const bool meta = std::find(columns.metaColumns.begin(), columns.metaColumns.end(),
                                    column) != columns.metaColumns.end();
        if (!meta && kind(column) != NameKind::notWords) {
            candidates.push_back(column);
        }
    }
    ChosenColumns choice;
    // The first candidate not taken yet that fits.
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
            choice.foreign = first([&](int column) { return holdsWords(columns.records, column); });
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

int resolveColumn(const ColumnRef& ref, const DeckColumns& columns, std::string& error) {
    if (ref.number > 0) {
        if (ref.number > columns.count) {
            error = "there is no column " + std::to_string(ref.number) + ": no row has more than " +
                    std::to_string(columns.count);
            return 0;
        }
        return ref.number;
    }
    if (columns.names.empty()) {
        error = "the columns have no names: give their numbers, from 1";
        return 0;
    }
    const std::string wanted = lowerAscii(trimmedSpaces(ref.name));
    for (std::size_t i = 0; i < columns.names.size(); ++i) {
        if (lowerAscii(columns.names[i]) == wanted) {
            return static_cast<int>(i) + 1;
        }
    }
    error = "no column is named \"" + ref.name + "\"; the names are:";
    for (std::size_t i = 0; i < columns.names.size(); ++i) {
        error += (i == 0 ? " " : ", ") + columns.names[i];
    }
    return 0;
}

}  // namespace lexbrio
