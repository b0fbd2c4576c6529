/*
 * Splits separated text into records one at a time, and quotes a field so that it reads back
 * whole. The reader keeps its position and line number between calls, so successive calls walk the
 * text once from start to end. The remaining helpers trim spaces and tabs, recognise blank records
 * and split short texts.
 */
#include "decks/delimited_text.h"

#include <algorithm>

namespace lexbrio {
namespace {

constexpr char kQuote = '"';

}  // namespace

// An empty line still gives a record, with one empty field, while a line feed that ends the text
// starts no further record.
bool DelimitedReader::next(DelimitedRecord& record) {
    record = DelimitedRecord{};
    if (pos_ >= text_.size()) {
        return false;
    }
    record.line = line_;
    std::string field;
    bool recordEnded = false;
    while (!recordEnded) {
        // A quote opens quoted text only as the first character of a field; later in unquoted text
        // it is kept as it stands.
        if (pos_ < text_.size() && text_[pos_] == kQuote) {
            ++pos_;
            bool closed = false;
            while (pos_ < text_.size()) {
                // Taken a run at a time, so that a long text takes its own size in memory.
                const std::size_t quote = std::min(text_.find(kQuote, pos_), text_.size());
                const std::string_view run = text_.substr(pos_, quote - pos_);
                // Line feeds inside quotes do not end the record but must still be counted, or
                // later records would report too low a line.
                line_ += static_cast<int>(std::count(run.begin(), run.end(), '\n'));
                field.append(run);
                pos_ = quote;
                if (pos_ == text_.size()) {
                    break;
                }
                ++pos_;
                // A doubled quote stands for one: "a""b" in quotes gives a"b, taken as two runs
                // with a quote added between them.
                if (pos_ < text_.size() && text_[pos_] == kQuote) {
                    field += kQuote;
                    ++pos_;
                    continue;
                }
                closed = true;
                break;
            }
            record.unclosedQuote = !closed;
        }
        // Unquoted text, or what follows a closing quote, up to the separator or line end.
        const char ends[] = {separator_, '\n'};
        const std::size_t end =
            std::min(text_.find_first_of(std::string_view(ends, 2), pos_), text_.size());
        field.append(text_.substr(pos_, end - pos_));
        pos_ = end;
        if (pos_ < text_.size() && text_[pos_] == separator_) {
            // The loop goes round again even at the end of the text, so "a," gives two fields, the
            // second empty.
            ++pos_;
        } else {
            recordEnded = true;
            if (pos_ < text_.size()) {
                ++pos_;  // the LF
                ++line_;
            }
            // With CRLF line ends the CR lands in the last field, since only the LF stops the
            // search.
            if (!field.empty() && field.back() == '\r') {
                field.pop_back();
            }
        }
        record.fields.push_back(std::move(field));
        field.clear();
    }
    return true;
}

std::vector<DelimitedRecord> readDelimited(std::string_view text, char separator, int firstLine) {
    std::vector<DelimitedRecord> records;
    DelimitedReader reader(text, separator, firstLine);
    DelimitedRecord record;
    while (reader.next(record)) {
        // Moving the record out is harmless, as the next call starts by resetting it.
        records.push_back(std::move(record));
    }
    return records;
}

std::string delimitedField(std::string_view field, char separator, bool alwaysQuote) {
    const bool quote = alwaysQuote || field.find_first_of(std::string{
                                          separator, kQuote, '\n', '\r'}) != std::string_view::npos;
    if (!quote) {
        return std::string(field);
    }
    std::string out(1, kQuote);
    for (const char c : field) {
        out += c;
        if (c == kQuote) {
            out += kQuote;
        }
    }
    out += kQuote;
    return out;
}

std::string_view trimmedSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool blankRecord(const DelimitedRecord& record) {
    return record.fields.size() == 1 && trimmedSpaces(record.fields[0]).empty();
}

// The separator must not be empty, or the loop would never advance. Empty parts are kept: "a,,b"
// split at "," gives "a", "" and "b".
std::vector<std::string> splitTrimmed(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.emplace_back(trimmedSpaces(text.substr(0, at)));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + separator.size());
    }
}

}  // namespace lexbrio
