/*
 * Exercises the saving and reading of word-list files against the real file system. The writing
 * tests build a WordList, save it inside a ScratchDirectory and compare the bytes, file names and
 * permissions left there, whether the save succeeds, is refused or is killed midway. The reading
 * tests load a file or a string of bytes into a list that already holds old text, so that they can
 * tell a field the read set from one it left alone, and a refused read from a partial one. Work
 * that needs another user, a memory limit or a sudden death runs in a forked child, which reports
 * through its exit status or is killed by the parent.
 */
#include "wordlist/list_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/assertions.h"
#include "support/files.h"
#include "support/headless.h"
#include "support/memory.h"
#include "support/test_seed.h"
#include "support/word_lists.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

// A title line, line 2 as given, and `count` further words' lines after it, in LF lines.
std::string fileWithLine2(const std::string& line2, int lineCount) {
    std::string bytes = "Title\n" + line2 + "\n";
    for (int i = 1; i < lineCount; ++i) {
        // The numbers make each filler line distinct, so a test can tell from "line1" or "line2"
        // at which line the reader took the first foreign text.
        bytes += "line" + std::to_string(i) + "\n";
    }
    return bytes;
}

// What the read leaves in the list, checked against the list that was written.
void expectReadsAs(const WordList& read, const WordList& written) {
    EXPECT_STREQ(read.title, written.title);
    // An ASSERT returns from this helper only, not from the test that called it. It has to come
    // before the loop, which would otherwise compare entries that one of the two lists does not
    // count.
    ASSERT_EQ(read.wordCount, written.wordCount);
    for (int i = 0; i < written.wordCount; ++i) {
        EXPECT_STREQ(read.entries[i].english, written.entries[i].english) << "word " << i;
        EXPECT_STREQ(read.entries[i].foreign, written.entries[i].foreign) << "word " << i;
        EXPECT_STREQ(read.entries[i].plural, written.entries[i].plural) << "word " << i;
    }
}

// A whole list of one word of `size` bytes: the plural line runs on far beyond the 26 characters
// kept of it.
std::string listOfSize(long long size) {
    // The opening lines take 21 bytes and the closing CR LF takes 2, so the plural is size - 23
    // bytes long: 1048553 for a file of 1048576. A size below 23 would wrap round in the unsigned
    // subtraction and ask for an enormous string.
    const std::string start = "Padded\r\n1dog\r\nchien\r\n";
    return start + std::string(static_cast<std::size_t>(size) - start.size() - 2, 'p') + "\r\n";
}

// A file of `size` bytes that takes no room on disk: all of it one hole.
void writeSparseFile(const std::string& name, long long size) {
    // The temporary stream creates the file and closes it at the semicolon. It has to exist by
    // then, because resize_file changes the length of a file but does not create one.
    std::ofstream{name};
    std::filesystem::resize_file(name, static_cast<std::uintmax_t>(size));
}

// The LL suffix makes the whole product 64 bits wide. 2147483648 is one more than a 32-bit int can
// hold, so plain int factors would overflow.
constexpr long long kTwoGib = 2LL * 1024 * 1024 * 1024;

}  // namespace

TEST(WriteListFile, WritesTheAnimalsExampleByteForByte) {
    // The scratch directory is also the current directory while the object lives: the save below
    // is given a bare name, and dir.read finds the file under dir.path(). The other tests depend
    // on this for their relative paths.
    ScratchDirectory dir;
    const SaveResult result = writeListFile(makeList("Animals", kAnimalWords), "ANIMALS.DAT");
    EXPECT_TRUE(result.saved) << result.reason;
    const std::string bytes = dir.read("ANIMALS.DAT");
    EXPECT_EQ(bytes.size(), 47u);
    EXPECT_EQ(bytes, kAnimalsFile);
    // Comparing with the fixture as well as with kAnimalsFile ties the two together: the reading
    // tests use one or the other as the Animals example, and they must not drift apart.
    EXPECT_EQ(bytes, fileBytes(listFixture("ANIMALS.DAT")));
    // Only the list file is left behind: no temporary.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"ANIMALS.DAT"});
}

// A list whose every character is in code page 437 is written in it, as the classic program
// reads it; one character beyond it and the whole list is written in UTF-8, title and all.
TEST(WriteListFile, WritesCodePage437ListsInItAndAnyOtherWholeInUtf8) {
    // In the first case é becomes the single byte 82, α becomes E0 and ß becomes E1, while the
    // control codes 01 and 7F pass through as they are. In the second, ż has no place in the code
    // page, so even Ç, which has one, is written as two UTF-8 bytes. The count stands directly
    // before the first English text, and an empty plural still gets its own CR LF.
    const struct {
        const char* what;
        WordList list;
        std::string bytes;
    } cases[] = {
        {"code page 437 characters and a control code",
         makeList("Caf\u00E9", {{"caf\u00E9", "\u03B1\u00DF", "a\x01\x7F"}}),
         "Caf\x82\r\n1caf\x82\r\n\xE0\xE1\r\na\x01\x7F\r\n"},
        {"a letter beyond it in a plural",
         makeList("Caf\u00E9", {{"turtle", "\u00C7a", "\u017C\u00F3\u0142w\x01"}}),
         "Caf\u00E9\r\n1turtle\r\n\u00C7a\r\n\u017C\u00F3\u0142w\x01\r\n"},
        {"a title beyond it", makeList("\u65E5\u672C", {{"Japan", "Nippon", ""}}),
         "\u65E5\u672C\r\n1Japan\r\nNippon\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(listFileBytes(c.list), c.bytes);
    }
}

TEST(WriteListFile, ReplacesAnExistingFile) {
    ScratchDirectory dir;
    // The old file is 229 bytes long and the new one 47. A save that wrote over the old bytes
    // without cutting the file short would leave a tail of x behind, and the comparison of
    // contents would show it.
    dir.write("ANIMALS.DAT", "Old list\r\n1cat\r\nchat\r\nchats\r\n" + std::string(200, 'x'));
    // A file the user keeps private stays private when it is replaced.
    namespace fs = std::filesystem;
    fs::permissions(dir.path() / "ANIMALS.DAT", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(writeListFile(makeList("Animals", kAnimalWords), "ANIMALS.DAT").saved);
    EXPECT_EQ(dir.read("ANIMALS.DAT"), kAnimalsFile);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"ANIMALS.DAT"});
    // A replacement is a new file under the old name, so its mode is whatever the save gives it.
    // Owner read and write must be carried over from the old file, not left to the process's
    // umask.
    EXPECT_EQ(fs::status(dir.path() / "ANIMALS.DAT").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(WriteListFile, WritesIntoTheDirectoryOfThePath) {
    ScratchDirectory dir;
    std::filesystem::create_directory("lists");
    ASSERT_TRUE(writeListFile(makeList("Animals", kAnimalWords), "lists/ANIMALS.DAT").saved);
    EXPECT_EQ(dir.read("lists/ANIMALS.DAT"), kAnimalsFile);
    // The listing is of lists, not of the scratch directory, because a temporary file is made
    // beside its target. One left behind by this save would turn up here.
    EXPECT_EQ(namesIn(dir.path() / "lists"), std::vector<std::string>{"ANIMALS.DAT"});
}

TEST(WriteListFile, ReportsTheSystemsReasonAndLeavesNoFileBehind) {
    ScratchDirectory dir;
    // A directory under the target's name lets the save open and write its temporary file, then
    // fails the last step, since a file cannot be renamed over a directory.
    std::filesystem::create_directory("TAKEN.DAT");
    const WordList list = makeList("Animals", kAnimalWords);

    const SaveResult missing = writeListFile(list, "nowhere/ANIMALS.DAT");
    EXPECT_FALSE(missing.saved);
    // The expected reason is the system's own text for the error number, so the test does not
    // depend on how a C library words it.
    EXPECT_EQ(missing.reason, std::strerror(ENOENT));

    // Everything is written before the rename fails: the temporary must go again.
    const SaveResult overDirectory = writeListFile(list, "TAKEN.DAT");
    EXPECT_FALSE(overDirectory.saved);
    EXPECT_EQ(overDirectory.reason, std::strerror(EISDIR));

    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"TAKEN.DAT"});
    // The listing above does not look inside TAKEN.DAT, so this shows that the save did not put
    // its temporary file in there either.
    EXPECT_TRUE(std::filesystem::is_empty("TAKEN.DAT"));
}

TEST(WriteListFile, FailedWriteLeavesTheExistingFileAsItWas) {
    ScratchDirectory dir;
    const std::string old = "Old list\r\n1cat\r\nchat\r\nchats\r\n";
    dir.write("ANIMALS.DAT", old);
    // Declared outside the block so that the result outlives the limit. The checks below then run
    // with file sizes unrestricted again.
    SaveResult result;
    {
        // Ten bytes are fewer than the 47 of the list, so the write fails partway with EFBIG. By
        // then the temporary file exists, and the save has to remove it and leave the old list
        // alone.
        const FileSizeLimit limit(10);
        result = writeListFile(makeList("Animals", kAnimalWords), "ANIMALS.DAT");
    }
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.reason, std::strerror(EFBIG));
    EXPECT_EQ(dir.read("ANIMALS.DAT"), old);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"ANIMALS.DAT"});
}

// Every name under the scratch directory, and for a symbolic link what it points to.
std::map<std::string, std::string> entriesUnder(const std::filesystem::path& directory) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        // Keys are relative to the directory, such as "lists/REAL.DAT", so two snapshots can be
        // compared without the scratch directory's own name in them.
        const std::string name = entry.path().lexically_relative(directory).string();
        // is_symlink looks at the entry itself and does not follow it, so dangling and looping
        // links are listed too. The stored text of the link is kept unresolved: replacing a link
        // by a file, or rewriting a relative link as an absolute one, changes the map. Files and
        // directories get an empty string.
        entries[name] = entry.is_symlink() ? "-> " + std::filesystem::read_symlink(entry).string()
                                           : std::string();
    }
    return entries;
}

// A save under a link's name writes the file at the end of the link, which stays a link: the
// temporary file beside that file is renamed over it.
TEST(WriteListFile, WritesTheFileALinkPointsToAndLeavesTheLink) {
    namespace fs = std::filesystem;
    const std::string old = "Old list\r\n1cat\r\nchat\r\nchats\r\n";
    // One arrangement of links and the outcome of saving through it. An empty reason means that
    // the save succeeds, and target then names the file that holds the new list. Where a reason is
    // given, target is empty and nothing may have changed.
    struct Case {
        const char* name;
        // Runs after the case's ScratchDirectory has been made, so relative names in it land
        // there. The lambdas that capture by reference use old, which must therefore be declared
        // before the cases.
        std::function<void(const ScratchDirectory&)> makeFiles;
        std::string saveAs;
        std::string target;  // the file that holds the new list; none when not saved
        std::string reason;  // why not saved
    };
    const std::vector<Case> cases = {
        {"a link to a list file",
         [&](const ScratchDirectory& dir) {
             dir.write("REAL.DAT", old);
             fs::create_symlink("REAL.DAT", "LIST.DAT");
         },
         "LIST.DAT", "REAL.DAT", ""},
        {"a dangling link",
         [](const ScratchDirectory&) { fs::create_symlink("NEW.DAT", "LIST.DAT"); }, "LIST.DAT",
         "NEW.DAT", ""},
        {"an absolute link",
         [&](const ScratchDirectory& dir) {
             dir.write("REAL.DAT", old);
             fs::create_symlink(dir.path() / "REAL.DAT", "LIST.DAT");
         },
         "LIST.DAT", "REAL.DAT", ""},
        {"a link into a directory",
         [&](const ScratchDirectory& dir) {
             fs::create_directory("lists");
             dir.write("lists/REAL.DAT", old);
             fs::create_symlink("lists/REAL.DAT", "LIST.DAT");
         },
         "LIST.DAT", "lists/REAL.DAT", ""},
        {"a link in a directory, relative to that directory",
         [&](const ScratchDirectory& dir) {
             fs::create_directory("lists");
             dir.write("lists/REAL.DAT", old);
             // A decoy with the same name as the link's target. The link's text is relative to
             // lists, where the link stands. A save that resolved it from the current directory
             // would overwrite this file instead, and the last check in the loop would find it
             // changed.
             dir.write("REAL.DAT", old);
             fs::create_symlink("REAL.DAT", "lists/LIST.DAT");
         },
         "lists/LIST.DAT", "lists/REAL.DAT", ""},
        {"a link to a link",
         [&](const ScratchDirectory& dir) {
             dir.write("REAL.DAT", old);
             fs::create_symlink("REAL.DAT", "MIDDLE.DAT");
             fs::create_symlink("MIDDLE.DAT", "LIST.DAT");
         },
         "LIST.DAT", "REAL.DAT", ""},
        {"a link to a read-only list file",
         [&](const ScratchDirectory& dir) {
             dir.write("REAL.DAT", old);
             // The mode is set on the target, not on the link, so the refusal shows that the
             // permissions examined are those of the file at the end of the link.
             fs::permissions("REAL.DAT", fs::perms::owner_read);
             fs::create_symlink("REAL.DAT", "LIST.DAT");
         },
         "LIST.DAT", "", "it is read-only"},
        {"links in a loop",
         [](const ScratchDirectory&) {
             fs::create_symlink("OTHER.DAT", "LIST.DAT");
             fs::create_symlink("LIST.DAT", "OTHER.DAT");
         },
         "LIST.DAT", "", std::strerror(ELOOP)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        c.makeFiles(dir);
        // Taken before the save, so that the links as makeFiles left them are the standard for the
        // comparison afterwards.
        std::map<std::string, std::string> expected = entriesUnder(dir.path());
        if (!c.target.empty()) {
            // emplace does nothing when the name is already there, so only the dangling link's
            // case gains an entry, NEW.DAT.
            expected.emplace(c.target, "");  // a dangling link's target is new
        }

        const SaveResult result = writeListFile(makeList("Animals", kAnimalWords), c.saveAs);

        EXPECT_EQ(result.saved, c.reason.empty());
        EXPECT_EQ(result.reason, c.reason);
        if (!c.target.empty()) {
            EXPECT_EQ(dir.read(c.target), kAnimalsFile);
        }
        // The links as they were, the other files unchanged and no temporary file anywhere.
        EXPECT_EQ(entriesUnder(dir.path()), expected);
        // Applies to the two cases in which REAL.DAT must survive: the decoy beside lists, and the
        // read-only target. In the others it is either the file just written or not there at all.
        if (fs::exists("REAL.DAT") && c.target != "REAL.DAT") {
            EXPECT_EQ(dir.read("REAL.DAT"), old);
        }
    }
}

// The mode bits are the owner's word that a list file stays as it is, even to root, who could
// write it anyway, and even though the directory would let a save replace it.
TEST(WriteListFile, LeavesAFileWithoutWritePermissionAsItIs) {
    // Root can open a file whatever its mode, so the content of the 0000 and 0200 files can still
    // be read back, and a refusal can only come from the save looking at the bits. For an ordinary
    // user the expectations would differ: the owner of a 0446 file has no write permission.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the bits as root takes them; ReadOnlyForAnotherUser has a user's";
    }
    struct Case {
        const char* name;
        mode_t mode;
        bool saved;
    };
    // For root a write bit in any class makes the file writable. 0446 has just the others' bit,
    // 0002, and is saved; 0555 has execute bits but no write bit and is refused.
    const std::vector<Case> cases = {
        {"r--r--r--", 0444, false},
        {"r--------", 0400, false},
        {"r-xr-xr-x", 0555, false},
        {"---------", 0000, false},
        {"-w------- is writable", 0200, true},
        {"r--r--rw- is writable to root", 0446, true},
    };
    const std::string old = "Old list\r\n1cat\r\nchat\r\nchats\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        dir.write("LIST.DAT", old);
        // chmod sets the exact mode, whereas one given at creation would be reduced by the umask,
        // and 0446 might lose its only write bit.
        ASSERT_EQ(::chmod("LIST.DAT", c.mode), 0);
        const SaveResult result = writeListFile(makeList("Animals", kAnimalWords), "LIST.DAT");
        EXPECT_EQ(result.saved, c.saved);
        EXPECT_EQ(result.reason, c.saved ? "" : "it is read-only");
        EXPECT_EQ(dir.read("LIST.DAT"), c.saved ? std::string(kAnimalsFile) : old);
        struct stat status {};
        ASSERT_EQ(::stat("LIST.DAT", &status), 0);
        // The mask drops the file-type bits of st_mode and keeps the permissions with the set-id
        // and sticky bits. The mode must match after a save too: the file that replaces a 0200 one
        // is 0200 again.
        EXPECT_EQ(status.st_mode & 07777, c.mode);
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"LIST.DAT"});
    }
}

// The bits that count for a user who is not root: the owner's, the group's or the others'.
// Each case saves as the user "nobody" in a directory anyone may write to.
TEST(WriteListFile, ReadOnlyForAnotherUser) {
    // A null result means there is no such user. The record belongs to the C library and is not
    // freed here; it is looked up once and read in every case, in the child as well.
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "needs root and a user \"nobody\" to save as another user";
    }
    struct Case {
        const char* name;
        bool ownedByNobody;
        mode_t mode;
        bool saved;
    };
    // The system consults one class of bits only, the first that applies. In 0466 the owner has
    // just read permission, so nobody is refused its own file although group and others may write.
    // For root's files the others' bits decide: 0644 is refused, 0646 is saved.
    const std::vector<Case> cases = {
        {"its own file of r--r--r--", true, 0444, false},
        {"its own file of rw-r--r--", true, 0644, true},
        {"its own file of r--rw-rw-", true, 0466, false},
        {"root's file of rw-r--r--", false, 0644, false},
        {"root's file of rw-r--rw-", false, 0646, true},
    };
    const std::string old = "Old list\r\n1cat\r\nchat\r\nchats\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        // The saver has to create a temporary file here and rename it over the target. Mode 0777
        // allows that and leaves out the sticky bit, which would stop nobody from replacing a file
        // owned by root. The outcome then depends on the file's own mode.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
        dir.write("LIST.DAT", old);
        ASSERT_EQ(::chmod("LIST.DAT", c.mode), 0);
        if (c.ownedByNobody) {
            ASSERT_EQ(::chown("LIST.DAT", nobody->pw_uid, nobody->pw_gid), 0);
        }
        // A process that has given up root cannot take it back, so the switch is made in a child.
        // The parent stays root to read the results and set up the next case.
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        // The child leaves through _exit on each path. An ordinary return would run the
        // destructors and the rest of the test program a second time, with the parent still using
        // the same scratch directory.
        if (saver == 0) {
            // The user id has to be changed last, because without root the process may no longer
            // change its groups. Clearing the supplementary groups keeps root's memberships from
            // granting access. Each step is checked, since a save still running as root would give
            // the wrong answer.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                ::setuid(nobody->pw_uid) != 0) {
                ::_exit(3);
            }
            const SaveResult result = writeListFile(makeList("Animals", kAnimalWords), "LIST.DAT");
            ::_exit(result.saved ? 0 : result.reason == "it is read-only" ? 1 : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        // A child ended by a signal has no exit status, so this must hold before the status is
        // taken apart.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.saved ? 0 : 1)
            << "0 saved, 1 read-only, 2 other, 3 no switch";
        EXPECT_EQ(dir.read("LIST.DAT"), c.saved ? std::string(kAnimalsFile) : old);
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"LIST.DAT"});
    }
}

// A save killed while its temporary file has a name leaves it: the next save in the directory
// removes those whose process is gone, and only those.
TEST(WriteListFile, RemovesTheTemporaryFilesOfSavesThatWereKilled) {
    ScratchDirectory dir;
    // The id of a process that has already ended, standing for a save that was killed. A result of
    // 0 or less would give names that do not fit the pattern, hence the check.
    const pid_t gone = endedProcessId();
    ASSERT_GT(gone, 0);
    const std::string dead = std::to_string(gone);
    // The parent process is sure to be another process than the one saving here, and an id in use,
    // so a file named after it must be left alone.
    const std::string living = std::to_string(::getppid());
    const std::vector<std::string> kept = {
        ".lexbrio-save-" + living + "-1.tmp",  // a save that may still be going on
        ".lexbrio-save-" + dead + "-x.tmp",    // not a name a save gives
        ".lexbrio-save-" + dead + "-1.tmp.DAT",
        "notes-" + dead + ".tmp",
    };
    for (const std::string& name : kept) {
        dir.write(name, "kept");
    }
    // Two stale files, one with a number of two digits, so a cleanup that stops at the first match
    // or takes a single digit leaves one behind.
    dir.write(".lexbrio-save-" + dead + "-1.tmp", "stale");
    dir.write(".lexbrio-save-" + dead + "-27.tmp", "stale");
    std::filesystem::create_directory("lists");
    // This name fits the pattern and its process is gone, yet it must stay, because a save clears
    // only the directory it writes to.
    dir.write("lists/.lexbrio-save-" + dead + "-2.tmp", "in another directory");

    ASSERT_TRUE(writeListFile(makeList("Animals", kAnimalWords), "LIST.DAT").saved);

    std::vector<std::string> expected = kept;
    expected.push_back("LIST.DAT");
    expected.push_back("lists");
    std::vector<std::string> names = namesIn(dir.path());
    // A directory is listed in no particular order, so both sides are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(namesIn(dir.path() / "lists").size(), 1u);
}

// Saves killed at random moments: the list file is always the old or the new one, whole, and
// whatever a kill left behind is gone after the next save.
TEST(WriteListFile, AKilledSaveLeavesTheOldOrTheNewFileAndNoTemporaryAfterTheNextSave) {
    ScratchDirectory dir;
    // Lists of 50 and 3 words differ widely in length and content, so a file cut short or put
    // together from both matches neither expected string.
    const WordList first = numberedList(50, "First");
    const WordList second = numberedList(3, "Second");
    const std::string firstBytes = listFileBytes(first);
    const std::string secondBytes = listFileBytes(second);
    ASSERT_TRUE(writeListFile(first, "LIST.DAT").saved);
    const unsigned seed = lexbrio::testing::testSeed();
    // The trace prints the seed with a failure, which allows the same series of pauses to be drawn
    // again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // The range lets a kill fall before the child's first save, within a save or between two later
    // ones. Which of these happens varies from round to round, hence the forty rounds.
    std::uniform_int_distribution<int> pause(0, 3000);  // microseconds
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            // The loop has no end; the child leaves it only by being killed. It starts with the
            // second list because the file holds the first at that point, so its very first save
            // already changes the content.
            for (long i = 0;; ++i) {
                writeListFile(i % 2 == 0 ? second : first, "LIST.DAT");
            }
        }
        ::usleep(static_cast<useconds_t>(pause(random)));
        ::kill(saver, SIGKILL);
        // Waiting does two jobs. Once it returns the child can no longer change the file, so the
        // read below is steady. It also releases the process id, which a killed child keeps until
        // it is waited for and by which the next save tells that a temporary file is abandoned.
        ASSERT_EQ(::waitpid(saver, nullptr, 0), saver);

        const std::string bytes = dir.read("LIST.DAT");
        EXPECT_TRUE(bytes == firstBytes || bytes == secondBytes) << bytes.size() << " bytes";
        // This save has to clear whatever the kill left, and it puts the first list back for the
        // next round.
        ASSERT_TRUE(writeListFile(first, "LIST.DAT").saved);
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"LIST.DAT"});
    }
}

// Typed glyphs can put these bytes into a word (the arrow of byte 26, for one); the reader
// would split the line at a LF, drop a CR and stop at a byte 26, so saving must not claim them.
TEST(WriteListFile, RefusesAListThatWouldNotReadBackAsWritten) {
    struct Case {
        const char* name;
        std::string title;
        std::vector<Word> words;
    };
    // The cases put the offending byte into an English text, a foreign text, a plural and the
    // title in turn, so a check that skips one kind of field is caught. "a\x1a" and "b" are
    // separate literals because a hexadecimal escape takes in every hex digit that follows and
    // would swallow the b.
    const std::vector<Case> cases = {
        {"byte 26 in the first English text",
         "Arrows",
         {{"a\x1a"
           "b",
           "c", "d"},
          {"e", "f", ""}}},
        {"a LF in a foreign text", "Lines", {{"a", "b", "c"}, {"e", "f\ng", ""}}},
        {"a CR in the last plural", "Returns", {{"a", "b", "c"}, {"e", "f", "g\r"}}},
        {"byte 26 in the title", "Ti\x1atle", kAnimalWords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        const std::string old = "Old list\r\n1cat\r\nchat\r\nchats\r\n";
        // With a list already in place, the checks below also show that the refusal comes before
        // anything on disk is touched.
        dir.write("LIST.DAT", old);
        const SaveResult result = writeListFile(makeList(c.title, c.words), "LIST.DAT");
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.reason, "the list holds a character that a list file cannot hold");
        EXPECT_EQ(dir.read("LIST.DAT"), old);
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"LIST.DAT"});
    }
}

// Lists saved together, as import saves its parts: each checked as writeListFile checks it
// before anything is written.
TEST(AddListFile, SavesListsTogetherAndRefusesOneThatWouldNotReadBack) {
    ScratchDirectory dir;
    SaveBatch batch(SaveMode::create);
    // Here saved means accepted into the batch. Nothing is on disk under the list's name until
    // commit.
    ASSERT_TRUE(addListFile(batch, makeList("Animals", kAnimalWords), "A.DAT").saved);
    const SaveResult refused =
        addListFile(batch, makeList("Arrows", {{"a\x1a", "b", ""}}), "B.DAT");
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.refusal, SaveRefusal::content);
    EXPECT_EQ(refused.reason, "the list holds a character that a list file cannot hold");
    EXPECT_EQ(refused.path, "B.DAT");
    // A refused list does not spoil the batch: it can still take another one, and the commit below
    // writes A.DAT and C.DAT without B.DAT.
    ASSERT_TRUE(addListFile(batch, numberedList(3, "Third"), "C.DAT").saved);
    // The directory is still empty after two accepted lists, so an import that gives up before
    // commit leaves nothing under a list's name.
    EXPECT_TRUE(namesIn(dir.path()).empty());

    ASSERT_TRUE(batch.commit().saved);

    std::vector<std::string> names = namesIn(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.DAT", "C.DAT"}));
    EXPECT_EQ(dir.read("A.DAT"), kAnimalsFile);
    WordList read = filledWordList();
    ASSERT_TRUE(readListFile(read, "C.DAT").whole());
    expectReadsAs(read, numberedList(3, "Third"));
}

struct RoundTripCase {
    const char* name;
    std::string title;
    std::vector<Word> words;
};

// Saves each list and reads it back into one that holds other text. The cases gather what could be
// lost on the way: white space and digits that might be taken for part of the count, texts and
// titles of full width, control codes, and characters outside code page 437.
TEST(ListFile, ReadsBackWhatWasWritten) {
    const std::string title79(79, 'T');
    const std::string title80 = std::string(79, 'T') + "!";
    const std::string full(26, 'z');
    // A first text that begins with digits runs into the count before it. "2024" in a list of one
    // word is written as 12024, and the reader gets back to 1 because the file has three lines
    // after its title. Some texts are split into two literals so that a hexadecimal escape does
    // not take in the letter after it.
    const std::vector<RoundTripCase> cases = {
        {"the Animals example with an empty plural", "Animals", kAnimalWords},
        {"empty plural in the middle", "Mixed", {{"a", "b", ""}, {"c", "d", "e"}}},
        {"leading space in the first English text", "Spaces", {{" dog", "chien", "chiens"}}},
        {"leading tab in the first English text", "Tabs", {{"\tdog", "chien", "chiens"}}},
        {"79-character title", title79, kAnimalWords},
        {"80-character title", title80, kAnimalWords},
        {"80-character title ending in a digit", std::string(79, 'T') + "7", kAnimalWords},
        {"first English text 4x4", "Grid", {{"4x4", "quatre", ""}, {"b", "c", ""}, {"d", "e", ""}}},
        {"first English text of digits", "Digits", {{"2024", "an", "ans"}}},
        {"first English text of digits after a count of 12", "Dozen",
         [] {
             auto words = numberedWords(12);
             words[0].english = "0815";
             return words;
         }()},
        {"26-character texts", full, {{full, full, full}, {full, full, full}}},
        {"other control bytes in texts",
         "Controls",
         {{"a\x07"
           "b",
           "\x16", "\x1b\x7f"}}},
        {"code page 437 bytes above 127",
         "\x82t\x82",
         {{"caf\x82", "\x94l", "\x81\xe1\xfe\xff"}, {"\x80\xa5", "\xb0\xdb", ""}}},
        {"50 words", "Fifty", numberedWords(kMaxWords)},
        {"Polish, Greek and Cyrillic, in UTF-8",
         "\u017C\u00F3\u0142w",
         {{"turtle", "\u017C\u00F3\u0142w", "\u017C\u00F3\u0142wie"},
          {"house", "\u03C3\u03C0\u03AF\u03C4\u03B9", ""},
          {"home", "\u0434\u043E\u043C", "\u0434\u043E\u043C\u0430"}}},
        {"wide characters filling 26 cells and an 80-cell title",
         [] {
             std::string title;
             // Forty characters of two cells each fill the 80 cells of a title but take 120 bytes
             // in UTF-8, so a limit counted in bytes would cut it.
             for (int i = 0; i < 40; ++i) {
                 title += "\u65E5";
             }
             return title;
         }(),
         {{"Japan",
           "\u65E5\u672C\u65E5\u672C\u65E5\u672C\u65E5\u672C\u65E5\u672C\u65E5\u672C\u65E5",
           "a\u3042\u3042\u3042\u3042\u3042\u3042\u3042\u3042\u3042\u3042\u3042\u3042z"}}},
        {"a character beyond code page 437 among its glyphs and control codes",
         "\x01\u20AC",
         {{"\x7F\u2302", "\u00A0a\u00A0", "\u0142\x1B"}}},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        const WordList written = makeList(c.title, c.words);
        ASSERT_TRUE(writeListFile(written, "LIST.DAT").saved);
        // Starts with old text in its fields, so one that the read failed to set would differ from
        // what was written. An empty plural is the easiest to miss, as a freshly cleared list
        // would hide it.
        WordList read = filledWordList();
        const ReadResult result = readListFile(read, "LIST.DAT");
        EXPECT_TRUE(result.whole()) << result.reason;
        expectReadsAs(read, written);
        // This field is no part of the file. A read that reset the whole struct rather than the
        // title, count and entries would fail here.
        EXPECT_EQ(read.loadNesting, 3);
    }
}

TEST(ReadListFile, ReadsTheFixtures) {
    struct Case {
        const char* file;
        int count;
        std::string title;
        // The leading words only. The ten-word and 26-word fixtures are checked by their count and
        // first texts, so the loop below runs over this vector and not over the list.
        std::vector<Word> firstWords;
    };
    const std::vector<Word> animals = kAnimalWords;
    const std::vector<Case> cases = {
        {"ANIMALS.DAT", 2, "Animals", animals},
        {"LFONLY.DAT", 2, "Animals", animals},
        // Byte 26 ends the data inside "mouton"; the missing plural line reads as empty.
        {"EOFBYTE.DAT", 2, "Animals", {animals[0], {"sheep", "mou", ""}}},
        // The count on a line of its own, as lists written by hand often have it.
        {"COUNTLINE.DAT", 2, "Animals", animals},
        {"COUNTOCT.DAT", 10, "Octal", {{"word0", "mot0", "mots0"}, {"word1", "mot1", "mots1"}}},
        {"COUNTHEX.DAT", 26, "Hexadecimal", {{"word0", "mot0", "mots0"}}},
        {"TITLE80.DAT", 2,
         "Eighty characters of title: xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx!",
         animals},
        {"FOURX4.DAT",
         3,
         "Grid",
         {{"4x4", "quatre", ""}, {"five", "cinq", ""}, {"six", "six", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WordList list = filledWordList();
        const ReadResult result = readListFile(list, listFixture(c.file).string());
        ASSERT_TRUE(result.whole()) << result.reason;
        EXPECT_EQ(list.wordCount, c.count);
        EXPECT_STREQ(list.title, c.title.c_str());
        for (std::size_t i = 0; i < c.firstWords.size(); ++i) {
            EXPECT_STREQ(list.entries[i].english, c.firstWords[i].english.c_str()) << i;
            EXPECT_STREQ(list.entries[i].foreign, c.firstWords[i].foreign.c_str()) << i;
            EXPECT_STREQ(list.entries[i].plural, c.firstWords[i].plural.c_str()) << i;
        }
        EXPECT_EQ(list.loadNesting, 3);
    }
}

TEST(ReadListFile, SlotsBehindTheCountKeepWhatTheyHeld) {
    WordList list = filledWordList();
    // More than the fixture's two words, so entries 2 to 8 were in use before the read. Afterwards
    // wordCount alone tells which entries belong to the list: those behind it still hold their old
    // text and must not be taken for words.
    list.wordCount = 9;
    ASSERT_TRUE(readListFile(list, listFixture("ANIMALS.DAT").string()).whole());
    EXPECT_EQ(list.wordCount, 2);
    EXPECT_STREQ(list.entries[2].english, "old english 2");
    EXPECT_STREQ(list.entries[8].plural, "old plural 8");
}

TEST(ReadListFile, AnythingButAWholeListLeavesTheWordListUnchanged) {
    ScratchDirectory dir;
    std::filesystem::create_directory("FOLDER.DAT");
    struct Case {
        const char* name;
        std::string path;  // a fixture, or a file of `bytes` in the scratch directory
        std::string bytes;
        ReadOutcome outcome;
        std::string reason;
    };
    const std::string noCount = "it has no word count after its title";
    // The count is passed as text because the message quotes it as the file has it: 0x63a is
    // reported in that form, not as a decimal number.
    const auto holds = [](const std::string& count) {
        return "it says it holds " + count + " words; a list holds 1 to 50";
    };
    // "0xg" counts as 0, since no hexadecimal digit follows the x, and fails the range rather than
    // the search for a count. In "- 1dog" the space parts the sign from the digit, so there is no
    // count at all. "2a" is followed by b, c and d: the first word is complete and the second has
    // its English text but no foreign one, so the file ends in word 2 of 2. A plural line may be
    // absent at the end, a foreign one may not.
    const std::vector<Case> cases = {
        {"no such file", "MISSING.DAT", "", ReadOutcome::cannotOpen, std::strerror(ENOENT)},
        {"a directory", "FOLDER.DAT", "", ReadOutcome::cannotOpen, std::strerror(EISDIR)},
        {"empty file", "EMPTY.DAT", "", ReadOutcome::noCount, noCount},
        {"title only", "TITLE.DAT", "Animals\r\n", ReadOutcome::noCount, noCount},
        {"letters where the count stands", "LETTERS.DAT", "Animals\r\ndog\r\nchien\r\nchiens\r\n",
         ReadOutcome::noCount, noCount},
        {"sign without digits", "SIGN.DAT", "Animals\r\n- 1dog\r\nchien\r\nchiens\r\n",
         ReadOutcome::noCount, noCount},
        {"count 0", listFixture("COUNT0.DAT"), "", ReadOutcome::countOutOfRange, holds("0")},
        {"count 51", listFixture("COUNT51.DAT"), "", ReadOutcome::countOutOfRange, holds("51")},
        {"count -3", listFixture("COUNTNEG.DAT"), "", ReadOutcome::countOutOfRange, holds("-3")},
        {"0x without a digit is 0", "HEXLESS.DAT", "T\r\n0xg\r\na\r\nb\r\n",
         ReadOutcome::countOutOfRange, holds("0")},
        {"a hexadecimal count as written", "HEX99.DAT", "T\r\n0x63a\r\nb\r\nc\r\n",
         ReadOutcome::countOutOfRange, holds("0x63a")},
        {"a huge count, quoted in part", "HUGE.DAT", "T\r\n99999999999999999999999\r\na\r\nb\r\n",
         ReadOutcome::countOutOfRange, holds("99999999999999999999...")},
        {"truncated after the first word", listFixture("TRUNCATED.DAT"), "", ReadOutcome::endsEarly,
         "it ends in word 2 of 2"},
        {"last foreign text missing", "NOFOREIGN.DAT", "T\r\n2a\r\nb\r\nc\r\nd\r\n",
         ReadOutcome::endsEarly, "it ends in word 2 of 2"},
        {"byte 26 before the last foreign text", "CUT.DAT",
         "Animals\r\n2dog\r\nchien\r\nchiens\r\nsheep\r\n\x1amouton\r\n\r\n",
         ReadOutcome::endsEarly, "it ends in word 2 of 2"},
        {"the first word's foreign text missing", "ONEWORD.DAT", "T\r\n3a\r\n",
         ReadOutcome::endsEarly, "it ends in word 1 of 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EMPTY.DAT is named because it must exist although it has no bytes. The other cases
        // without bytes are fixtures, the directory or the file that is not there, and writing
        // those would undo the case.
        if (!c.bytes.empty() || c.path == "EMPTY.DAT") {
            dir.write(c.path, c.bytes);
        }
        // An untouched copy to compare with. A reader that filled the title or the first word
        // before noticing the fault would leave the two different.
        const WordList before = filledWordList();
        WordList list = before;
        const ReadResult result = readListFile(list, c.path);
        EXPECT_FALSE(result.whole());
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_TRUE(sameWordList(list, before));
    }
}

// The directory search only lists the name: by the time it is read it may be anything. Only an
// ordinary file of a list's size is read, and nothing makes the reader wait.
TEST(ReadListFile, RefusesWhatCannotBeAListWithoutWaitingOnIt) {
    ScratchDirectory dir;
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody is
    // meant to here. The object can say afterwards whether the reader had to wait.
    const UnwaitedFifo fifo(dir.path() / "FIFO.DAT");
    // Reading /dev/zero never comes to an end. Going through a link shows that the kind of file is
    // judged by what the link leads to.
    std::filesystem::create_symlink("/dev/zero", "ZERO.DAT");
    // Apart from its size this is a complete list of one word, so the one byte over the limit is
    // the only ground for refusing it.
    dir.write("OVER.DAT", listOfSize(kMaxListFileBytes + 1));
    writeSparseFile("HUGE.DAT", kTwoGib);
    struct Case {
        const char* name;
        std::string path;
        ReadOutcome outcome;
        std::string reason;
    };
    const std::string notOrdinary = "it is not an ordinary file";
    const std::vector<Case> cases = {
        {"a FIFO", "FIFO.DAT", ReadOutcome::notOrdinaryFile, notOrdinary},
        {"/dev/zero through a link", "ZERO.DAT", ReadOutcome::notOrdinaryFile, notOrdinary},
        {"a whole list one byte over the limit", "OVER.DAT", ReadOutcome::tooLarge,
         "it is too large to be a list (1048577 bytes)"},
        {"a 2 GiB sparse file", "HUGE.DAT", ReadOutcome::tooLarge,
         "it is too large to be a list (2147483648 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WordList before = filledWordList();
        WordList list = before;
        const ReadResult result = readListFile(list, c.path);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_TRUE(sameWordList(list, before));
    }
    EXPECT_FALSE(fifo.waitedOn()) << "the reader waited on the FIFO";
}

// A /proc file is an ordinary file of size 0 to fstat, whatever it holds.
TEST(ReadListFile, StopsReadingAFileThatHoldsMoreThanItsSizeSays) {
    if (!std::filesystem::exists("/proc/kallsyms")) {
        GTEST_SKIP() << "no /proc/kallsyms, the large /proc file this reads";
    }
    // With a reported size of 0 the file passes any check made beforehand. The limit has to be
    // applied again to the bytes as they arrive.
    WordList list = filledWordList();
    const ReadResult result = readListFile(list, "/proc/kallsyms");
    EXPECT_EQ(result.outcome, ReadOutcome::tooLarge);
    // Only the beginning is compared, because the number in the message depends on the machine's
    // kernel.
    EXPECT_TRUE(result.reason.starts_with("it is too large to be a list (")) << result.reason;
    EXPECT_TRUE(sameWordList(list, filledWordList()));
}

TEST(ReadListFile, ReadsAListOfTheLargestSizeInAboutItsSizeOfMemory) {
    ScratchDirectory dir;
    // Exactly at the limit, where OVER.DAT in the test above is one byte past it: together they
    // fix the limit as inclusive.
    dir.write("LARGEST.DAT", listOfSize(kMaxListFileBytes));
    // A small list first: the first read faults in the reader's code, which is no memory the
    // read takes.
    dir.write("ANIMALS.DAT", kAnimalsFile);
    WordList warmUp;
    ASSERT_TRUE(readListFile(warmUp, "ANIMALS.DAT").whole());
    WordList list = filledWordList();
    ReadResult result;
    // The result is checked before the growth is looked at, so where the kernel cannot measure,
    // the test still proves that the largest list is read and skips only the memory part.
    const std::optional<long> growth =
        peakGrowthKib([&] { result = readListFile(list, "LARGEST.DAT"); });
    ASSERT_TRUE(result.whole()) << result.reason;
    EXPECT_EQ(list.wordCount, 1);
    EXPECT_EQ(std::string(list.entries[0].plural), std::string(26, 'p'));
    if (!growth) {
        GTEST_SKIP() << "the kernel does not reset the resident high-water mark";
    }
    // The file's 1024 KiB once, and room for the rest (AddressSanitizer's records of the bytes
    // take about 250 KiB); a second copy of the bytes would take another 1024.
    EXPECT_LE(*growth, 1024 + 512);
}

TEST(ReadListFile, A2GibSparseFileTakesNoMemory) {
    ScratchDirectory dir;
    writeSparseFile("HUGE.DAT", kTwoGib);
    // Once before measuring: the first call faults in the reader's code, pages of the program
    // file whose number follows where the linker put it, not what the read takes.
    WordList warmUp;
    readListFile(warmUp, "HUGE.DAT");
    WordList list = filledWordList();
    ReadResult result;
    const std::optional<long> growth =
        peakGrowthKib([&] { result = readListFile(list, "HUGE.DAT"); });
    EXPECT_EQ(result.outcome, ReadOutcome::tooLarge);
    EXPECT_TRUE(sameWordList(list, filledWordList()));
    if (!growth) {
        GTEST_SKIP() << "the kernel does not reset the resident high-water mark";
    }
    // The bound lies well below the 1024 KiB of the largest list that is allowed. A reader that
    // took in bytes up to the limit and only then gave up would exceed it, so the refusal has to
    // come from the file's size before its content is read.
    EXPECT_LE(*growth, 256);
}

// On a machine short of memory, a load that took the file into memory would end the process
// with std::bad_alloc. Run in a child, which alone has the limit.
TEST(ReadListFile, A2GibSparseFileIsRefusedUnderAMemoryLimit) {
    if (kAddressSanitizer) {
        GTEST_SKIP() << "no address-space limit under AddressSanitizer, which reserves terabytes "
                        "of address space; A2GibSparseFileTakesNoMemory measures the memory "
                        "instead";
    }
    ScratchDirectory dir;
    writeSparseFile("HUGE.DAT", kTwoGib);
    // The limit applies to a whole process and would hamper every later test, so only a child
    // takes it on.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The address space in use and 1 GiB more: less than the file.
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        // VmSize is in KiB and the limit in bytes. With 200000 KiB in use, (200000 + 1048576) *
        // 1024 gives 1278541824 bytes. Starting from what is in use leaves the child a full GiB
        // for its own work, yet not room for a file of two. Only the soft limit changes; the hard
        // one stays as getrlimit returned it.
        limit.rlim_cur = static_cast<rlim_t>(statusKib("VmSize").value_or(0) + 1024 * 1024) * 1024;
        ::setrlimit(RLIMIT_AS, &limit);
        // Catching everything turns running out of memory into exit status 2. Uncaught, the
        // exception would end the child with a signal, and the parent could not tell the cause.
        try {
            WordList list;
            ::_exit(readListFile(list, "HUGE.DAT").outcome == ReadOutcome::tooLarge ? 0 : 1);
        } catch (...) {
            ::_exit(2);  // std::bad_alloc
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "0 refused, 1 not refused as too large, 2 out of memory";
}

TEST(ReadListFile, ReadsTheCountInEachForm) {
    struct Case {
        const char* name;
        std::string line2;
        // Three lines a word: 9 for 3 words, 30 for 10 and 78 for 26. The last case has 8, one
        // plural line short, which is what keeps a lone "3" from being read as a count on a line
        // of its own.
        int lines;  // lines after the title
        int count;
        std::string firstEnglish;
    };
    // A leading 0 means octal, so 012 is 10, and in "0128" the 8 is no octal digit and starts the
    // text. After 0x the hexadecimal digits run on as far as they can: 0x1A is 26 and the z ends
    // it. White space before the count is skipped, but after it belongs to the first English text.
    const std::vector<Case> cases = {
        {"decimal", "3dog", 9, 3, "dog"},
        {"plus sign", "+3dog", 9, 3, "dog"},
        {"white space before the count", " \t3dog", 9, 3, "dog"},
        {"octal", "012dog", 30, 10, "dog"},
        {"octal stops at 8", "0128", 30, 10, "8"},
        {"hexadecimal", "0x1Azebra", 78, 26, "zebra"},
        {"hexadecimal with capital X and small digits", "0X1az", 78, 26, "z"},
        {"space after the count belongs to the text", "3 dog", 9, 3, " dog"},
        {"tab after the count belongs to the text", "3\tdog", 9, 3, "\tdog"},
        {"count alone on line 2 of a file of the written shape leaves the first English empty", "3",
         8, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordList list = filledWordList();
        const ReadResult result = readListBytes(list, fileWithLine2(c.line2, c.lines));
        ASSERT_TRUE(result.whole()) << result.reason;
        EXPECT_EQ(list.wordCount, c.count);
        EXPECT_STREQ(list.entries[0].english, c.firstEnglish.c_str());
        EXPECT_STREQ(list.entries[0].foreign, "line1");
    }
}

// A count alone on its line starts the first English text on the next line, but only when the
// lines from the count on are those of its words: no file the program writes has that shape.
TEST(ReadListFile, ReadsACountOnALineOfItsOwn) {
    const struct {
        const char* name;
        std::string line2;
        int lines;  // lines after the title
        std::string firstEnglish;
        std::string firstForeign;
    } cases[] = {
        {"three lines a word after the count", "3", 10, "line1", "line2"},
        {"the last plural line missing", "3", 9, "line1", "line2"},
        {"octal, alone too", "03", 10, "line1", "line2"},
        {"one line too many: the format's own reading", "3", 11, "", "line1"},
        {"a space after the count: not alone", "3 ", 10, " ", "line1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WordList list = filledWordList();
        const ReadResult result = readListBytes(list, fileWithLine2(c.line2, c.lines));
        ASSERT_TRUE(result.whole()) << result.reason;
        EXPECT_EQ(list.wordCount, 3);
        EXPECT_EQ(list.entries[0].english, c.firstEnglish);
        EXPECT_EQ(list.entries[0].foreign, c.firstForeign);
    }
}

TEST(ReadListFile, TakesTheCountThatFitsTheFilesShape) {
    struct Case {
        const char* name;
        std::string line2;
        int lines;  // lines after the title
        ReadOutcome outcome;
        int count;
        std::string firstEnglish;
    };
    // A count of n fits when 3n or 3n - 1 lines follow the title. "34x4" is tried as 34, which
    // needs 102 or 101 lines, and then as 3, which needs 9 or 8; with 5 or 10 lines neither fits.
    // When no count fits, the longest one decides the error: 34 is within the range, so the file
    // ends early, while 51 is outside it. For "51" the shorter 5 would need 15 or 14 lines, not
    // 12.
    const std::vector<Case> cases = {
        {"34x4 in a 10-line file is 3 words", "34x4", 9, ReadOutcome::whole, 3, "4x4"},
        {"the last plural line may be missing", "34x4", 8, ReadOutcome::whole, 3, "4x4"},
        {"the greedy count wins when it fits", "34x4", 102, ReadOutcome::whole, 34, "x4"},
        {"digits only", "1234", 3, ReadOutcome::whole, 1, "234"},
        {"two-digit count followed by a digit", "120", 36, ReadOutcome::whole, 12, "0"},
        {"no shorter count fits either", "34x4", 5, ReadOutcome::endsEarly, 0, ""},
        {"too many lines for any count", "34x4", 10, ReadOutcome::endsEarly, 0, ""},
        {"a greedy count above 50 that no shorter count fixes", "51", 12,
         ReadOutcome::countOutOfRange, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordList list = filledWordList();
        const ReadResult result = readListBytes(list, fileWithLine2(c.line2, c.lines));
        EXPECT_EQ(result.outcome, c.outcome);
        // Count and first text mean something only for a whole list. For any other outcome the
        // list must be as it was before the read.
        if (c.outcome == ReadOutcome::whole) {
            EXPECT_EQ(list.wordCount, c.count);
            EXPECT_STREQ(list.entries[0].english, c.firstEnglish.c_str());
        } else {
            EXPECT_TRUE(sameWordList(list, filledWordList()));
        }
    }
}

TEST(ReadListFile, KeepsTheFirst26CharactersOfALongTextLine) {
    // The foreign line is 126 characters long: the 26 that are kept, ten capitals and ninety g. If
    // the reader went on from character 27 as though a new line began there, the capitals would
    // turn up in the plural.
    const std::string bytes = "T\r\n1" + std::string(30, 'e') + "\r\n" + std::string(26, 'f') +
                              "ABCDEFGHIJ" + std::string(90, 'g') + "\r\nplural\r\n";
    WordList list = filledWordList();
    ASSERT_TRUE(readListBytes(list, bytes).whole());
    EXPECT_EQ(std::string(list.entries[0].english), std::string(26, 'e'));
    EXPECT_EQ(std::string(list.entries[0].foreign), std::string(26, 'f'));
    // The rest of the long line is dropped, even past 79 characters.
    EXPECT_STREQ(list.entries[0].plural, "plural");
}

TEST(ReadListFile, TitleTakesAtMost80Characters) {
    // The 81st character of the title line takes part in reading the count.
    const std::string title = std::string(80, 't');
    WordList list = filledWordList();
    // The title stops after 80 characters and the search for the count goes on from the very next
    // one. Here that is a space, skipped like the line end after it, so the 1 is found.
    ASSERT_TRUE(readListBytes(list, title + " \r\n1dog\r\nchien\r\nchiens\r\n").whole());
    EXPECT_EQ(std::string(list.title), title);
    EXPECT_STREQ(list.entries[0].english, "dog");

    list = filledWordList();
    // With an x in place of the space, the search meets a letter before any digit, and the file
    // has no count even though a proper one stands on the next line.
    EXPECT_EQ(readListBytes(list, title + "x\r\n1dog\r\nchien\r\nchiens\r\n").outcome,
              ReadOutcome::noCount);
}

// Files from today's editors are UTF-8: read as their characters, cut by cells. Every file
// the program writes in code page 437, and every DOS file, reads as its characters as before.
TEST(ReadListFile, ReadsUtf8FilesAsTheirCharacters) {
    const std::string e = "\xC3\xA9";        // é in UTF-8
    const std::string sun = "\xE6\x97\xA5";  // 日, two cells
    // Repeats whole characters, not bytes, so the cases below can give lengths in characters or
    // cells.
    const auto times = [](const std::string& text, int n) {
        std::string many;
        for (int i = 0; i < n; ++i) {
            many += text;
        }
        return many;
    };
    // Bytes that form UTF-8 are read so even in a file with CR LF line ends: C3 A9 comes out as é.
    // Byte 82 alone is not UTF-8, so it is taken from the code page and gives é as well. Glyphs of
    // control codes become the codes, except the arrow, which turns into a space. For the cut, "a"
    // and twelve wide characters fill 25 cells; a thirteenth would reach 27, so it is dropped
    // whole and one cell stays free.
    const struct {
        const char* name;
        std::string bytes;
        std::string title;
        std::string english;
    } cases[] = {
        {"UTF-8 with an accented letter", "Caf" + e + " list\n1caf" + e + "\nc\np\n",
         "Caf" + e + " list", "caf" + e},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFPlain\r\n1dog\r\nc\r\np\r\n", "Plain", "dog"},
        {"code page 437 with an accented letter", "Caf\x82\r\n1caf\x82\r\nc\r\np\r\n", "Caf" + e,
         "caf" + e},
        {"code page 437, pure ASCII", "Plain\r\n1dog\r\nc\r\np\r\n", "Plain", "dog"},
        {"code page 437 whose bytes form UTF-8: box-drawing before an accented letter",
         "\xC3\xA9t\xC3\xA9\r\n1\xC3\xA9\r\nc\r\np\r\n", e + "t" + e, e},
        {"a character the code page lacks", "Euro \xE2\x82\xAC\n1caf" + e + "\nc\np\n",
         "Euro \xE2\x82\xAC", "caf" + e},
        {"the arrow glyph, which as byte 26 would end the data",
         "Go \xE2\x86\x92 on\n1caf" + e + "\nc\np\n", "Go   on", "caf" + e},
        {"the glyphs of control codes, stored as the codes",
         "\xE2\x98\xBA\xE2\x8C\x82\n1caf" + e + "\nc\np\n", "\x01\x7F", "caf" + e},
        {"a letter and a combining mark, stored composed", "T\n1cafe\xCC\x81\nc\np\n", "T",
         "caf" + e},
        {"a character no text may hold", "T\n1\xD7\xA9" + e + "\nc\np\n", "T", "?" + e},
        {"26 characters counted, not bytes", "T\n1" + times(e, 30) + "\nc\np\n", "T", times(e, 26)},
        {"a wide character that would cross 26 cells is left out whole",
         "T\n1a" + times(sun, 13) + "\nc\np\n", "T", "a" + times(sun, 12)},
        {"a mark in the title's last cell, joined to its letter",
         std::string(79, 'a') + "e\xCC\x81\n1caf" + e + "\nc\np\n", std::string(79, 'a') + e,
         "caf" + e},
        {"a title of 80 cells in more than 80 bytes", times(sun, 40) + "\n1caf" + e + "\nc\np\n",
         times(sun, 40), "caf" + e},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WordList list = filledWordList();
        const ReadResult result = readListBytes(list, c.bytes);
        ASSERT_TRUE(result.whole()) << result.reason;
        EXPECT_EQ(std::string(list.title), c.title);
        EXPECT_EQ(std::string(list.entries[0].english), c.english);
        // The line after the first English text must still be the foreign one, so whatever was cut
        // from a long text has been skipped up to its line end.
        EXPECT_STREQ(list.entries[0].foreign, "c");
    }
}
