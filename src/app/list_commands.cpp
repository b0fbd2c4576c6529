#include "app/list_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "console/cp437.h"
#include "listfiles/directory_search.h"
#include "wordlist/flashcards.h"
#include "wordlist/list_file.h"

namespace lexbrio {
namespace {

// Far above any word list a person keeps (a hundred thousand words), and little memory.
constexpr std::uintmax_t kMostImportBytes = 16 * 1024 * 1024;
// A title the reader takes back whole: one character fewer than a title may have, since the
// 80th would be read as the start of the count.
constexpr std::size_t kImportedTitleLength = kMaxTitleLength - 1;

bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() &&
           sameIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

// A title for the terminal: each byte as its glyph, so that no control byte reaches it.
std::string shownTitle(const char* title) {
    return cp437GlyphsToUtf8(title);
}

std::string wordsText(int count) {
    return std::to_string(count) + (count == 1 ? " word" : " words");
}

// The whole of `file`, or the reason it cannot be had.
bool readWhole(const std::string& file, std::string& text, std::string& problem) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            problem = std::strerror(errno);
            break;
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > kMostImportBytes) {
            problem = "it is too large to be a word list";
            break;
        }
    }
    ::close(fd);
    return problem.empty();
}

// The title of list `part` of `parts`: "TITLE (2/3)" when the words make several lists, cut so
// that the whole stays within what a list file gives back.
std::string partTitle(const std::string& base, int part, int parts) {
    const std::string suffix =
        parts == 1 ? "" : " (" + std::to_string(part) + "/" + std::to_string(parts) + ")";
    return base.substr(0, kImportedTitleLength - suffix.size()) + suffix;
}

}  // namespace

int exportList(const std::string& name, std::ostream& out, std::ostream& err) {
    WordList list;
    const ReadResult result = readListFile(list, name);
    if (!result.whole()) {
        err << "lexbrio: could not load " << name << ": " << result.reason << '\n';
        return 1;
    }
    out << flashcardText(list);
    if (!out.flush()) {
        err << "lexbrio: cannot write to standard output\n";
        return 1;
    }
    return 0;
}

int importList(const std::string& file, const std::string& name, bool force, std::ostream& out,
               std::ostream& err) {
    std::string text;
    std::string problem;
    if (!readWhole(file, text, problem)) {
        err << "lexbrio: " << file << ": " << problem << '\n';
        return 1;
    }
    const FlashcardWords read = readFlashcards(text);
    if (!read.error.empty()) {
        err << "lexbrio: " << file << ": " << read.error << '\n';
        return 1;
    }
    for (const FlashcardNote& note : read.notes) {
        err << file << ':' << note.line << ": " << note.message << '\n';
    }
    if (read.words.empty()) {
        err << "lexbrio: " << file << " holds no words\n";
        return 1;
    }

    std::string base = name.empty() ? std::filesystem::path(file).stem().string() : name;
    if (endsWithIgnoringCase(base, ".DAT")) {
        base.resize(base.size() - 4);
    }
    const std::string leaf = std::filesystem::path(base).filename().string();
    if (!isListFileName(leaf + ".DAT")) {
        err << "lexbrio: A name starting with \".\" would hide the list from Load and Remove.\n";
        return 1;
    }
    std::string title = read.title.empty() ? utf8ToCp437(leaf, '?') : read.title;
    if (title.size() > kImportedTitleLength) {
        err << file << ':';
        if (read.titleLine > 0) {
            err << read.titleLine << ':';
        }
        err << " title cut to " << kImportedTitleLength << " characters\n";
    }

    const int parts = static_cast<int>((read.words.size() + kMaxWords - 1) / kMaxWords);
    std::vector<std::string> paths;
    for (int part = 1; part <= parts; ++part) {
        std::string path = base;
        if (part > 1) {
            path += '-';
            path += std::to_string(part);
        }
        paths.push_back(path + ".DAT");
    }
    // All or nothing: no list is written while one of them would replace a file.
    for (const std::string& path : paths) {
        std::error_code ignored;
        if (!force && std::filesystem::symlink_status(path, ignored).type() !=
                          std::filesystem::file_type::not_found) {
            err << "lexbrio: " << path << " exists; use --force to replace it\n";
            return 1;
        }
    }
    for (int part = 1; part <= parts; ++part) {
        WordList list;
        const std::string partName = partTitle(title, part, parts);
        setText(list.title, partName.c_str(), kMaxTitleLength);
        const auto first = static_cast<std::size_t>((part - 1) * kMaxWords);
        const std::size_t last = std::min(read.words.size(), first + kMaxWords);
        std::copy(read.words.begin() + static_cast<long>(first),
                  read.words.begin() + static_cast<long>(last), list.entries);
        list.wordCount = static_cast<std::int16_t>(last - first);
        const std::string& path = paths[static_cast<std::size_t>(part - 1)];
        const SaveResult saved = writeListFile(list, path);
        if (!saved.saved) {
            err << "lexbrio: could not save " << path << ": " << saved.reason << '\n';
            return 1;
        }
        out << path << ": " << wordsText(list.wordCount) << ", title \"" << shownTitle(list.title)
            << "\"\n";
    }
    return out.flush() ? 0 : 1;
}

int checkLists(const std::vector<std::string>& names, std::ostream& out, std::ostream& err) {
    int status = 0;
    for (const std::string& name : names) {
        WordList list;
        const ReadResult result = readListFile(list, name);
        if (result.whole()) {
            out << name << ": " << wordsText(list.wordCount) << ", title \""
                << shownTitle(list.title) << "\"\n";
        } else {
            out << name << ": " << result.reason << '\n';
            status = 1;
        }
    }
    if (!out.flush()) {
        err << "lexbrio: cannot write to standard output\n";
        return 1;
    }
    return status;
}

}  // namespace lexbrio
