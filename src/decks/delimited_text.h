// Delimited text, such as tab- or comma-separated values from a spreadsheet: records of fields,
// quoted as RFC 4180 has it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexbrio {

struct DelimitedRecord {
    std::vector<std::string> fields;
    int line = 0;  // the line the record starts on
    // The last field began with a quote that never closed: it runs to the end of the text.
    bool unclosedQuote = false;
};

// Reads `text` a record at a time, numbering lines from `firstLine`. A record ends at LF or
// CR LF. A field that begins with a double quote runs to the next lone double quote: inside it
// a doubled quote stands for one, and separators and line breaks belong to the field. Whatever
// stands between a closing quote and the next separator is kept, as a spreadsheet would.
// A blank line is a record of one empty field.
class DelimitedReader {
  public:
    DelimitedReader(std::string_view text, char separator, int firstLine = 1)
        : text_(text), separator_(separator), line_(firstLine) {}

    // The next record into `record`; false at the end of the text.
    bool next(DelimitedRecord& record);

  private:
    std::string_view text_;
    char separator_;
    int line_;
    std::size_t pos_ = 0;
};

// Every record of `text`, as DelimitedReader reads them.
std::vector<DelimitedRecord> readDelimited(std::string_view text, char separator,
                                           int firstLine = 1);

// How many records a look at a file's first lines takes (the separator detection, the column
// choice), as a spreadsheet program looks at the first lines of a file it opens.
inline constexpr std::size_t kSampleRows = 20;

// `text` without the spaces and tabs at either end.
std::string_view trimmedSpaces(std::string_view text);

// A record of one field of spaces alone: a blank line.
bool blankRecord(const DelimitedRecord& record);

// `text` split at every `separator`, without quotes, each part without its spaces at either
// end: "a, b" at "," is "a" and "b".
std::vector<std::string> splitTrimmed(std::string_view text, std::string_view separator);

// `field` written so that readDelimited gives it back: quoted (its quotes doubled) when it
// holds the separator, a quote or a line break, or when `alwaysQuote`.
std::string delimitedField(std::string_view field, char separator, bool alwaysQuote = false);

}  // namespace lexbrio
