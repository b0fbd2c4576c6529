/*
 * Splits delimited text into records of fields, and writes a single field with quotes where it
 * needs them. The reader makes one pass with a single position and treats a quote as special only
 * where a field begins, so separators and line feeds inside quotes belong to the field. Each
 * record carries the line it starts on, counted from the caller's first line.
 */
#include "wordlist/delimited_text.h"

namespace lexbrio {
namespace {

constexpr char kQuote = '"';

}  // namespace

std::vector<DelimitedRecord> readDelimited(std::string_view text, char separator, int firstLine) {
    std::vector<DelimitedRecord> records;
    int line = firstLine;
    std::size_t pos = 0;
    while (pos < text.size()) {
        DelimitedRecord record;
        record.line = line;
        std::string field;
        bool recordEnded = false;
        while (!recordEnded) {
            if (pos < text.size() && text[pos] == kQuote) {
                ++pos;
                bool closed = false;
                while (pos < text.size()) {
                    const char c = text[pos++];
                    if (c == kQuote) {
                        // A doubled quote stands for one, so "a""b" gives a"b; a quote before
                        // anything else closes the quoted part.
                        if (pos < text.size() && text[pos] == kQuote) {
                            field += kQuote;
                            ++pos;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    line += c == '\n' ? 1 : 0;
                    field += c;
                }
                // An unclosed quote runs to the end of the text, so no later field of the record
                // can reset this flag.
                record.unclosedQuote = !closed;
            }
            // Unquoted text, or what follows a closing quote, up to the separator or line end.
            while (pos < text.size() && text[pos] != separator && text[pos] != '\n') {
                field += text[pos++];
            }
            // A separator promises another field even at the end of the text: "a," gives "a" and
            // an empty field.
            if (pos < text.size() && text[pos] == separator) {
                ++pos;
            } else {
                recordEnded = true;
                if (pos < text.size()) {
                    ++pos;  // the LF
                    ++line;
                }
                if (!field.empty() && field.back() == '\r') {
                    field.pop_back();
                }
            }
            record.fields.push_back(std::move(field));
            field.clear();
        }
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

}  // namespace lexbrio
