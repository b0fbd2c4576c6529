// The commit record a killed run leaves: finished, undone or left as it is by the next run.
#include "base/commit_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/safe_save.h"
#include "support/files.h"
#include "support/headless.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace fs = std::filesystem;

namespace {

// Every name in the current directory, hidden ones too, and its bytes.
std::map<std::string, std::string> filesHere() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(".")) {
        files[entry.path().filename().string()] = fileBytes(entry.path());
    }
    return files;
}

void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// A record of three files that a process now gone was putting in place: its temporaries are
// written, and the first `done` steps made as far as `kind` makes them. The second name holds
// a newline, a colon and digits, which the record must give back as they are.
struct KilledRun {
    CommitKind kind;
    pid_t writer;
    std::vector<std::string> targets = {"A.DAT", "B 12:x\n.DAT", "C.DAT"};
    std::vector<std::string> temporaries;
    CommitRecord record;

    KilledRun(CommitKind how, int done, pid_t by = endedProcessId()) : kind(how), writer(by) {
        record.writer = writer;
        record.kind = kind;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (kind == CommitKind::rename) {
                writeFile(targets[i], "old " + std::to_string(i));
            }
            temporaries.push_back(".lexbrio-save-" + std::to_string(writer) + "-" +
                                  std::to_string(i + 1) + ".tmp");
            writeFile(temporaries[i], newBytes(i));
            record.steps.push_back(
                {temporaries[i], targets[i], newBytes(i).size(), contentHash(newBytes(i))});
        }
        EXPECT_EQ(writeCommitRecord(".", record), 0);
        for (std::size_t i = 0; i < static_cast<std::size_t>(done); ++i) {
            if (kind == CommitKind::rename) {
                fs::rename(temporaries[i], targets[i]);
            } else {
                fs::create_hard_link(temporaries[i], targets[i]);
            }
        }
    }

    static std::string newBytes(std::size_t i) { return "new " + std::to_string(i); }

    std::map<std::string, std::string> finished() const {
        std::map<std::string, std::string> files;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            files[targets[i]] = newBytes(i);
        }
        return files;
    }
};

}  // namespace

// A record whose writer is gone is finished from wherever the run stopped: every file is the
// new one, and no record or temporary is left.
TEST(PendingCommit, IsFinishedFromWhereverTheKilledRunStopped) {
    struct Case {
        const char* what;
        CommitKind kind;
        int done;  // steps made before the kill
        bool someTemporariesRemoved = false;
    };
    const std::vector<Case> cases = {
        {"renames: killed before the first", CommitKind::rename, 0},
        {"renames: killed after two", CommitKind::rename, 2},
        {"renames: killed after the last", CommitKind::rename, 3},
        {"links: killed before the first", CommitKind::link, 0},
        {"links: killed after two", CommitKind::link, 2},
        {"links: killed while removing the temporaries", CommitKind::link, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        const KilledRun killed(c.kind, c.done);
        if (c.someTemporariesRemoved) {
            fs::remove(killed.temporaries[0]);
        }
        const PendingCommit pending = finishPendingCommit(".");
        EXPECT_EQ(pending.state, PendingState::finished) << pending.report;
        EXPECT_EQ(pending.writer, killed.writer);
        EXPECT_EQ(filesHere(), killed.finished());
        EXPECT_EQ(finishPendingCommit(".").state, PendingState::none);
    }
}

// Links whose name another file took meanwhile are undone whole: the links made go, the other
// file stays, and so do no temporary and no record.
TEST(PendingCommit, LinksWhoseNameWasTakenAreUndoneWhole) {
    ScratchDirectory dir;
    const KilledRun killed(CommitKind::link, 1);
    writeFile("C.DAT", "someone else's");
    EXPECT_EQ(finishPendingCommit(".").state, PendingState::undone);
    EXPECT_EQ(filesHere(), (std::map<std::string, std::string>{{"C.DAT", "someone else's"}}));
}

// A record that cannot be finished or undone, or read, is reported, by a look too, and left
// exactly as it is, with every file it names: no later save removes its temporaries, and a
// batch of several files, which needs the record's name, is refused with the report and
// writes nothing.
TEST(PendingCommit, ARecordThatCannotBeFinishedIsReportedAndLeftAsItIs) {
    struct Case {
        const char* what;
        CommitKind kind;
        int done;
        std::function<void(const KilledRun&)> damage;
        std::string report;  // its end
    };
    const std::vector<Case> cases = {
        {"a temporary gone before its rename", CommitKind::rename, 1,
         [](const KilledRun& k) { fs::remove(k.temporaries[1]); },
         "cannot be finished: the new B 12:x?.DAT, in " + std::string(".lexbrio-save-") +
             "PID-2.tmp, is gone. Nothing was changed; .lexbrio-commit names every file."},
        {"a placed file replaced, and a name taken", CommitKind::link, 3,
         [](const KilledRun& k) {
             fs::remove(k.temporaries[0]);
             fs::remove(k.targets[2]);
             writeFile(k.targets[2], "someone else's");
         },
         "cannot be finished or undone: C.DAT is another file now. Nothing was changed; "
         ".lexbrio-commit names every file."},
        {"a record that is no record", CommitKind::rename, 0,
         [](const KilledRun&) { writeFile(".lexbrio-commit", "lexbrio commit record 1\nwri"); },
         "The current directory holds .lexbrio-commit, which cannot be read as the record of a "
         "save. It is left as it is."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        const KilledRun killed(c.kind, c.done);
        c.damage(killed);
        const std::map<std::string, std::string> before = filesHere();
        std::string report = c.report;
        if (const std::size_t pid = report.find("PID"); pid != std::string::npos) {
            report.replace(pid, 3, std::to_string(killed.writer));
        }

        // A look, as check and export make, finds the same without changing anything.
        const PendingCommit look = lookAtPendingCommit(".");
        EXPECT_EQ(filesHere(), before);
        const PendingCommit pending = finishPendingCommit(".");
        EXPECT_EQ(pending.state, PendingState::stuck);
        EXPECT_TRUE(pending.report.ends_with(report)) << pending.report;
        EXPECT_EQ(filesHere(), before);
        EXPECT_EQ(look.state, PendingState::stuck);
        EXPECT_EQ(look.report, pending.report);

        ASSERT_TRUE(saveFile("ONE.DAT", "one").saved);
        SaveBatch batch(SaveMode::replace);
        ASSERT_TRUE(batch.add("TWO.DAT", "two").saved);
        ASSERT_TRUE(batch.add("THREE.DAT", "three").saved);
        const SaveResult refused = batch.commit();
        EXPECT_FALSE(refused.saved);
        EXPECT_EQ(refused.reason, pending.report);
        EXPECT_EQ(refused.path, "TWO.DAT");
        std::map<std::string, std::string> after = filesHere();
        EXPECT_EQ(after["ONE.DAT"], "one");
        after.erase("ONE.DAT");
        EXPECT_EQ(after, before);
    }
}

// A record whose writer still runs is that process's: nothing touches it. A look changes
// nothing either, and says what it finds.
TEST(PendingCommit, ARecordOfARunningWriterIsLeftToItAndALookChangesNothing) {
    {
        ScratchDirectory dir;
        EXPECT_EQ(lookAtPendingCommit(".").state, PendingState::none);
        const KilledRun running(CommitKind::rename, 1, ::getppid());
        const std::map<std::string, std::string> before = filesHere();
        EXPECT_EQ(finishPendingCommit(".").state, PendingState::running);
        const PendingCommit look = lookAtPendingCommit(".");
        EXPECT_EQ(look.state, PendingState::running);
        EXPECT_EQ(look.report, "Process " + std::to_string(::getppid()) +
                                   " is saving 3 files in the current directory.");
        EXPECT_EQ(filesHere(), before);
        fs::remove(".lexbrio-commit");
    }
    ScratchDirectory dir;
    const KilledRun killed(CommitKind::link, 2);
    const std::map<std::string, std::string> before = filesHere();
    const PendingCommit look = lookAtPendingCommit(".");
    EXPECT_EQ(look.state, PendingState::waiting);
    EXPECT_EQ(look.report, "A save of 3 files that process " + std::to_string(killed.writer) +
                               " left unfinished in the current directory waits for the next "
                               "import there, or the program's start there, to finish it.");
    EXPECT_EQ(filesHere(), before);
}

// The record's place in a directory however it is given: with or without its last slash.
TEST(PendingCommit, TheRecordIsNamedInItsDirectoryHoweverTheDirectoryIsGiven) {
    const std::pair<const char*, const char*> cases[] = {
        {".", ".lexbrio-commit"},
        {"lists", "lists/.lexbrio-commit"},
        {"lists/", "lists/.lexbrio-commit"},
        {"/tmp/a b", "/tmp/a b/.lexbrio-commit"},
        {"/", "/.lexbrio-commit"},
    };
    for (const auto& [directory, shown] : cases) {
        EXPECT_EQ(shownCommitRecord(directory), shown) << directory;
    }
}
