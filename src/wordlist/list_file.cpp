#include "wordlist/list_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "base/posix_io.h"

namespace lexbrio {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int kLineLimit = 79;
constexpr char kEndOfData = 26;
// The glyphs of LF, CR and byte 26 (◙, ♪ and →) in UTF-8.
constexpr std::string_view kUnstorableGlyphs[] = {"\xE2\x97\x99", "\xE2\x99\xAA", "\xE2\x86\x92"};
// The most of a count's text that a message quotes; a longer one is cut with "...".
constexpr std::size_t kQuotedCountLength = 20;
constexpr const char* kUnstorable = "the list holds a character that a list file cannot hold";
constexpr const char* kReadOnly = "it is read-only";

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

// Where a save to `path` writes: the file at the end of its symbolic links, so that a link
// stays a link and a dangling one has its target created. A relative link target is taken from
// the link's own directory.
std::filesystem::path followLinks(const std::string& path, int& error) {
    namespace fs = std::filesystem;
    fs::path target = path;
    // The kernel's own limit of links in one path name.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ignored;
        if (!fs::is_symlink(fs::symlink_status(target, ignored))) {
            return target;  // anything else the save itself reports
        }
        std::error_code failed;
        const fs::path next = fs::read_symlink(target, failed);
        if (failed) {
            error = failed.value();
            return {};
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    error = ELOOP;
    return {};
}

bool inGroup(gid_t group) {
    if (group == ::getegid()) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) {
        return false;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 &&
           std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// Whether the mode bits deny this user writing the file. A save replaces the file rather than
// writing it, which the directory's permissions alone would allow, and root may write anything:
// so, as editors do, the bits are taken as the owner's word that the file stays as it is, and
// for root a file without any write bit is read-only.
bool modeDeniesWriting(const struct stat& status) {
    const uid_t user = ::geteuid();
    if (user == 0) {
        return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    }
    if (status.st_uid == user) {
        return (status.st_mode & S_IWUSR) == 0;
    }
    if (inGroup(status.st_gid)) {
        return (status.st_mode & S_IWGRP) == 0;
    }
    return (status.st_mode & S_IWOTH) == 0;
}

// A save's named temporary file is ".lexbrio-save-PID-N.tmp": hidden and not ending in ".DAT",
// so that no list file search sees it, and with the process that made it.
constexpr std::string_view kTemporaryPrefix = ".lexbrio-save-";
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string temporaryLeaf() {
    static unsigned serial = 0;
    return std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
           std::to_string(++serial) + std::string(kTemporarySuffix);
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that made the temporary file `name`; 0 when `name` is not such a file's.
pid_t temporaryOwner(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
        return 0;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !allDigits(name.substr(0, dash)) ||
        !allDigits(name.substr(dash + 1))) {
        return 0;
    }
    pid_t owner = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, owner);
    return error == std::errc() ? owner : 0;
}

// A save killed while its temporary file had a name leaves the file behind: a save removes
// those in its directory whose process is gone.
void removeStaleTemporaries(const std::filesystem::path& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = temporaryOwner(entry->d_name);
        if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

int createNamedTemporary(const std::filesystem::path& directory, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = (directory / temporaryLeaf()).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0) {
                name.clear();
            }
            return fd;
        }
    }
    name.clear();
    errno = EEXIST;
    return -1;
}

// A new file next to the target, so that the final rename stays within one file system.
// Unnamed (O_TMPFILE) where the file system allows it, so that a save killed before the
// rename leaves nothing behind; `name` stays empty until it has one.
int createTemporary(const std::filesystem::path& directory, std::string& name) {
    name.clear();
    const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
    if (fd >= 0 || (errno != EISDIR && errno != EOPNOTSUPP)) {
        return fd;
    }
    return createNamedTemporary(directory, name);
}

// Gives the unnamed file a temporary name, for the rename: 0, or the system's error.
int nameTemporary(int fd, const std::filesystem::path& directory, std::string& name) {
    // AT_EMPTY_PATH takes a privilege on older kernels; the /proc form does not.
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = (directory / temporaryLeaf()).string();
        if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ||
            (errno == ENOENT && ::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(),
                                         AT_SYMLINK_FOLLOW) == 0)) {
            return 0;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    const int error = errno;
    name.clear();
    return error;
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

ReadResult cannotRead(int error) {
    return ReadResult{ReadOutcome::cannotOpen, systemReason(error)};
}

ReadResult tooLarge(long long size) {
    return ReadResult{ReadOutcome::tooLarge,
                      "it is too large to be a list (" + std::to_string(size) + " bytes)"};
}

// Closes a descriptor on every way out of the reader.
struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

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
    int error = 0;
    const std::filesystem::path target = followLinks(path, error);
    if (error != 0) {
        return SaveResult{false, systemReason(error)};
    }
    std::filesystem::path directory = target.parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing && modeDeniesWriting(old)) {
        return SaveResult{false, kReadOnly};
    }
    removeStaleTemporaries(directory);
    const std::string bytes = listFileBytes(list);
    std::string temporary;
    const int fd = createTemporary(directory, temporary);
    if (fd < 0) {
        return SaveResult{false, systemReason(errno)};
    }
    // A list file being replaced keeps its permissions: one kept private stays private, before
    // any of the new content is written.
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) {
        error = errno;
    }
    if (error == 0 && (!writeAll(fd, bytes) || ::fsync(fd) != 0)) {
        error = errno;
    }
    if (error == 0 && temporary.empty()) {
        error = nameTemporary(fd, directory, temporary);
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        if (!temporary.empty()) {
            ::unlink(temporary.c_str());
        }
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
    if (data.starts_with(kUtf8ByteOrderMark)) {
        return true;
    }
    const bool beyondAscii = std::any_of(
        data.begin(), data.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && isUtf8(data);
}

void utf8ListDataToCp437(std::string& data) {
    // In place, a piece at a time: the code page 437 text is never longer than the UTF-8 it
    // comes from, so a file's bytes stay the only copy of them in memory.
    constexpr std::size_t kPiece = 4096;
    std::size_t from = data.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
    std::size_t to = 0;
    while (from < data.size()) {
        std::size_t end = std::min(from + kPiece, data.size());
        // Back to the start of a character, so that no character is split between pieces.
        while (end < data.size() && end > from + 3 &&
               (static_cast<unsigned char>(data[end]) & 0xC0) == 0x80) {
            --end;
        }
        std::string piece;
        std::string_view rest = std::string_view(data).substr(from, end - from);
        while (!rest.empty()) {
            const auto glyph =
                std::find_if(std::begin(kUnstorableGlyphs), std::end(kUnstorableGlyphs),
                             [&](std::string_view g) { return rest.starts_with(g); });
            if (glyph != std::end(kUnstorableGlyphs)) {
                piece += ' ';
                rest.remove_prefix(glyph->size());
            } else {
                piece += rest.front();
                rest.remove_prefix(1);
            }
        }
        const std::string converted = utf8ToCp437(piece, '?');
        std::copy(converted.begin(), converted.end(), data.begin() + static_cast<long>(to));
        to += converted.size();
        from = end;
    }
    data.resize(to);
}

namespace {

// The reading of the bytes of a list file, which it takes over: a file's bytes are the only
// copy of them in memory.
ReadResult readListData(WordList& list, std::string data) {
    // Nothing behind the first byte 26 is ever read, nor judged for UTF-8.
    data.resize(std::min(data.find(kEndOfData), data.size()));
    if (isUtf8ListData(data)) {
        utf8ListDataToCp437(data);
    }
    std::string view = readingView(std::move(data));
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

}  // namespace

ReadResult readListBytes(WordList& list, std::string_view bytes) {
    return readListData(list, std::string(bytes));
}

ReadResult readListFile(WordList& list, const std::string& path) {
    // O_NONBLOCK, kept for the reads: an ordinary file ignores it, a FIFO put in place of a
    // listed name opens at once instead of waiting for a writer, and a device or /proc file
    // answers a read instead of waiting for data.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return cannotRead(errno);
    }
    const FileCloser closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return cannotRead(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return cannotRead(EISDIR);  // the system's own words for it
    }
    if (!S_ISREG(status.st_mode)) {
        return ReadResult{ReadOutcome::notOrdinaryFile, "it is not an ordinary file"};
    }
    if (status.st_size > kMaxListFileBytes) {
        return tooLarge(status.st_size);
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[16384];
    for (;;) {
        // An interrupted read is not retried: the signal may be the user ending the program.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            return cannotRead(errno);
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        // Nothing behind the first byte 26 is ever read.
        if (std::memchr(buffer, kEndOfData, static_cast<std::size_t>(got)) != nullptr) {
            break;
        }
        // A file that grew after fstat, or one whose size fstat does not know (/proc).
        if (static_cast<long long>(bytes.size()) > kMaxListFileBytes) {
            return tooLarge(static_cast<long long>(bytes.size()));
        }
    }
    return readListData(list, std::move(bytes));
}

}  // namespace lexbrio
