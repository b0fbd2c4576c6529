#include "app/list_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "base/commit_record.h"
#include "base/cp437.h"
#include "base/shown_text.h"
#include "decks/deck_import.h"
#include "decks/deck_reader.h"
#include "decks/flashcards.h"
#include "listfiles/directory_search.h"
#include "wordlist/list_file.h"
#include "wordlist/list_format.h"

namespace lexbrio {
namespace {

namespace fs = std::filesystem;

// Far above any word list a person keeps (a hundred thousand words), and little memory.
constexpr std::uintmax_t kMostImportBytes = 16 * 1024 * 1024;
// The words a dry run shows.
constexpr std::size_t kShownWords = 5;
// The line numbers a change's summary gives.
constexpr std::size_t kSummaryLines = 3;

bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() &&
           sameIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

// A title or a text for the terminal: each byte as its glyph, so that no control byte reaches
// it.
std::string shownTitle(std::string_view title) {
    return cp437GlyphsToUtf8(title);
}

// Appended, not "\"" + text + "\"": g++ 12 gives a false -Wrestrict warning for that form.
std::string inQuotes(std::string_view shown) {
    std::string text(1, '"');
    text.append(shown);
    text += '"';
    return text;
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return withThousands(static_cast<long long>(count)) + " " +
           std::string(count == 1 ? one : many);
}

std::string wordsText(std::size_t count) {
    return counted(count, "word", "words");
}

// The whole of the deck, or the reason it cannot be had. A file is opened without waiting (a
// FIFO given by name would wait for a writer for ever) and read only when it is an ordinary
// file; standard input is read to its end.
bool readDeckBytes(const ImportRequest& request, std::string& bytes, std::string& problem) {
    int fd = request.input;
    const bool named = request.file != "-";
    if (named) {
        fd = ::open(request.file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            problem = std::strerror(errno);
            return false;
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            problem = std::strerror(errno);
        } else if (S_ISDIR(status.st_mode)) {
            problem = std::strerror(EISDIR);
        } else if (!S_ISREG(status.st_mode)) {
            problem = "it is not an ordinary file";
        } else if (static_cast<std::uintmax_t>(status.st_size) > kMostImportBytes) {
            problem = "it is too large to be a word list";
        }
    }
    char buffer[65536];
    while (problem.empty()) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            problem = std::strerror(errno);
        } else if (got == 0) {
            break;
        } else {
            bytes.append(buffer, static_cast<std::size_t>(got));
            if (bytes.size() > kMostImportBytes) {
                problem = "it is too large to be a word list";
            }
        }
    }
    if (named) {
        ::close(fd);
    }
    return problem.empty();
}

std::string columnText(const DeckColumn& column) {
    if (column.number == 0) {
        return "none";
    }
    std::string text = "column " + std::to_string(column.number);
    if (!column.name.empty()) {
        text += ", " + inQuotes(shownText(column.name));
    }
    return text;
}

std::string separatorText(const DeckReading& read) {
    std::string text = shownText(separatorName(read.separator));
    switch (read.separatorSource) {
        case SeparatorSource::option:
            text += ", as --separator says";
            if (read.headerSeparator && std::string(1, *read.headerSeparator) != read.separator) {
                text += " (over the file's #separator:, which says " +
                        separatorName(std::string(1, *read.headerSeparator)) + ")";
            }
            break;
        case SeparatorSource::header:
            text += ", as the file's #separator: line says";
            break;
        case SeparatorSource::detected:
            text += ", found in the first lines";
            break;
        case SeparatorSource::notesProgram:
            text += ", as a notes program writes it on every line";
            break;
        case SeparatorSource::likeliest:
            text += ", the likeliest: no separator splits the first lines alike";
            break;
    }
    return text;
}

std::string titleSourceText(TitleSource source) {
    switch (source) {
        case TitleSource::deckHeader:
            return "from the file's #deck: line";
        case TitleSource::deckColumn:
            return "from Anki's deck column";
        case TitleSource::none:
            break;
    }
    return "from the lists' name";
}

// "a.DAT, b.DAT, ..., z.DAT": every name when there are few, else the first two and the last.
std::string namesText(const std::vector<std::string>& names) {
    std::string text;
    const bool all = names.size() <= 4;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!all && i == 2) {
            text += ", ...";
            i = names.size() - 1;
        }
        text += (text.empty() ? "" : ", ") + shownText(names[i]);
    }
    return text;
}

// `text` (code page 437) padded to a text column of the dry run's table.
std::string padded(std::string_view text) {
    std::string shown = shownTitle(text);
    shown.append(static_cast<std::size_t>(kMaxTextLength + 1) -
                     std::min(text.size(), std::size_t(kMaxTextLength)),
                 ' ');
    return shown;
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
            if (middle[0] != '-' || digits.empty() || digits.size() > 6 || digits[0] == '0' ||
                !std::all_of(digits.begin(), digits.end(),
                             [](char c) { return c >= '0' && c <= '9'; })) {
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

// The title a list takes from its name: what a list file can hold of it.
std::string titleFromName(std::string_view leaf) {
    std::string title = utf8ToCp437(leaf, '?');
    for (char& byte : title) {
        if (!listFileCanHold(byte)) {
            byte = '?';
        }
    }
    return title.substr(0, kStoredTitleLength);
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
    std::vector<std::string> ways;
    if (lists <= kMost) {
        ways.push_back("--into DIR makes the lists in a directory of their own");
    } else {
        ways.push_back("--into DIR with " + wordsFilling(kMost) + " makes the first " +
                       std::to_string(kMost) + " in a directory of their own");
    }
    const std::size_t room = others >= kMost ? 0 : kMost - others;
    if (room > 0) {
        ways.push_back(wordsFilling(room) + " imports the words that make " +
                       counted(room, "list", "lists") + (others > 0 ? " here" : ""));
    }
    for (std::size_t i = 0; i < ways.size(); ++i) {
        text += (i == 0 ? "" : "; or ") + ways[i];
    }
    return text + ".";
}

// A refusal of the batch, before anything was written.
std::string refusalText(const SaveResult& refused) {
    const std::string path = shownText(refused.path);
    if (refused.refusal == SaveRefusal::nameTaken) {
        return path + " exists; use --force to replace it";
    }
    return "cannot save " + path + ": " + refused.reason;
}

// What the plan tells, gathered before anything is written.
struct ImportPlan {
    const DeckReading& read;
    const std::string& shownFile;
    const std::vector<ImportedList>& lists;
    const std::vector<std::string>& paths;
    std::size_t first = 1;  // the words imported, from 1
    std::size_t last = 0;
    bool someWords = false;           // --words chose them
    std::string madeDirectory;        // the directory the import makes for them, shown; or empty
    std::vector<std::string> beside;  // an earlier import's lists that this one leaves
};

std::string planText(const ImportPlan& plan) {
    const DeckReading& read = plan.read;
    std::string out =
        "Import of " + plan.shownFile + " (" + std::string(encodingName(read.encoding)) + "):\n";
    out += "  separator:  " + separatorText(read) + "\n";
    out += "  English:    " + columnText(read.english) + "\n";
    out += "  foreign:    " + columnText(read.foreign) + "\n";
    out += "  plural:     " + columnText(read.plural) + "\n";
    if (!read.metaColumns.empty()) {
        std::string columns;
        for (const int column : read.metaColumns) {
            columns += (columns.empty() ? "" : ", ") + std::to_string(column);
        }
        out += "  left out:   Anki's note columns " + columns + "\n";
    }
    out += "  header row: " +
           (read.headerRowLine > 0 ? "line " + std::to_string(read.headerRowLine) + ", skipped"
                                   : std::string("none")) +
           "\n";
    if (read.columnNamesSource == ColumnNamesSource::columnsLine) {
        out += "  names:      from the file's #columns: line\n";
    } else if (read.columnNamesSource == ColumnNamesSource::nameLine) {
        out += "  names:      from a # line before the words\n";
    }
    if (read.columnsGuessed) {
        // Names such as Anki's Front and Back are there but say nothing of the language.
        out += read.columnNames.empty()
                   ? "  The columns are a guess: no column names chose them; --columns E,F[,P] "
                     "chooses others.\n"
                   : "  The columns are a guess: their names do not say which is English; "
                     "--columns E,F[,P] chooses others.\n";
    }
    out += "  title:      " + inQuotes(shownTitle(plan.lists.front().list.title));
    if (plan.lists.size() > 1) {
        out += " to " + inQuotes(shownTitle(plan.lists.back().list.title));
    }
    out += ", " + titleSourceText(read.titleSource) + "\n";
    const std::size_t imported = plan.last - plan.first + 1;
    if (plan.someWords) {
        out += "Words " + std::to_string(plan.first) + "-" + std::to_string(plan.last) + " of " +
               withThousands(static_cast<long long>(read.words.size()));
    } else {
        out += wordsText(imported);
    }
    out += imported == 1 ? " makes " : " make ";
    out += counted(plan.lists.size(), "list", "lists") + ": " + namesText(plan.paths) + "\n";
    if (!plan.madeDirectory.empty()) {
        out += "  " + plan.madeDirectory + " is made for them\n";
    }
    if (!plan.beside.empty()) {
        out += "  Left as they are beside them: " + namesText(plan.beside) + " (" +
               (plan.beside.size() == 1 ? "it is" : "they are") + " not removed)\n";
    }
    return out;
}

// The first words of `first` to `last` as a list file would hold them, for a dry run.
std::string storedWordsText(const std::vector<DeckWord>& words, std::size_t first,
                            std::size_t last) {
    const std::size_t shown = std::min(kShownWords, last - first + 1);
    std::string out = "The first " +
                      (shown == 1 ? std::string("word") : std::to_string(shown) + " words") +
                      " as they would be stored:\n";
    out += "  " + padded("English") + padded("foreign") + "plural\n";
    for (std::size_t i = 0; i < shown; ++i) {
        const WordEntry& entry = words[first - 1 + i].entry;
        std::string row =
            "  " + padded(entry.english) + padded(entry.foreign) + shownTitle(entry.plural);
        row.erase(row.find_last_not_of(' ') + 1);
        out += row + "\n";
    }
    return out;
}

// The lists of a save that was not finished may be some from it and some from before.
std::string pendingSaveNotes(const std::vector<std::string>& names) {
    std::string notes;
    for (const std::string& report : pendingCommitReports(names)) {
        notes += "lexbrio: " + report + "\n";
    }
    return notes;
}

}  // namespace

CommandResult exportLists(const std::vector<std::string>& names) {
    std::vector<WordList> lists(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const ReadResult read = readListFile(lists[i], names[i]);
        if (!read.whole()) {
            return {1,
                    {},
                    "lexbrio: could not load " + shownText(names[i]) + ": " + read.reason + '\n' +
                        pendingSaveNotes(names)};
        }
    }
    const std::string notes = pendingSaveNotes(names);
    return {notes.empty() ? 0 : 1, flashcardText(lists, deckTitle(lists)), notes};
}

CommandResult importList(const ImportRequest& request) {
    const ImportOptions& options = request.options;
    CommandResult result;
    const auto fail = [&](const std::string& why) {
        result.status = 1;
        result.err += "lexbrio: " + why + '\n';
        return result;
    };
    const std::string shownFile =
        request.file == "-" ? std::string("standard input") : shownText(request.file);

    // The deck, read.
    std::string bytes;
    std::string problem;
    if (!readDeckBytes(request, bytes, problem)) {
        return fail(shownFile + ": " + problem);
    }
    const DeckReading read = readDeck(bytes, options.deck);
    std::string().swap(bytes);
    if (!read.error.empty()) {
        return fail(shownFile + ": " + shownText(read.error));
    }
    // What the reading changed: a line for each kind, and with --verbose one for each change.
    const auto tellChanges = [&] {
        if (options.verbose) {
            for (const DeckChange& change : read.changes) {
                result.err += shownFile + ":" + std::to_string(change.line) + ": " +
                              changeText(change) + "\n";
            }
        }
        for (const DeckChangeGroup& group : groupChanges(read.changes)) {
            result.err += shownFile + ": " + changeSummary(group, kSummaryLines) + "\n";
        }
    };
    // A deck without a word to import says why its words were left out.
    if (read.unshowableScript) {
        tellChanges();
        return fail(shownFile + ": " + std::string(kUnshowableScriptMessage));
    }
    if (read.words.empty()) {
        tellChanges();
        return fail(shownFile + " holds no words");
    }

    // The lists and their names.
    std::string base = request.name.empty() ? fs::path(request.file).stem().string() : request.name;
    if (endsWithIgnoringCase(base, ".DAT")) {
        base.resize(base.size() - 4);
    }
    if (!listedBySearch(base + ".DAT")) {
        return fail(kHiddenListMessage);
    }
    const std::string leaf = fs::path(base).filename().string();
    if (!options.into.empty()) {
        base = (fs::path(options.into) / base).string();
    }
    const fs::path parent = fs::path(base).parent_path();
    const std::string directory = parent.empty() ? std::string(".") : parent.string();
    const std::string where =
        parent.empty() ? std::string("the current directory") : shownText(directory);
    // What a killed run left unfinished there is finished before anything there is counted.
    if (const PendingCommit pending =
            options.dryRun ? PendingCommit{} : finishPendingCommit(directory);
        pending.state == PendingState::stuck) {
        return fail(pending.report);
    }
    const WordRange range = options.words.value_or(WordRange{1, read.words.size()});
    if (range.first > read.words.size()) {
        return fail("--words " + std::to_string(range.first) + "-" + std::to_string(range.last) +
                    ": " + shownFile + " holds " + wordsText(read.words.size()));
    }
    const std::vector<ImportedList> lists = importedLists(read, titleFromName(leaf), range);
    std::vector<std::string> paths;
    std::vector<std::string> leaves;
    for (const ImportedList& list : lists) {
        paths.push_back(listFileName(base, list.number));
        leaves.push_back(listFileName(leaf, list.number));
    }
    const std::size_t lastWord = std::min(range.last, read.words.size());

    // Every check that can refuse, before anything is said of the texts or written.
    struct stat directoryStatus {};
    const bool directoryKnown = ::stat(directory.c_str(), &directoryStatus) == 0;
    const bool directoryMissing = !directoryKnown && errno == ENOENT;
    if (directoryMissing && options.into.empty()) {
        return fail("cannot save " + shownText(paths.front()) + ": " + std::strerror(ENOENT));
    }
    if (directoryMissing) {
        // Made only once nothing else stands in the way; its own directory must allow that.
        const fs::path above = parent.parent_path();
        const std::string aboveName = above.empty() ? std::string(".") : above.string();
        if (::faccessat(AT_FDCWD, aboveName.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
            return fail("cannot make " + where + ": " + std::strerror(errno));
        }
    } else if (directoryKnown && !S_ISDIR(directoryStatus.st_mode) && !options.into.empty()) {
        return fail("cannot make the lists in " + where + ": " + std::strerror(ENOTDIR));
    }
    const std::vector<std::string> listFiles =
        directoryMissing ? std::vector<std::string>{} : allListFileNames(directory.c_str());
    const std::size_t others = static_cast<std::size_t>(
        std::count_if(listFiles.begin(), listFiles.end(), [&](const std::string& name) {
            return std::find(leaves.begin(), leaves.end(), name) == leaves.end();
        }));
    const std::string crowded = tooManyLists(lists.size(), others, where, range.first, lastWord);
    if (!crowded.empty()) {
        return fail(crowded);
    }
    bool madeDirectory = false;
    const auto undoDirectory = [&] {
        if (madeDirectory) {
            ::rmdir(directory.c_str());
        }
    };
    if (directoryMissing && !options.dryRun) {
        if (::mkdir(directory.c_str(), 0777) != 0) {
            return fail("cannot make " + where + ": " + std::strerror(errno));
        }
        madeDirectory = true;
    }
    SaveBatch batch(options.force ? SaveMode::replaceOrdinaryFile : SaveMode::create);
    if (!directoryMissing || madeDirectory) {
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const SaveResult added = addListFile(batch, lists[i].list, paths[i]);
            if (!added.saved) {
                batch.abort();
                undoDirectory();
                return fail(refusalText(added));
            }
        }
    }

    // The plan.
    std::vector<std::string> beside;
    for (const std::string& name : leftBeside(listFiles, leaf, leaves)) {
        beside.push_back(parent.empty() ? name : (parent / name).string());
    }
    const ImportPlan plan{read,
                          shownFile,
                          lists,
                          paths,
                          range.first,
                          lastWord,
                          options.words.has_value(),
                          directoryMissing ? where : std::string(),
                          std::move(beside)};
    std::string& out = result.out;
    out += planText(plan);
    tellChanges();

    if (options.dryRun) {
        out += storedWordsText(read.words, range.first, lastWord);
        out += "Nothing was written: a dry run.\n";
        return result;
    }

    // The lists, all or none.
    if (request.beforeWriting) {
        request.beforeWriting(result);
    }
    SaveResult saved = batch.prepare();
    const bool prepared = saved.saved;
    if (prepared) {
        if (request.beforeCommit) {
            request.beforeCommit();
        }
        saved = batch.commit();
    }
    if (!saved.saved) {
        undoDirectory();
        const std::string path = shownText(saved.path);
        // What the failure left, when it is not simply nothing, the batch tells.
        if (saved.refusal == SaveRefusal::nameTaken) {
            return fail(
                path + " appeared while the lists were written: it is kept" +
                (saved.left.empty() ? ", and no list of this import is left" : "; " + saved.left));
        }
        return fail("could not save " + path + ": " + saved.reason + "; " +
                    (saved.left.empty() ? "no list was written" : saved.left));
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const WordList& list = lists[i].list;
        out += shownText(paths[i]) + ": " + wordsText(static_cast<std::size_t>(list.wordCount)) +
               ", title " + inQuotes(shownTitle(list.title)) + "\n";
    }
    return result;
}

CommandResult checkLists(const std::vector<std::string>& names) {
    CommandResult result;
    for (const std::string& name : names) {
        WordList list;
        const ReadResult read = readListFile(list, name);
        if (read.whole()) {
            result.out += shownText(name) + ": " +
                          wordsText(static_cast<std::size_t>(list.wordCount)) + ", title " +
                          inQuotes(shownTitle(list.title)) + "\n";
        } else {
            result.out += shownText(name) + ": " + read.reason + '\n';
            result.status = 1;
        }
    }
    result.err += pendingSaveNotes(names);
    if (!result.err.empty()) {
        result.status = 1;
    }
    return result;
}

}  // namespace lexbrio
