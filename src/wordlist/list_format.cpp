#include "wordlist/list_format.h"

#include <algorithm>
#include <utility>

#include "base/ascii.h"
#include "base/cp437.h"
#include "base/unicode_text.h"
#include "wordlist/list_utf8.h"

namespace lexbrio {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int kLineLimit = 79;
// The most of a count's text that a message quotes; a longer one is cut with "...".
constexpr std::size_t kQuotedCountLength = 20;

// A text as its line: in code page 437 when the whole list fits it, byte for byte as the
// classic program wrote it; otherwise in UTF-8, with "?" for bytes that are no UTF-8, so that
// the file reads back as UTF-8.
void appendText(std::string& out, const char* text, int limit, bool codePage437) {
    const std::string_view cut = cutToCells(text, limit);
    out += codePage437 ? utf8ToCp437(cut, '?') : wellFormedUtf8(cut);
    out += kLineEnd;
}

// The reading view of data already cut at its first byte 26, made in place: CR bytes dropped.
std::string readingView(std::string data) {
    std::erase(data, '\r');
    return data;
}

// Lines in the view; a last line without a line end counts as a line.
long lineCount(std::string_view view) {
    long lines = 0;
    for (const char c : view) {
        lines += c == '\n' ? 1 : 0;
    }
    if (!view.empty() && view.back() != '\n') {
        ++lines;
    }
    return lines;
}

bool isCountSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f';
}
bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

// Counts beyond any list size are all the same to the reader; saturating keeps them in range.
constexpr long kCountCeiling = 1000000;
long grow(long value, int base, int digit) {
    const long next = value * base + digit;
    return next > kCountCeiling ? kCountCeiling : next;
}

class ListReader {
  public:
    ListReader(std::string view, long linesAfterTitle, bool utf8)
        : view_(std::move(view)), linesAfterTitle_(linesAfterTitle), utf8_(utf8) {}

    bool failed() const { return failed_; }

    // Takes characters up to the next LF, which is taken and dropped, as long as they take at
    // most `limit` cells; the character that would cross the limit stays unread, and a mark
    // that takes no cell stays with its letter. The line is the word text it holds: UTF-8 data
    // as read, code page 437 bytes as their characters.
    std::string readLine(int limit) {
        std::string line;
        full_ = false;
        if (failed_) {
            return line;
        }
        for (int used = 0;;) {
            if (atEnd()) {
                failed_ = line.empty();
                break;
            }
            if (view_[position_] == '\n') {
                ++position_;
                break;
            }
            std::size_t next = position_;
            char32_t ch = 0;
            const int width = utf8_ && decodeUtf8(view_, next, ch) ? cellWidth(ch) : 1;
            next = utf8_ ? next : position_ + 1;
            if (used + width > limit) {
                full_ = true;
                break;
            }
            line.append(view_, position_, next - position_);
            position_ = next;
            used += width;
        }
        return utf8_ ? utf8ListText(line) : cp437TextToUtf8(line);
    }

    // A text line: its first `limit` cells; the rest of that line is dropped.
    template <std::size_t N>
    void readText(char (&field)[N], int limit) {
        const std::string line = readLine(kLineLimit);
        if (full_) {
            skipRestOfLine();
        }
        setText(field, line, limit);
    }

    // The count with an optional sign, in decimal, octal (leading 0) or hexadecimal (0x).
    // False when no digit stands there. `text` is the count as the file writes it.
    bool readCount(long& count, std::string& text) {
        if (failed_) {
            return false;
        }
        while (!atEnd() && isCountSpace(view_[position_])) {
            ++position_;
        }
        const std::size_t start = position_;
        if (!readCountValue(count)) {
            return false;
        }
        text.assign(view_, start, position_ - start);
        // Written by hand, a list often has its count alone on its line. The writer never does
        // that (the first English text follows the count and is never empty), so only a line
        // with nothing but the count, followed by exactly the lines of the count's words, is
        // read that way.
        if (!atEnd() && view_[position_] == '\n' && count >= 1 && count <= kMaxWords &&
            (linesAfterTitle_ == 3 * count + 1 || linesAfterTitle_ == 3 * count)) {
            ++position_;
        }
        return true;
    }

  private:
    bool readCountValue(long& count) {
        bool negative = false;
        if (!atEnd() && (view_[position_] == '+' || view_[position_] == '-')) {
            negative = view_[position_] == '-';
            ++position_;
        }
        if (atEnd() || !isAsciiDigit(view_[position_])) {
            failed_ = true;
            return false;
        }
        long value = 0;
        if (view_[position_] != '0') {
            value = readDecimal(negative);
        } else {
            ++position_;
            if (!atEnd() && isOctal(view_[position_])) {
                while (!atEnd() && isOctal(view_[position_])) {
                    value = grow(value, 8, view_[position_++] - '0');
                }
            } else if (position_ + 1 < view_.size() &&
                       (view_[position_] == 'x' || view_[position_] == 'X') &&
                       asciiHexValue(view_[position_ + 1]) >= 0) {
                ++position_;
                while (!atEnd() && asciiHexValue(view_[position_]) >= 0) {
                    value = grow(value, 16, asciiHexValue(view_[position_++]));
                }
            }
        }
        count = negative ? -value : value;
        return true;
    }

    bool atEnd() const { return position_ >= view_.size(); }

    void skipRestOfLine() {
        while (!atEnd() && view_[position_++] != '\n') {
        }
    }

    // Nothing marks where the count ends, so a first English text that begins with digits
    // runs on from the count. A list file holds three lines a word after the title: when the
    // greedy count does not fit that shape but a shorter run of its leading digits does, the
    // shorter run is the count and the remaining digits start the English text.
    long readDecimal(bool negative) {
        const std::size_t start = position_;
        long value = 0;
        while (!atEnd() && isAsciiDigit(view_[position_])) {
            value = grow(value, 10, view_[position_++] - '0');
        }
        if (negative || fits(value)) {
            return value;
        }
        long prefix = 0;
        for (std::size_t end = start + 1; end < position_; ++end) {
            prefix = grow(prefix, 10, view_[end - 1] - '0');
            if (fits(prefix)) {
                position_ = end;
                return prefix;
            }
        }
        return value;
    }

    // Three lines a word; a missing last plural line is allowed for.
    bool fits(long count) const {
        return count >= 1 && count <= kMaxWords &&
               (linesAfterTitle_ == 3 * count || linesAfterTitle_ == 3 * count - 1);
    }

    std::string view_;
    std::size_t position_ = 0;
    long linesAfterTitle_;
    bool utf8_;
    bool failed_ = false;
    bool full_ = false;  // the last line read stopped at its limit, before its end
};

std::string quotedCount(const std::string& text) {
    return text.size() <= kQuotedCountLength ? text : text.substr(0, kQuotedCountLength) + "...";
}

// The reading of the bytes of a list file, which it takes over.
ReadResult readListData(WordList& list, std::string data) {
    // Nothing behind the first byte 26 is ever read, nor judged for UTF-8.
    data.resize(std::min(data.find(kListDataEnd), data.size()));
    const bool utf8 = isUtf8ListData(data);
    if (data.starts_with(kUtf8ByteOrderMark)) {
        data.erase(0, kUtf8ByteOrderMark.size());
    }
    std::string view = readingView(std::move(data));
    const long lines = lineCount(view);
    ListReader reader(std::move(view), lines > 0 ? lines - 1 : 0, utf8);

    // Read into a copy, so that only a whole list reaches the caller's word list.
    WordList scratch = list;
    setText(scratch.title, reader.readLine(kMaxTitleLength), kMaxTitleLength);
    long count = 0;
    std::string countText;
    if (!reader.readCount(count, countText)) {
        return ReadResult{ReadOutcome::noCount, "it has no word count after its title"};
    }
    if (count < 1 || count > kMaxWords) {
        return ReadResult{ReadOutcome::countOutOfRange,
                          "it says it holds " + quotedCount(countText) +
                              " words; a list holds 1 to " + std::to_string(kMaxWords)};
    }
    scratch.wordCount = static_cast<std::int16_t>(count);
    for (int i = 0; i < count; ++i) {
        WordEntry& entry = scratch.entries[i];
        reader.readText(entry.english, kMaxTextLength);
        reader.readText(entry.foreign, kMaxTextLength);
        if (reader.failed()) {
            return ReadResult{ReadOutcome::endsEarly, "it ends in word " + std::to_string(i + 1) +
                                                          " of " + std::to_string(count)};
        }
        reader.readText(entry.plural, kMaxTextLength);
    }
    scratch.loadNesting = list.loadNesting;
    list = scratch;
    return ReadResult{ReadOutcome::whole, {}};
}

}  // namespace

bool listFileCanHold(char byte) {
    return byte != '\n' && byte != '\r' && byte != kListDataEnd;
}

std::string listFileBytes(const WordList& list) {
    std::string out;
    const bool codePage437 = fitsCodePage437(list);
    appendText(out, list.title, kMaxTitleLength, codePage437);
    out += std::to_string(list.wordCount);
    const int count =
        list.wordCount < 0 ? 0 : (list.wordCount > kMaxWords ? kMaxWords : list.wordCount);
    for (int i = 0; i < count; ++i) {
        const WordEntry& entry = list.entries[i];
        appendText(out, entry.english, kMaxTextLength, codePage437);
        appendText(out, entry.foreign, kMaxTextLength, codePage437);
        appendText(out, entry.plural, kMaxTextLength, codePage437);
    }
    return out;
}

ReadResult readOwnedListBytes(WordList& list, std::string&& bytes) {
    return readListData(list, std::move(bytes));
}

}  // namespace lexbrio
