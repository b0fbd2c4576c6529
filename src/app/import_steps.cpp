#include "app/import_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "app/import_plan.h"
#include "app/list_text.h"
#include "base/ascii.h"
#include "base/bounded_read.h"
#include "base/cp437.h"
#include "base/number_text.h"
#include "base/shown_text.h"
#include "base/unicode_text.h"
#include "listfiles/directory_search.h"
#include "wordlist/list_file.h"
#include "wordlist/list_format.h"

namespace lexbrio {
namespace {

namespace fs = std::filesystem;

bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() &&
           sameIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

// Why a name is refused, as Create's file-name line refuses it.
constexpr const char* kNoControlCharacter =
    "holds a control character, which a list's name cannot hold";

bool takenAsFileName(std::string_view name) {
    return std::all_of(name.begin(), name.end(), fileNameTakes);
}

// The whole of the deck, or the reason it cannot be had: a file only when it is an ordinary
// file, standard input to its end.
BoundedRead deckBytes(const ImportRequest& request) {
    const ReadBound bound{kMostImportBytes, std::nullopt};
    return request.file == "-" ? readToEnd(request.input, bound)
                               : readOrdinaryFile(request.file, bound);
}

// The list files of `directory` that are NAME.DAT or NAME-N.DAT, the lists of an earlier
// import of NAME, and not among `ours`: left as they are beside this import's.
std::vector<std::string> leftBeside(const std::vector<std::string>& listFiles,
                                    const std::string& leaf, const std::vector<std::string>& ours) {
    std::vector<std::pair<int, std::string>> found;
    for (const std::string& name : listFiles) {
        if (!name.starts_with(leaf) || !endsWithIgnoringCase(name, ".DAT") ||
            std::find(ours.begin(), ours.end(), name) != ours.end()) {
            continue;
        }
        const std::string_view middle =
            std::string_view(name).substr(leaf.size(), name.size() - leaf.size() - 4);
        int number = 1;
        if (!middle.empty()) {
            const std::string_view digits = middle.substr(1);
            if (middle[0] != '-' || !allAsciiDigits(digits) || digits.size() > 6 ||
                digits[0] == '0') {
                continue;
            }
            number = std::stoi(std::string(digits));
        }
        found.emplace_back(number, name);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& [number, name] : found) {
        names.push_back(std::move(name));
    }
    return names;
}

// The title a list takes from its name: its characters a text may hold (in code page 437 alone
// with `pcLetters`), "?" for the others.
std::string titleFromName(std::string_view leaf, bool pcLetters) {
    const std::string name = toNfc(wellFormedUtf8(leaf));
    std::string title;
    for (std::size_t pos = 0; pos < name.size();) {
        char32_t ch = 0;
        decodeUtf8(name, pos, ch);
        ch = storedCharacter(ch);
        const bool held = refusalOf(ch) == Refusal::none &&
                          (!pcLetters || ch < 0x80 || unicodeToCp437(ch) >= 0x80);
        appendUtf8(title, held ? ch : U'?');
    }
    return std::string(cutToCells(title, kStoredTitleLength));
}

// What stands in the way of making `lists` lists in `directory` (shown as `where`) beside the
// `others` list files there, which the import leaves: the chooser shows at most 200. Empty
// when nothing does. The import takes words `firstWord` to `lastWord`.
std::string tooManyLists(std::size_t lists, std::size_t others, const std::string& where,
                         std::size_t firstWord, std::size_t lastWord) {
    constexpr auto kMost = static_cast<std::size_t>(kMaxListFiles);
    const std::size_t after = lists + others;
    if (after <= kMost) {
        return {};
    }
    std::string text = "the import would leave " + withThousands(static_cast<long long>(after)) +
                       " list files in " + where + " (its " + counted(lists, "list", "lists");
    text += others > 0 ? " and " + withThousands(static_cast<long long>(others)) + " others)" : ")";
    text += "; Load and Remove show at most " + std::to_string(kMost) + ".\nlexbrio: ";
    // The words from `firstWord` to the end of the `room`th list they begin, as lists are
    // numbered by their place in the deck.
    const auto wordsFilling = [&](std::size_t room) {
        const auto firstList = static_cast<std::size_t>(listOfWord(firstWord));
        const std::size_t last = std::min(lastWord, (firstList - 1 + room) * kMaxWords);
        return "--words " + std::to_string(firstWord) + "-" + std::to_string(last);
    };
    // A directory of their own helps only where other list files stand in the way; each way
    // is told once.
    std::vector<std::string> ways;
    if (others > 0) {
        ways.push_back(lists <= kMost
                           ? std::string("--into DIR makes the lists in a directory "
                                         "of their own")
                           : "--into DIR with " + wordsFilling(kMost) + " makes the first " +
                                 std::to_string(kMost) + " in a directory of their own");
    }
    const std::size_t room = others >= kMost ? 0 : kMost - others;
    if (room > 0) {
        ways.push_back(wordsFilling(room) + " imports the words that make " +
                       (others > 0 ? counted(room, "list", "lists") + " here"
                                   : "the first " + counted(room, "list", "lists")));
    }
    for (std::size_t i = 0; i < ways.size(); ++i) {
        text += (i == 0 ? "" : "; or ") + ways[i];
    }
    return text + ".";
}

// What an import holds of its deck: the words it can write, those of --words and no more than
// the lists the chooser shows can hold, counted from the list of the first (more lists are
// refused, whatever the directory holds); and each change only for --verbose.
KeptReading keptReading(const ImportOptions& options) {
    const std::size_t first = std::max<std::size_t>(options.words ? options.words->first : 1, 1);
    const auto firstList = static_cast<std::size_t>(listOfWord(first));
    const std::size_t most = (firstList - 1 + static_cast<std::size_t>(kMaxListFiles)) * kMaxWords;
    return {first, std::min(options.words ? options.words->last : most, most), options.verbose,
            options.words.has_value()};
}

// The language of the locale the messages would be in (LC_ALL, LC_MESSAGES, LANG): its two
// letters, "de" of "de_DE.UTF-8"; empty for the C locale or none.
std::string localeLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            const std::string_view locale(value);
            const bool letters = locale.size() >= 2 && isAsciiLetter(locale[0]) &&
                                 isAsciiLetter(locale[1]) &&
                                 (locale.size() == 2 || !isAsciiLetter(locale[2]));
            return letters ? lowerAscii(locale.substr(0, 2)) : std::string();
        }
    }
    return {};
}

// A refusal of the batch, before anything was written.
std::string refusalText(const SaveResult& refused) {
    const std::string path = shownText(refused.path);
    if (refused.refusal == SaveRefusal::nameTaken) {
        return path + " exists; use --force to replace it";
    }
    return "cannot save " + path + ": " + refused.reason;
}

// Whether --into's missing directory could be made: it must be no link to nothing, and its
// own directory must allow that.
std::string makeableDirectory(const ImportTarget& target) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(target.directory, error))) {
        const fs::path points = fs::read_symlink(target.directory, error);
        return "cannot make the lists in " + target.where + ": it is a symbolic link to " +
               shownText(points.string()) + ", which does not exist";
    }
    const fs::path above = fs::path(target.parent).parent_path();
    const std::string aboveName = above.empty() ? std::string(".") : above.string();
    if (::faccessat(AT_FDCWD, aboveName.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return "cannot make " + target.where + ": " + std::strerror(errno);
    }
    return {};
}

// What stands in the way of the lists in --into's directory, which `stat` found as `status`
// or, when it could not, failed with `error`: a missing one must be makeable.
std::string intoRefusal(const ImportTarget& target, int error, const struct stat& status) {
    if (error == ENOENT) {
        return makeableDirectory(target);
    }
    if (error != 0) {
        return "cannot make the lists in " + target.where + ": " + std::strerror(error);
    }
    if (!S_ISDIR(status.st_mode)) {
        return "cannot make the lists in " + target.where + ": " + std::strerror(ENOTDIR);
    }
    return {};
}

}  // namespace

std::string shownDeckName(const ImportRequest& request) {
    return request.file == "-" ? std::string("standard input") : shownText(request.file);
}

std::string readDeckFile(const ImportRequest& request, const std::string& shownFile,
                         DeckReading& read) {
    BoundedRead bytes = deckBytes(request);
    if (bytes.outcome == BoundedReadOutcome::tooLarge) {
        return shownFile +
               ": it is too large to be a word list: " + (request.file == "-" ? "more than " : "") +
               withThousands(bytes.size) + " bytes, and import takes at most 16 MiB (" +
               withThousands(static_cast<long long>(kMostImportBytes)) +
               " bytes); split it into parts (split -C 16M FILE) and import each";
    }
    if (!bytes.whole()) {
        return shownFile + ": " + bytes.reason();
    }
    DeckOptions deck = request.options.deck;
    deck.learnerLanguage = localeLanguage();
    read = readDeck(std::move(bytes.bytes), deck, keptReading(request.options));
    if (!read.error.empty()) {
        return shownFile + ": " + shownText(read.error);
    }
    if (read.layout.separatorSource == SeparatorSource::none) {
        return shownFile + ": " + std::string(kNoSeparatorMessage);
    }
    // A deck without a word to import says why its words were left out.
    if (read.unshowableScript) {
        return shownFile + ": " + std::string(kUnshowableScriptMessage);
    }
    if (read.refusedScript != Refusal::none) {
        return shownFile + ": its texts are written in " +
               std::string(refusalReason(read.refusedScript));
    }
    if (read.wordCount == 0) {
        return shownFile + " holds no words";
    }
    return {};
}

std::string resolveTarget(const ImportRequest& request, ImportTarget& target) {
    const bool fromFile = request.name.empty();
    std::string base = fromFile ? fs::path(request.file).stem().string() : request.name;
    if (endsWithIgnoringCase(base, ".DAT")) {
        base.resize(base.size() - 4);
    }
    if (!takenAsFileName(base)) {
        return fromFile ? "the name " + inQuotes(shownText(base)) + ", from " +
                              shownDeckName(request) + ", " + kNoControlCharacter + "; give NAME"
                        : "the name " + inQuotes(shownText(base)) + " " + kNoControlCharacter;
    }
    const std::string& into = request.options.into;
    if (!takenAsFileName(into)) {
        return "the directory " + inQuotes(shownText(into)) + " of --into " + kNoControlCharacter;
    }
    if (!listedBySearch(base + ".DAT")) {
        return kHiddenListMessage;
    }
    target.leaf = fs::path(base).filename().string();
    target.base = into.empty() ? base : (fs::path(into) / base).string();
    target.parent = fs::path(target.base).parent_path().string();
    target.directory = target.parent.empty() ? std::string(".") : target.parent;
    target.where =
        target.parent.empty() ? std::string("the current directory") : shownText(target.directory);
    return {};
}

std::string nameLists(const DeckReading& read, const ImportTarget& target,
                      const ImportOptions& options, const std::string& shownFile,
                      ImportLists& made) {
    const WordRange range = options.words.value_or(WordRange{1, read.wordCount});
    if (range.first > read.wordCount) {
        return "--words " + std::to_string(range.first) + "-" + std::to_string(range.last) + ": " +
               shownFile + " holds " + wordsText(read.wordCount);
    }
    made.first = range.first;
    made.last = std::min(range.last, read.wordCount);
    for (int number = listOfWord(made.first); number <= listOfWord(made.last); ++number) {
        made.paths.push_back(listFileName(target.base, number));
        made.leaves.push_back(listFileName(target.leaf, number));
    }
    return {};
}

void makeLists(const DeckReading& read, const ImportTarget& target, bool pcLetters,
               ImportLists& made) {
    made.lists = importedLists(read, titleFromName(target.leaf, pcLetters),
                               WordRange{made.first, made.last});
}

std::string checkRoom(const ImportTarget& target, const ImportLists& made,
                      const ImportOptions& options, ImportRoom& room) {
    struct stat directoryStatus {};
    const bool directoryKnown = ::stat(target.directory.c_str(), &directoryStatus) == 0;
    const int unknownBecause = directoryKnown ? 0 : errno;
    room.directoryMissing = unknownBecause == ENOENT;
    if (room.directoryMissing && options.into.empty()) {
        return "cannot save " + shownText(made.paths.front()) + ": " + std::strerror(ENOENT);
    }
    if (!options.into.empty()) {
        // NAME's own directory needs no such check: a save there gives the system's reason.
        if (std::string refused = intoRefusal(target, unknownBecause, directoryStatus);
            !refused.empty()) {
            return refused;
        }
    }
    if (!room.directoryMissing) {
        room.listFiles = allListFileNames(target.directory.c_str());
    }
    const auto others = static_cast<std::size_t>(
        std::count_if(room.listFiles.begin(), room.listFiles.end(), [&](const std::string& name) {
            return std::find(made.leaves.begin(), made.leaves.end(), name) == made.leaves.end();
        }));
    return tooManyLists(made.paths.size(), others, target.where, made.first, made.last);
}

void PreparedLists::undoDirectory() {
    if (!madeDirectory.empty()) {
        ::rmdir(madeDirectory.c_str());
        madeDirectory.clear();
    }
}

std::string prepareLists(const ImportRequest& request, const DeckReading& read,
                         const ImportTarget& target, const ImportLists& made,
                         const ImportRoom& room, PreparedLists& prepared, std::string& plan) {
    const ImportOptions& options = request.options;
    if (room.directoryMissing && !options.dryRun) {
        if (::mkdir(target.directory.c_str(), 0777) != 0) {
            return "cannot make " + target.where + ": " + std::strerror(errno);
        }
        prepared.madeDirectory = target.directory;
    }
    if (!room.directoryMissing || !prepared.madeDirectory.empty()) {
        for (std::size_t i = 0; i < made.lists.size(); ++i) {
            const SaveResult added = addListFile(prepared.batch, made.lists[i].list, made.paths[i]);
            if (!added.saved) {
                prepared.batch.abort();
                prepared.undoDirectory();
                return refusalText(added);
            }
        }
    }
    std::vector<std::string> beside;
    for (const std::string& name : leftBeside(room.listFiles, target.leaf, made.leaves)) {
        beside.push_back(target.parent.empty() ? name : (fs::path(target.parent) / name).string());
    }
    const std::string shownFile = shownDeckName(request);
    plan = planText(ImportPlan{
        read, shownFile, made.lists, made.paths, made.first, made.last, options.words.has_value(),
        room.directoryMissing ? target.where : std::string(), std::move(beside)});
    return {};
}

std::string writeLists(const ImportRequest& request, PreparedLists& prepared,
                       CommandResult& soFar) {
    if (request.beforeWriting) {
        request.beforeWriting(soFar);
    }
    SaveResult saved = prepared.batch.prepare();
    if (saved.saved) {
        if (request.beforeCommit) {
            request.beforeCommit();
        }
        saved = prepared.batch.commit();
    }
    if (saved.saved) {
        prepared.written = true;
        return {};
    }
    prepared.undoDirectory();
    const std::string path = shownText(saved.path);
    // What the failure left, when it is not simply nothing, the batch tells.
    if (saved.refusal == SaveRefusal::nameTaken) {
        return path + " appeared while the lists were written: it is kept" +
               (saved.left.empty() ? ", and no list of this import is left" : "; " + saved.left);
    }
    return "could not save " + path + ": " + saved.reason + "; " +
           (saved.left.empty() ? "no list was written" : saved.left);
}

std::string listsReport(const ImportLists& made) {
    std::string out;
    for (std::size_t i = 0; i < made.lists.size(); ++i) {
        const WordList& list = made.lists[i].list;
        out += shownText(made.paths[i]) + ": " +
               wordsText(static_cast<std::size_t>(list.wordCount)) + ", title " +
               inQuotes(shownTitle(list.title)) + "\n";
    }
    return out;
}

}  // namespace lexbrio
