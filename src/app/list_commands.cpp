#include "app/list_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/cp437.h"
#include "listfiles/directory_search.h"
#include "wordlist/deck_reader.h"
#include "wordlist/flashcards.h"
#include "wordlist/list_file.h"

namespace lexbrio {
namespace {

// Far above any word list a person keeps (a hundred thousand words), and little memory.
constexpr std::uintmax_t kMostImportBytes = 16 * 1024 * 1024;
// What a list file gives back of a title.
constexpr std::size_t kImportedTitleLength = kStoredTitleLength;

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

CommandResult exportList(const std::string& name) {
    WordList list;
    const ReadResult read = readListFile(list, name);
    if (!read.whole()) {
        return {1, {}, "lexbrio: could not load " + name + ": " + read.reason + '\n'};
    }
    return {0, flashcardText(list), {}};
}

CommandResult importList(const std::string& file, const std::string& name, bool force) {
    CommandResult result;
    const auto fail = [&](const std::string& why) {
        result.status = 1;
        result.err += "lexbrio: " + why + '\n';
        return result;
    };
    std::string text;
    std::string problem;
    if (!readWhole(file, text, problem)) {
        return fail(file + ": " + problem);
    }
    const DeckReading read = readDeck(text);
    if (!read.error.empty()) {
        return fail(file + ": " + read.error);
    }
    for (const DeckChange& change : read.changes) {
        result.err += file + ':' + std::to_string(change.line) + ": " + changeText(change) + '\n';
    }
    if (read.unshowableScript) {
        return fail(file + ": " + std::string(kUnshowableScriptMessage));
    }
    if (read.words.empty()) {
        return fail(file + " holds no words");
    }

    std::string base = name.empty() ? std::filesystem::path(file).stem().string() : name;
    if (endsWithIgnoringCase(base, ".DAT")) {
        base.resize(base.size() - 4);
    }
    const std::string leaf = std::filesystem::path(base).filename().string();
    if (!listedBySearch(base + ".DAT")) {
        return fail(kHiddenListMessage);
    }
    std::string title = read.titleSource == TitleSource::none ? utf8ToCp437(leaf, '?') : read.title;
    if (title.size() > kImportedTitleLength) {
        result.err +=
            file + ": title cut to " + std::to_string(kImportedTitleLength) + " characters\n";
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
            return fail(path + " exists; use --force to replace it");
        }
    }
    for (int part = 1; part <= parts; ++part) {
        WordList list;
        const std::string partName = partTitle(title, part, parts);
        setText(list.title, partName.c_str(), kMaxTitleLength);
        const auto first = static_cast<std::size_t>((part - 1) * kMaxWords);
        const std::size_t last = std::min(read.words.size(), first + kMaxWords);
        for (std::size_t i = first; i < last; ++i) {
            list.entries[i - first] = read.words[i].entry;
        }
        list.wordCount = static_cast<std::int16_t>(last - first);
        const std::string& path = paths[static_cast<std::size_t>(part - 1)];
        const SaveResult saved = writeListFile(list, path);
        if (!saved.saved) {
            return fail("could not save " + path + ": " + saved.reason);
        }
        result.out += path + ": " + wordsText(list.wordCount) + ", title \"" +
                      shownTitle(list.title) + "\"\n";
    }
    return result;
}

CommandResult checkLists(const std::vector<std::string>& names) {
    CommandResult result;
    for (const std::string& name : names) {
        WordList list;
        const ReadResult read = readListFile(list, name);
        if (read.whole()) {
            result.out += name + ": " + wordsText(list.wordCount) + ", title \"" +
                          shownTitle(list.title) + "\"\n";
        } else {
            result.out += name + ": " + read.reason + '\n';
            result.status = 1;
        }
    }
    return result;
}

}  // namespace lexbrio
