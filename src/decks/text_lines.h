// The lines of a text whose lines end in LF, one at a time, for what reads a deck line by line
// rather than as delimited records: its header lines, a notes program's lines.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace lexbrio {

struct TextLine {
    std::string_view text;   // without its LF
    std::size_t offset = 0;  // where it starts in the whole text
    int number = 0;          // counted from the first line's number
};

class TextLines {
  public:
    explicit TextLines(std::string_view text, int firstLine = 1)
        : text_(text), number_(firstLine) {}

    // The next line into `line`; false at the end of the text. A last line without its LF is
    // a line; the empty text after a last LF is none.
    bool next(TextLine& line) {
        if (pos_ >= text_.size()) {
            return false;
        }
        const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
        line = TextLine{text_.substr(pos_, end - pos_), pos_, number_++};
        pos_ = end + 1;
        return true;
    }

  private:
    std::string_view text_;
    int number_;
    std::size_t pos_ = 0;
};

}  // namespace lexbrio
