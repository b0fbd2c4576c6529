#include "wordlist/list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "console/cp437.h"

namespace lexbrio {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int kLineLimit = 79;
constexpr char kEndOfData = 26;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The glyphs of LF, CR and byte 26 (◙, ♪ and →) in UTF-8.
constexpr std::string_view kUnstorableGlyphs[] = {"\xE2\x97\x99", "\xE2\x99\xAA", "\xE2\x86\x92"};
// The most of a count's text that a message quotes; a longer one is cut with "...".
constexpr std::size_t kQuotedCountLength = 20;
constexpr const char* kUnstorable = "the list holds a character that a list file cannot hold";

int textLength(const char* text, int limit) {
    int length = 0;
    while (length < limit && text[length] != '\0') {
        ++length;
    }
    return length;
}

void appendText(std::string& out, const char* text, int limit) {
    out.append(text, static_cast<std::size_t>(textLength(text, limit)));
    out += kLineEnd;
}

// A list with a byte in a text that would not read back cannot be saved as it is.
bool holdsUnstorableByte(const char* text, int limit) {
    for (int i = 0; i < limit && text[i] != '\0'; ++i) {
        if (!listFileCanHold(text[i])) {
            return true;
        }
    }
    return false;
}

bool holdsUnstorableByte(const WordList& list) {
    if (holdsUnstorableByte(list.title, kMaxTitleLength)) {
        return true;
    }
    for (int i = 0; i < list.wordCount && i < kMaxWords; ++i) {
        const WordEntry& entry = list.entries[i];
        if (holdsUnstorableByte(entry.english, kMaxTextLength) ||
            holdsUnstorableByte(entry.foreign, kMaxTextLength) ||
            holdsUnstorableByte(entry.plural, kMaxTextLength)) {
            return true;
        }
    }
    return false;
}

std::string systemReason(int error) {
    return std::strerror(error);
}

// Writes all of `bytes`, going on after short writes and interruptions.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file next to the target, so that the final rename stays within one file system.
// Its name does not end in ".DAT", so a list file search never sees it.
int createTemporary(const std::filesystem::path& directory, std::string& name) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string leaf =
            ".lexbrio-save-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".tmp";
        name = (directory / leaf).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The reading view: CR bytes dropped, the data ends at the first byte 26.
std::string readingView(std::string_view raw) {
    std::string view;
    view.reserve(raw.size());
    for (const char c : raw) {
        if (c == kEndOfData) {
            break;
        }
        if (c != '\r') {
            view += c;
        }
    }
    return view;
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
bool isDecimal(char c) {
    return c >= '0' && c <= '9';
}
bool isOctal(char c) {
    return c >= '0' && c <= '7';
}
int hexValue(char c) {
    if (isDecimal(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Counts beyond any list size are all the same to the reader; saturating keeps them in range.
constexpr long kCountCeiling = 1000000;
long grow(long value, int base, int digit) {
    const long next = value * base + digit;
    return next > kCountCeiling ? kCountCeiling : next;
}

class ListReader {
  public:
    ListReader(std::string view, long linesAfterTitle)
        : view_(std::move(view)), linesAfterTitle_(linesAfterTitle) {}

    bool failed() const { return failed_; }

    // Takes at most `limit` characters up to the next LF, which is taken and dropped; after
    // `limit` characters the next one stays unread.
    std::string readLine(int limit) {
        std::string line;
        if (failed_) {
            return line;
        }
        while (static_cast<int>(line.size()) < limit) {
            if (atEnd()) {
                failed_ = line.empty();
                return line;
            }
            const char c = view_[position_++];
            if (c == '\n') {
                return line;
            }
            line += c;
        }
        return line;
    }

    // A text line: its first `limit` characters; the rest of that line is dropped.
    void readText(char* field, int limit) {
        const std::string line = readLine(kLineLimit);
        if (static_cast<int>(line.size()) == kLineLimit) {
            skipRestOfLine();
        }
        setText(field, line.c_str(), limit);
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
        if (atEnd() || !isDecimal(view_[position_])) {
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
                       hexValue(view_[position_ + 1]) >= 0) {
                ++position_;
                while (!atEnd() && hexValue(view_[position_]) >= 0) {
                    value = grow(value, 16, hexValue(view_[position_++]));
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
        while (!atEnd() && isDecimal(view_[position_])) {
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
    bool failed_ = false;
};

std::string quotedCount(const std::string& text) {
    return text.size() <= kQuotedCountLength ? text : text.substr(0, kQuotedCountLength) + "...";
}

}  // namespace

bool listFileCanHold(char byte) {
    return byte != '\n' && byte != '\r' && byte != kEndOfData;
}

std::string listFileBytes(const WordList& list) {
    std::string out;
    appendText(out, list.title, kMaxTitleLength);
    out += std::to_string(list.wordCount);
    const int count =
        list.wordCount < 0 ? 0 : (list.wordCount > kMaxWords ? kMaxWords : list.wordCount);
    for (int i = 0; i < count; ++i) {
        const WordEntry& entry = list.entries[i];
        appendText(out, entry.english, kMaxTextLength);
        appendText(out, entry.foreign, kMaxTextLength);
        appendText(out, entry.plural, kMaxTextLength);
    }
    return out;
}

SaveResult writeListFile(const WordList& list, const std::string& path) {
    if (holdsUnstorableByte(list)) {
        return SaveResult{false, kUnstorable};
    }
    const std::string bytes = listFileBytes(list);
    std::filesystem::path directory = std::filesystem::path(path).parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    std::string temporary;
    const int fd = createTemporary(directory, temporary);
    if (fd < 0) {
        return SaveResult{false, systemReason(errno)};
    }
    int error = 0;
    // A list file being replaced keeps its permissions: one kept private stays private, before
    // any of the new content is written.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd, old.st_mode & 07777) != 0) {
        error = errno;
    }
    if (error == 0 && (!writeAll(fd, bytes) || ::fsync(fd) != 0)) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return SaveResult{false, systemReason(error)};
    }
    // Makes the rename itself durable; the new file is in place whatever this reports.
    const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd >= 0) {
        ::fsync(directoryFd);
        ::close(directoryFd);
    }
    return SaveResult{true, {}};
}

bool isUtf8ListData(std::string_view data) {
    if (data.starts_with(kByteOrderMark)) {
        return true;
    }
    const bool beyondAscii = std::any_of(
        data.begin(), data.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && isUtf8(data);
}

std::string utf8ListDataToCp437(std::string_view data) {
    if (data.starts_with(kByteOrderMark)) {
        data.remove_prefix(kByteOrderMark.size());
    }
    std::string text;
    text.reserve(data.size());
    while (!data.empty()) {
        const auto glyph = std::find_if(std::begin(kUnstorableGlyphs), std::end(kUnstorableGlyphs),
                                        [&](std::string_view g) { return data.starts_with(g); });
        if (glyph != std::end(kUnstorableGlyphs)) {
            text += ' ';
            data.remove_prefix(glyph->size());
        } else {
            text += data.front();
            data.remove_prefix(1);
        }
    }
    return utf8ToCp437(text, '?');
}

ReadResult readListBytes(WordList& list, std::string_view bytes) {
    std::string_view data = bytes.substr(0, std::min(bytes.find(kEndOfData), bytes.size()));
    std::string converted;
    if (isUtf8ListData(data)) {
        converted = utf8ListDataToCp437(data);
        data = converted;
    }
    std::string view = readingView(data);
    const long lines = lineCount(view);
    ListReader reader(std::move(view), lines > 0 ? lines - 1 : 0);

    // Read into a copy, so that only a whole list reaches the caller's word list.
    WordList scratch = list;
    setText(scratch.title, reader.readLine(kMaxTitleLength).c_str(), kMaxTitleLength);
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

ReadResult readListFile(WordList& list, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return ReadResult{ReadOutcome::cannotOpen, systemReason(errno)};
    }
    std::string bytes;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, got);
        // Nothing behind the first byte 26 is ever read.
        if (std::memchr(buffer, kEndOfData, got) != nullptr) {
            break;
        }
    }
    const bool readError = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (readError) {
        return ReadResult{ReadOutcome::cannotOpen, systemReason(error)};
    }
    return readListBytes(list, bytes);
}

}  // namespace lexbrio
