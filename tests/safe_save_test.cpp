/*
 * Checks saving by the file system's state before and after: which names exist, what bytes and
 * permissions they have, and what the SaveResult says. A SaveBatch goes through add, which checks
 * a name, then prepare, which writes temporaries, then commit, which puts them in place; saveFile
 * does it for one file in a single call. The tests break in between these steps with a taken name,
 * a size limit, a directory in the way or an abort, and compare the whole listing from namesUnder,
 * so that a forgotten temporary or commit record fails them. The paths are relative, so a
 * ScratchDirectory has to be alive as the current directory while they are used.
 */
#include "base/safe_save.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/commit_record.h"
#include "support/files.h"
#include "support/headless.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace fs = std::filesystem;

namespace {

// Every name under `directory`, sorted, with "/" after a directory and "@" after a link: what
// a save leaves behind, temporaries included.
std::vector<std::string> namesUnder(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        std::string name = entry.path().lexically_relative(directory).string();
        // The link test has to come first: is_directory follows links, so a link to a directory
        // would otherwise be marked "/".
        if (entry.is_symlink()) {
            name += "@";
        } else if (entry.is_directory()) {
            name += "/";
        }
        names.push_back(name);
    }
    // The iterator's order is unspecified, so the names are sorted to compare with fixed lists. In
    // byte order names with a leading dot come before those that start with a letter.
    std::sort(names.begin(), names.end());
    return names;
}

// The mode without the file type bits: permissions, set-id bits and the sticky bit. stat follows
// links, so for a link this is the mode of its target.
mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

const std::string kOld = "old bytes";
const std::string kNew = "new bytes";

}  // namespace

// What each mode does with what has the name: replaces it keeping its permissions and its
// links, or refuses it with a reason, leaving it exactly as it was.
TEST(SaveFile, ReplacesOrRefusesWhatHasTheName) {
    struct Case {
        const char* name;
        SaveMode mode;
        std::function<void(const ScratchDirectory&)> makeFiles;
        std::string written;  // the file that holds the new bytes; empty when refused
        SaveRefusal refusal;
        std::string reason;
        std::vector<std::string> names;  // in the directory afterwards
    };
    // Returns a function, so that the table can name a state now and have it made later inside the
    // case's own scratch directory. The chmod sets the exact mode whatever the umask took away at
    // creation.
    const auto oldFile = [](mode_t mode) {
        return [mode](const ScratchDirectory& dir) {
            dir.write("LIST.DAT", kOld);
            ASSERT_EQ(::chmod("LIST.DAT", mode), 0);
        };
    };
    // The mode 0640 differs from what a new file commonly gets, so a save that made a fresh target
    // instead of keeping the old permissions would show.
    const auto linkTo = [](const char* target) {
        return [target](const ScratchDirectory& dir) {
            dir.write("REAL.DAT", kOld);
            ASSERT_EQ(::chmod("REAL.DAT", 0640), 0);
            fs::create_symlink(target, "LIST.DAT");
        };
    };
    const auto fifo = [](const ScratchDirectory&) { ASSERT_EQ(::mkfifo("LIST.DAT", 0644), 0); };
    const auto folder = [](const ScratchDirectory&) { fs::create_directory("LIST.DAT"); };
    const auto nothing = [](const ScratchDirectory&) {};
    // The expected text comes from strerror itself, so the test doesn't depend on one C library's
    // wording.
    const std::string exists = std::strerror(EEXIST);
    const std::vector<std::string> list = {"LIST.DAT"};
    const std::vector<std::string> linked = {"LIST.DAT@", "REAL.DAT"};
    const std::vector<Case> cases = {
        {"replace: a new file", SaveMode::replace, nothing, "LIST.DAT", SaveRefusal::none, "",
         list},
        {"replace: a private file stays private", SaveMode::replace, oldFile(0600), "LIST.DAT",
         SaveRefusal::none, "", list},
        {"replace: odd permissions are kept too", SaveMode::replace, oldFile(0604), "LIST.DAT",
         SaveRefusal::none, "", list},
        {"replace: a link stays a link", SaveMode::replace, linkTo("REAL.DAT"), "REAL.DAT",
         SaveRefusal::none, "", linked},
        {"replace: a read-only file", SaveMode::replace, oldFile(0444), "", SaveRefusal::readOnly,
         "it is read-only", list},
        {"replace: a FIFO is replaced as rename(2) replaces it", SaveMode::replace, fifo,
         "LIST.DAT", SaveRefusal::none, "", list},
        {"ordinary files: a private file stays private", SaveMode::replaceOrdinaryFile,
         oldFile(0600), "LIST.DAT", SaveRefusal::none, "", list},
        {"ordinary files: a link stays a link", SaveMode::replaceOrdinaryFile, linkTo("REAL.DAT"),
         "REAL.DAT", SaveRefusal::none, "", linked},
        {"ordinary files: a dangling link has its target made",
         SaveMode::replaceOrdinaryFile,
         [](const ScratchDirectory&) { fs::create_symlink("NEW.DAT", "LIST.DAT"); },
         "NEW.DAT",
         SaveRefusal::none,
         "",
         {"LIST.DAT@", "NEW.DAT"}},
        {"ordinary files: a read-only file", SaveMode::replaceOrdinaryFile, oldFile(0444), "",
         SaveRefusal::readOnly, "it is read-only", list},
        {"ordinary files: a FIFO", SaveMode::replaceOrdinaryFile, fifo, "",
         SaveRefusal::notOrdinaryFile, "it is not an ordinary file", list},
        {"ordinary files: a directory",
         SaveMode::replaceOrdinaryFile,
         folder,
         "",
         SaveRefusal::notOrdinaryFile,
         "it is not an ordinary file",
         {"LIST.DAT/"}},
        {"create: a free name", SaveMode::create, nothing, "LIST.DAT", SaveRefusal::none, "", list},
        {"create: a file", SaveMode::create, oldFile(0644), "", SaveRefusal::nameTaken, exists,
         list},
        {"create: a read-only file is a taken name", SaveMode::create, oldFile(0444), "",
         SaveRefusal::nameTaken, exists, list},
        {"create: a link to a file", SaveMode::create, linkTo("REAL.DAT"), "",
         SaveRefusal::nameTaken, exists, linked},
        {"create: a dangling link",
         SaveMode::create,
         [](const ScratchDirectory&) { fs::create_symlink("NEW.DAT", "LIST.DAT"); },
         "",
         SaveRefusal::nameTaken,
         exists,
         {"LIST.DAT@"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        c.makeFiles(dir);
        // Taken before the save, because afterwards the written file exists in every accepted
        // case. It is false for a new file, a FIFO and a dangling link, where there are no old
        // permissions of an ordinary file to compare.
        const bool hadTarget = !c.written.empty() && fs::is_regular_file(c.written);
        const mode_t before = hadTarget ? modeOf(c.written) : 0;
        // symlink_status looks at the name itself, not at what a link leads to, so a refused link
        // that had been turned into a file would be noticed.
        const fs::file_type typeBefore = fs::symlink_status("LIST.DAT").type();

        const SaveResult result = saveFile("LIST.DAT", kNew, c.mode);

        EXPECT_EQ(result.saved, c.written != "");
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_EQ(result.reason, c.reason);
        // The path is filled in on a refusal and stays empty on success.
        EXPECT_EQ(result.path, c.written.empty() ? "LIST.DAT" : "");
        EXPECT_EQ(namesUnder(dir.path()), c.names);
        if (!c.written.empty()) {
            EXPECT_EQ(dir.read(c.written), kNew);
            if (hadTarget) {
                EXPECT_EQ(modeOf(c.written), before);
            }
        } else {
            EXPECT_EQ(fs::symlink_status("LIST.DAT").type(), typeBefore);
            if (fs::is_regular_file("LIST.DAT")) {
                EXPECT_EQ(dir.read("LIST.DAT"), kOld);
            }
        }
        // Here the link was refused, and the file behind it must not have been written through the
        // link.
        if (fs::is_regular_file("REAL.DAT") && c.written != "REAL.DAT") {
            EXPECT_EQ(dir.read("REAL.DAT"), kOld);
        }
    }
}

// The import's order: every name checked, then every file written, then all put in place.
// Until the commit, the old files are there as they were.
TEST(SaveBatch, PutsNoFileInPlaceBeforeAllAreWritten) {
    for (const SaveMode mode : {SaveMode::replace, SaveMode::create}) {
        SCOPED_TRACE(mode == SaveMode::replace ? "replace" : "create");
        ScratchDirectory dir;
        // The second file lies in a subdirectory, so the batch has to handle two directories at
        // once.
        fs::create_directory("lists");
        if (mode == SaveMode::replace) {
            dir.write("A.DAT", kOld);
            dir.write("lists/B.DAT", kOld);
        }
        SaveBatch batch(mode);
        ASSERT_TRUE(batch.add("A.DAT", "new A").saved);
        ASSERT_TRUE(batch.add("lists/B.DAT", "new B").saved);
        ASSERT_TRUE(batch.prepare().saved);
        // After prepare the new bytes exist, but not under the final names: the old files still
        // read as old, and in create mode the names are still free.
        if (mode == SaveMode::replace) {
            EXPECT_EQ(dir.read("A.DAT"), kOld);
            EXPECT_EQ(dir.read("lists/B.DAT"), kOld);
        } else {
            EXPECT_FALSE(fs::exists("A.DAT"));
            EXPECT_FALSE(fs::exists("lists/B.DAT"));
        }

        const SaveResult result = batch.commit();

        EXPECT_TRUE(result.saved) << result.reason;
        EXPECT_EQ(dir.read("A.DAT"), "new A");
        EXPECT_EQ(dir.read("lists/B.DAT"), "new B");
        // The exact listing also shows that no temporary and no commit record outlives a
        // successful commit.
        EXPECT_EQ(namesUnder(dir.path()),
                  (std::vector<std::string>{"A.DAT", "lists/", "lists/B.DAT"}));
    }
}

// Nothing is written while a name is checked: a refusal at the third name leaves no trace of
// the first two.
TEST(SaveBatch, ARefusedNameLeavesNothingWritten) {
    ScratchDirectory dir;
    dir.write("C.DAT", kOld);
    SaveBatch batch(SaveMode::create);
    ASSERT_TRUE(batch.add("A.DAT", "new A").saved);
    ASSERT_TRUE(batch.add("B.DAT", "new B").saved);
    // The refusal comes from add, before any prepare. The listing is checked both before and after
    // abort, so it can't be abort that cleaned up something add had written.
    const SaveResult refused = batch.add("C.DAT", "new C");
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.refusal, SaveRefusal::nameTaken);
    EXPECT_EQ(refused.path, "C.DAT");
    EXPECT_EQ(namesUnder(dir.path()), std::vector<std::string>{"C.DAT"});
    batch.abort();
    EXPECT_EQ(namesUnder(dir.path()), std::vector<std::string>{"C.DAT"});
    EXPECT_EQ(dir.read("C.DAT"), kOld);
}

// Between the check and the commit another program may take a name. The file that took it is
// never replaced, and the files this batch had already put in place go again.
TEST(SaveBatch, CreateStopsAtANameTakenBeforeTheCommit) {
    const std::vector<std::string> parts = {"W.DAT", "W-2.DAT", "W-3.DAT"};
    // The taken name moves through the batch. With W.DAT taken nothing has been put in place yet;
    // with W-3.DAT taken, W.DAT and W-2.DAT come before it and have to be gone again afterwards.
    for (const std::string& taken : parts) {
        SCOPED_TRACE(taken + " taken");
        ScratchDirectory dir;
        SaveBatch batch(SaveMode::create);
        for (const std::string& part : parts) {
            ASSERT_TRUE(batch.add(part, "new " + part).saved);
        }
        ASSERT_TRUE(batch.prepare().saved);
        // The name was free when add checked it and is taken after prepare, so commit itself has
        // to notice it.
        dir.write(taken, "another program's");

        const SaveResult result = batch.commit();

        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.refusal, SaveRefusal::nameTaken);
        EXPECT_EQ(result.error, EEXIST);
        EXPECT_EQ(result.reason, std::strerror(EEXIST));
        EXPECT_EQ(result.path, taken);
        EXPECT_EQ(dir.read(taken), "another program's");
        EXPECT_EQ(namesUnder(dir.path()), std::vector<std::string>{taken});
    }
}

TEST(SaveBatch, CreateDoesNotReplaceALinkMadeBeforeTheCommit) {
    ScratchDirectory dir;
    SaveBatch batch(SaveMode::create);
    ASSERT_TRUE(batch.add("LIST.DAT", kNew).saved);
    ASSERT_TRUE(batch.prepare().saved);
    // The link dangles, as ELSEWHERE.DAT doesn't exist. A check that follows links would take the
    // name for free; the listing below also shows that the target wasn't created through the link.
    fs::create_symlink("ELSEWHERE.DAT", "LIST.DAT");

    const SaveResult result = batch.commit();

    EXPECT_EQ(result.refusal, SaveRefusal::nameTaken);
    EXPECT_EQ(namesUnder(dir.path()), std::vector<std::string>{"LIST.DAT@"});
}

// A failure before the commit, or the caller's change of mind, leaves every old file as it was
// and no temporary anywhere.
TEST(SaveBatch, WhatIsNotCommittedLeavesEveryOldFileAndNoTemporary) {
    // `end` finishes the batch in its own way and returns the result to compare; an empty reason
    // means that result must be a success.
    struct Case {
        const char* name;
        SaveMode mode;
        std::function<SaveResult(SaveBatch&)> end;  // what happens after the files are added
        std::string reason;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"replace: the second file cannot be written", SaveMode::replace,
         [](SaveBatch& batch) {
             // The limit is 9 + 1 = 10 bytes: the first file's 3 bytes fit, the second's 100
             // don't. The local object keeps the limit to this call, so it is over before the
             // checks that follow. commit is called without prepare here and still has to write
             // the files first, which is where it fails.
             const FileSizeLimit limit(kOld.size() + 1);
             return batch.commit();
         },
         std::strerror(EFBIG), "lists/B.DAT"},
        {"create: the second file cannot be written", SaveMode::create,
         [](SaveBatch& batch) {
             const FileSizeLimit limit(kOld.size() + 1);
             return batch.prepare();
         },
         std::strerror(EFBIG), "lists/B.DAT"},
        {"replace: aborted after the files were written", SaveMode::replace,
         [](SaveBatch& batch) {
             // prepare must succeed first, so that abort has written temporaries to remove. The
             // commit after it has no files left and counts as saved.
             EXPECT_TRUE(batch.prepare().saved);
             batch.abort();
             return batch.commit();  // of nothing
         },
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        fs::create_directory("lists");
        if (c.mode == SaveMode::replace) {
            dir.write("A.DAT", kOld);
            dir.write("lists/B.DAT", kOld);
        }
        const std::vector<std::string> before = namesUnder(dir.path());
        SaveBatch batch(c.mode);
        ASSERT_TRUE(batch.add("A.DAT", "new").saved);  // within the limit
        ASSERT_TRUE(batch.add("lists/B.DAT", std::string(100, 'b')).saved);

        const SaveResult result = c.end(batch);

        EXPECT_EQ(result.saved, c.reason.empty());
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.path, c.path);
        EXPECT_EQ(namesUnder(dir.path()), before);
        if (c.mode == SaveMode::replace) {
            EXPECT_EQ(dir.read("A.DAT"), kOld);
            EXPECT_EQ(dir.read("lists/B.DAT"), kOld);
        }
    }
}

TEST(SaveBatch, ABatchEndedUncommittedRemovesItsTemporaries) {
    ScratchDirectory dir;
    dir.write("A.DAT", kOld);
    {
        // The inner block ends the batch's life without commit or abort, so the cleanup checked
        // after it is the destructor's work.
        SaveBatch batch(SaveMode::replace);
        ASSERT_TRUE(batch.add("A.DAT", kNew).saved);
        ASSERT_TRUE(batch.add("B.DAT", kNew).saved);
        ASSERT_TRUE(batch.prepare().saved);
        ASSERT_GT(namesUnder(dir.path()).size(), 1u) << "the temporaries have names by now";
    }
    EXPECT_EQ(namesUnder(dir.path()), std::vector<std::string>{"A.DAT"});
    EXPECT_EQ(dir.read("A.DAT"), kOld);
}

// A rename the system refuses at the commit: the files before it are the new ones, the one
// refused and those after it stay as they were, and the new ones wait in their temporaries
// under the commit record, which the next save there finishes once it can.
TEST(SaveBatch, ReplaceStopsAtTheFirstRenameTheSystemRefusesAndTheNextSaveFinishes) {
    ScratchDirectory dir;
    dir.write("A.DAT", kOld);
    // A directory under the name makes rename fail with EISDIR. SaveMode::replace still lets add
    // accept it, unlike replaceOrdinaryFile, so the failure comes in the middle of the commit:
    // after A.DAT and before C.DAT.
    fs::create_directory("B.DAT");
    dir.write("C.DAT", kOld);
    SaveBatch batch(SaveMode::replace);
    for (const char* name : {"A.DAT", "B.DAT", "C.DAT"}) {
        ASSERT_TRUE(batch.add(name, kNew).saved) << name;
    }

    const SaveResult result = batch.commit();

    EXPECT_EQ(result.refusal, SaveRefusal::system);
    EXPECT_EQ(result.error, EISDIR);
    EXPECT_EQ(result.reason, std::strerror(EISDIR));
    EXPECT_EQ(result.path, "B.DAT");
    EXPECT_EQ(dir.read("A.DAT"), kNew);
    EXPECT_EQ(dir.read("C.DAT"), kOld);
    // The temporaries' names carry this process's id and then a part the test doesn't predict, so
    // they are found by their prefix.
    const std::string pid = std::to_string(::getpid());
    std::vector<std::string> temporaries;
    for (const std::string& name : namesUnder(dir.path())) {
        if (name.starts_with(".lexbrio-save-" + pid + "-")) {
            temporaries.push_back(name);
        }
    }
    // Two are left, for B.DAT and C.DAT; the one for A.DAT became A.DAT when it was renamed.
    ASSERT_EQ(temporaries.size(), 2u);
    EXPECT_EQ(namesUnder(dir.path()),
              (std::vector<std::string>{".lexbrio-commit", temporaries[0], temporaries[1], "A.DAT",
                                        "B.DAT/", "C.DAT"}));
    EXPECT_TRUE(result.left.starts_with("A.DAT is replaced; the new B.DAT and C.DAT wait in ."))
        << result.left;
    EXPECT_TRUE(
        result.left.ends_with(", which .lexbrio-commit names, for the next run here to "
                              "put in place"))
        << result.left;

    // While B.DAT cannot be replaced, the record stays as it is; then it is finished.
    EXPECT_EQ(finishPendingCommit(".").state, PendingState::stuck);
    // Six names as before: the record, two temporaries, A.DAT, the directory B.DAT and C.DAT. A
    // stuck attempt must keep the temporaries, since they hold the sole copies of the new bytes.
    EXPECT_EQ(namesUnder(dir.path()).size(), 6u);
    // With the directory out of the way, saving an unrelated file is enough to finish the old
    // batch, and its record and temporaries disappear with it.
    fs::remove("B.DAT");
    ASSERT_TRUE(saveFile("OTHER.DAT", kOld).saved);
    EXPECT_EQ(dir.read("B.DAT"), kNew);
    EXPECT_EQ(dir.read("C.DAT"), kNew);
    EXPECT_EQ(namesUnder(dir.path()),
              (std::vector<std::string>{"A.DAT", "B.DAT", "C.DAT", "OTHER.DAT"}));
}

// The reason is the system's own, for each mode, found before anything is written.
TEST(SaveFile, GivesTheSystemsReason) {
    ScratchDirectory dir;
    // An ordinary file to be used as if it were a directory, for the ENOTDIR case.
    dir.write("FILE", kOld);
    struct Case {
        const char* name;
        std::string path;
        int error;
    };
    // The first name is 296 + 4 = 300 bytes, over the 255 that common file systems allow for one
    // name.
    const std::vector<Case> cases = {
        {"a name of 300 bytes", std::string(296, 'n') + ".DAT", ENAMETOOLONG},
        {"a directory that does not exist", "nowhere/LIST.DAT", ENOENT},
        {"a path through a file", "FILE/LIST.DAT", ENOTDIR},
    };
    for (const SaveMode mode :
         {SaveMode::replace, SaveMode::replaceOrdinaryFile, SaveMode::create}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(static_cast<int>(mode)));
            SaveBatch batch(mode);
            // add alone must report the error, with nothing prepared; saveFile then has to give
            // the same reason for the same path.
            const SaveResult result = batch.add(c.path, kNew);
            EXPECT_FALSE(result.saved);
            EXPECT_EQ(result.refusal, SaveRefusal::system);
            EXPECT_EQ(result.error, c.error);
            EXPECT_EQ(result.reason, std::strerror(c.error));
            EXPECT_EQ(result.path, c.path);
            EXPECT_EQ(saveFile(c.path, kNew, mode).reason, std::strerror(c.error));
            EXPECT_EQ(namesUnder(dir.path()), std::vector<std::string>{"FILE"});
        }
    }
}

// What `save` returns as `reason`, run as the user "nobody" when the test runs as root (who may
// write into any directory), or as the test's own user otherwise.
std::string reasonAsAUser(const std::function<SaveResult()>& save) {
    const passwd* nobody = ::getpwnam("nobody");
    // Without root there is no other user to change to, and none is needed, as permissions already
    // bind the test's own user.
    if (::geteuid() != 0) {
        return save().reason;
    }
    if (nobody == nullptr) {
        return "no user nobody";
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return "no pipe";
    }
    // Giving up root can't be undone in a process, so a child does it and the test goes on as
    // root. The child's memory is its own, so the reason comes back through the pipe.
    const pid_t saver = ::fork();
    if (saver == 0) {
        ::close(pipeEnds[0]);
        // The groups have to go first: once setuid has given up root, the process may no longer
        // change them. Exit status 3 says that one of these calls failed.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
            ::setuid(nobody->pw_uid) != 0) {
            ::_exit(3);
        }
        const std::string reason = save().reason;
        // The child leaves through _exit, so it doesn't run the test program's exit handlers or
        // flush output buffers copied from the parent. Status 4 means that the reason wasn't
        // written whole.
        const bool written = ::write(pipeEnds[1], reason.data(), reason.size()) ==
                             static_cast<ssize_t>(reason.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(pipeEnds[1]);
    std::string reason;
    char buffer[256];
    // read returns 0 once no write end is open, which is why the parent closed its own copy first;
    // otherwise the loop would wait forever. Reading to the end before waitpid also keeps a child
    // from blocking on a full pipe.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        reason.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(saver, &status, 0);
    // A failed child gives a text that matches no expected reason, so the caller's comparison
    // fails and shows the status.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the saver ended with wait status " + std::to_string(status);
    }
    return reason;
}

// A directory the user may not write to: the system's EACCES, for an old file and a new one.
TEST(SaveFile, GivesTheSystemsReasonForADirectoryTheUserMayNotWrite) {
    if (::geteuid() == 0 && ::getpwnam("nobody") == nullptr) {
        GTEST_SKIP() << "as root, a directory is never closed to writing; no user \"nobody\"";
    }
    ScratchDirectory dir;
    fs::create_directory("locked");
    dir.write("locked/OLD.DAT", kOld);
    // Everybody may write the old file itself, so a refusal can't be put down to the file being
    // read-only; what stands in the way is the directory.
    ASSERT_EQ(::chmod("locked/OLD.DAT", 0666), 0);
    // Mode 0555 still lets the user search the directory, so the names in it can be checked, but
    // no temporary can be created there.
    ASSERT_EQ(::chmod("locked", 0555), 0);
    for (const SaveMode mode :
         {SaveMode::replace, SaveMode::replaceOrdinaryFile, SaveMode::create}) {
        for (const char* name : {"locked/OLD.DAT", "locked/NEW.DAT"}) {
            // In create mode an existing name is refused as taken, which would give EEXIST and not
            // the EACCES looked for here.
            if (mode == SaveMode::create && std::string(name) == "locked/OLD.DAT") {
                continue;  // a taken name
            }
            SCOPED_TRACE(std::string(name) + ", mode " + std::to_string(static_cast<int>(mode)));
            EXPECT_EQ(reasonAsAUser([&] { return saveFile(name, kNew, mode); }),
                      std::strerror(EACCES));
        }
    }
    // Write permission is given back because without it a user other than root couldn't delete
    // what the directory holds.
    ASSERT_EQ(::chmod("locked", 0755), 0);
    EXPECT_EQ(namesUnder(dir.path()), (std::vector<std::string>{"locked/", "locked/OLD.DAT"}));
    EXPECT_EQ(dir.read("locked/OLD.DAT"), kOld);
}

// Temporaries that killed saves left are removed in every directory of a batch, and only
// those whose process is gone.
TEST(SaveBatch, RemovesTheStaleTemporariesOfEachDirectory) {
    ScratchDirectory dir;
    const pid_t gone = endedProcessId();
    ASSERT_GT(gone, 0);
    const std::string stale = ".lexbrio-save-" + std::to_string(gone) + "-1.tmp";
    // The parent process is alive while this test runs, so its id stands for a save still in
    // progress.
    const std::string living = ".lexbrio-save-" + std::to_string(::getppid()) + "-1.tmp";
    fs::create_directory("lists");
    fs::create_directory("other");
    // The same two temporaries go into the top directory and both subdirectories; the empty string
    // is the top one.
    for (const std::string where : {"", "lists/", "other/"}) {
        dir.write(where + stale, "stale");
        dir.write(where + living, "a save still going on");
    }
    SaveBatch batch(SaveMode::replace);
    ASSERT_TRUE(batch.add("A.DAT", kNew).saved);
    // Two files of the batch share "lists", so that directory comes up twice and its cleanup must
    // still leave the new files and the living temporary alone.
    ASSERT_TRUE(batch.add("lists/B.DAT", kNew).saved);
    ASSERT_TRUE(batch.add("lists/C.DAT", kNew).saved);

    ASSERT_TRUE(batch.commit().saved);

    // "other" has no file of the batch: its stale temporary is none of the batch's business.
    std::vector<std::string> expected = {
        living,        "A.DAT",  "lists/",          "lists/" + living, "lists/B.DAT",
        "lists/C.DAT", "other/", "other/" + living, "other/" + stale};
    // Where the temporaries sort depends on the process ids, so the expected names are sorted in
    // the same way as namesUnder sorts its own.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesUnder(dir.path()), expected);
}
