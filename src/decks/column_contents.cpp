/*
 * Sorts the columns of a deck's first rows by what they hold and counts the texts of certain
 * shapes. columnContents goes over the rows once per column, trims each cell and puts it to the
 * tests. The counts of numbers and media then settle the column's kind, while the other counts go
 * into the result for its readers.
 */
#include "decks/column_contents.h"

#include <algorithm>

#include "base/ascii.h"
#include "decks/cloze_notes.h"
#include "decks/dictionary_forms.h"

namespace lexbrio {
namespace {

// From this many rows on, one value on every row is no word but the row's place (a course).
constexpr int kRepeatedFrom = 5;

bool media(std::string_view value) {
    return value.starts_with("[sound:") || lowerAscii(value.substr(0, 4)) == "<img";
}

}  // namespace

bool numberOrCode(std::string_view value) {
    // A digit is required, so "-" or "..." is no number although its characters would pass below.
    if (!std::any_of(value.begin(), value.end(), isAsciiDigit)) {
        return false;
    }
    const bool number = std::all_of(value.begin(), value.end(), [](char c) {
        return isAsciiDigit(c) || c == '.' || c == ',' || c == ':' || c == '/' || c == '%' ||
               c == '+' || c == '-' || c == ' ';
    });
    // A code is more digits than letters, so that "hao3" (pinyin) stays a word.
    const auto digits = std::count_if(value.begin(), value.end(), isAsciiDigit);
    const auto letters = std::count_if(value.begin(), value.end(), isAsciiLetter);
    // "A20001" has five digits to one letter and is a code; "B2" has one of each and stays a word.
    return number || (value.find(' ') == std::string_view::npos && digits > letters);
}

bool longText(std::string_view value) {
    // Counts spaces, so four words with single spaces between them are long and three are not.
    return std::count(value.begin(), value.end(), ' ') >= 3;
}

std::vector<ColumnContent> columnContents(const std::vector<DelimitedRecord>& rows, int count) {
    std::vector<ColumnContent> contents(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t column = 0; column < contents.size(); ++column) {
        ColumnContent& content = contents[column];
        int rowsSeen = 0;
        int numbers = 0;
        int mediaTexts = 0;
        bool same = true;
        std::string_view first;
        for (const DelimitedRecord& row : rows) {
            if (blankRecord(row)) {
                continue;
            }
            ++rowsSeen;
            const std::string_view value =
                column < row.fields.size() ? trimmedSpaces(row.fields[column]) : std::string_view();
            // Must run before empty cells are skipped: an empty cell in a row that is not blank,
            // whether before or after the first text, ends `same` for good.
            same = same && (content.texts == 0 ? !value.empty() : value == first);
            if (value.empty()) {
                continue;
            }
            first = content.texts == 0 ? value : first;
            ++content.texts;
            numbers += numberOrCode(value) ? 1 : 0;
            mediaTexts += media(value) ? 1 : 0;
            content.long_ += longText(value) ? 1 : 0;
            content.cloze += holdsCloze(value) ? 1 : 0;
            content.marked += markOf(value).empty() ? 0 : 1;
            content.endings += pluralEnding(value) ? 1 : 0;
            content.nouns += dictionaryNoun(value) ? 1 : 0;
        }
        // The order matters: "1" on each of five rows counts as numbers, not as one value. Numbers
        // mixed with sounds are media, and a single other text makes the column words.
        if (content.texts == 0) {
            content.kind = ContentKind::nothing;
        } else if (numbers == content.texts) {
            content.kind = ContentKind::numbers;
        } else if (same && rowsSeen >= kRepeatedFrom) {
            content.kind = ContentKind::oneValue;
        } else if (numbers + mediaTexts == content.texts) {
            content.kind = ContentKind::media;
        } else {
            content.kind = ContentKind::words;
        }
    }
    return contents;
}

}  // namespace lexbrio
