// Imports ended or failed among the steps that put their lists in place: the built program,
// with a preloaded library that kills it at a chosen step or makes a link or a removal fail.
// The next run finishes what a killed one left, and an undo that cannot remove names what is
// left.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/headless.h"

extern char** environ;

namespace lexbrio::e2e {
namespace {

namespace fs = std::filesystem;
using lexbrio::testing::fileBytes;
using lexbrio::testing::ScratchDirectory;

struct Outcome {
    int status = -1;  // as the shell's $?
    std::string err;
};

// Runs the built program with `arguments` in the current directory, without a terminal, with
// the failing library preloaded and `settings` ("NAME=VALUE") in its environment when given.
Outcome run(const std::vector<std::string>& arguments,
            const std::vector<std::string>& settings = {}) {
    std::vector<std::string> words = {LEXBRIO_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** each = environ; *each != nullptr; ++each) {
        environment.emplace_back(*each);
    }
    if (!settings.empty()) {
        environment.push_back(std::string("LD_PRELOAD=") + LEXBRIO_FAILING_SAVES);
        environment.insert(environment.end(), settings.begin(), settings.end());
    }
    std::vector<char*> envp;
    for (std::string& each : environment) {
        envp.push_back(each.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const fs::path errFile =
        fs::temp_directory_path() / ("lexbrio-err-" + std::to_string(::getpid()));
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return outcome;
    }
    int waitStatus = 0;
    ::waitpid(child, &waitStatus, 0);
    outcome.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
    outcome.err = fileBytes(errFile);
    fs::remove(errFile);
    return outcome;
}

// A deck of `words` words whose foreign words carry `tag`, so that each import's lists differ.
void writeDeck(const std::string& name, int words, const std::string& tag) {
    std::string deck;
    for (int n = 1; n <= words; ++n) {
        deck += "e" + std::to_string(n) + "\tf" + std::to_string(n) + tag + "\n";
    }
    std::ofstream(name, std::ios::binary) << deck;
}

// Every name in the current directory and its bytes.
std::map<std::string, std::string> filesHere() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(".")) {
        files[entry.path().filename().string()] = fileBytes(entry.path());
    }
    return files;
}

std::vector<std::string> temporariesHere() {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : filesHere()) {
        if (name.starts_with(".lexbrio-save-")) {
            names.push_back(name);
        }
    }
    return names;
}

// The four lists W.DAT to W-4.DAT that an import of the deck "new.tsv" makes, as bytes.
std::map<std::string, std::string> newLists() {
    ScratchDirectory elsewhere;
    writeDeck("new.tsv", 200, "new");
    EXPECT_EQ(run({"import", "new.tsv", "W"}).status, 0);
    std::map<std::string, std::string> lists = filesHere();
    lists.erase("new.tsv");
    EXPECT_EQ(lists.size(), 4u);
    return lists;
}

const std::vector<std::string> kListNames = {"W.DAT", "W-2.DAT", "W-3.DAT", "W-4.DAT"};

}  // namespace

// An import killed at each of its steps (the renames of --force, or the links without it, and
// the removal of the record after the last) leaves the commit record; `check` and `export`
// tell of it and change nothing, and the next import in the directory finishes it: every list
// is the new deck's, and no record or temporary is left.
TEST(AnInterruptedImport, IsFinishedByTheNextRunAfterAKillAtEachStep) {
    const std::map<std::string, std::string> expected = newLists();
    for (const bool force : {true, false}) {
        for (int step = 1; step <= 5; ++step) {
            SCOPED_TRACE((force ? "--force, killed at step " : "killed at step ") +
                         std::to_string(step));
            ScratchDirectory dir;
            writeDeck("new.tsv", 200, "new");
            writeDeck("other.tsv", 3, "other");
            if (force) {
                writeDeck("old.tsv", 200, "old");
                ASSERT_EQ(run({"import", "old.tsv", "W"}).status, 0);
            }
            std::vector<std::string> arguments = {"import", "new.tsv", "W"};
            if (force) {
                arguments.push_back("--force");
            }
            const Outcome killed = run(arguments, {"LEXBRIO_KILL_AT_STEP=" + std::to_string(step)});
            ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err;
            const std::map<std::string, std::string> left = filesHere();
            ASSERT_TRUE(left.contains(".lexbrio-commit"));
            for (std::size_t i = 0; i < kListNames.size(); ++i) {
                const bool placed = static_cast<int>(i) < step - 1;
                if (placed) {
                    EXPECT_EQ(left.at(kListNames[i]), expected.at(kListNames[i])) << i;
                } else if (force) {
                    EXPECT_NE(left.at(kListNames[i]), expected.at(kListNames[i])) << i;
                } else {
                    EXPECT_FALSE(left.contains(kListNames[i])) << i;
                }
            }

            for (const char* command : {"check", "export"}) {
                const Outcome looked = run({command, "W.DAT"});
                EXPECT_EQ(looked.status, 1) << command;
                EXPECT_NE(looked.err.find("left unfinished in the current directory waits for "
                                          "the next import there"),
                          std::string::npos)
                    << looked.err;
                EXPECT_EQ(filesHere(), left) << command << " changed nothing";
            }

            const Outcome next = run({"import", "other.tsv", "OTHER"});
            EXPECT_EQ(next.status, 0) << next.err;
            std::map<std::string, std::string> now = filesHere();
            for (const std::string& name : kListNames) {
                EXPECT_EQ(now[name], expected.at(name)) << name;
            }
            for (const char* name : {"W.DAT", "W-2.DAT", "W-3.DAT", "W-4.DAT", "OTHER.DAT",
                                     "new.tsv", "other.tsv", "old.tsv"}) {
                now.erase(name);
            }
            EXPECT_TRUE(now.empty()) << now.begin()->first;
        }
    }
}

// An undo whose removals fail (a directory made immutable midway) names every list and
// temporary it leaves and why, and keeps the record: the next run finishes the import where
// every name is free, and undoes it where one was taken.
TEST(AnInterruptedImport, AnUndoThatCannotRemoveNamesWhatItLeaves) {
    struct Case {
        const char* what;
        std::string setting;                    // what happens to the link to W-3.DAT
        std::string failure;                    // the message's start
        std::vector<std::string> afterNextRun;  // the lists then
    };
    const std::vector<Case> cases = {
        {"the link fails", "LEXBRIO_FAIL_LINK=W-3.DAT",
         "lexbrio: could not save W-3.DAT: Operation not permitted; ", kListNames},
        {"the name is taken",
         "LEXBRIO_TAKE_NAME=W-3.DAT",
         "lexbrio: W-3.DAT appeared while the lists were written: it is kept; ",
         {"W-3.DAT"}},
    };
    const std::map<std::string, std::string> expected = newLists();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        writeDeck("new.tsv", 200, "new");
        writeDeck("other.tsv", 3, "other");

        const Outcome failed =
            run({"import", "new.tsv", "W"}, {c.setting, "LEXBRIO_FAIL_REMOVALS=1"});
        EXPECT_EQ(failed.status, 1);
        const std::vector<std::string> temporaries = temporariesHere();
        ASSERT_EQ(temporaries.size(), 4u);
        const std::string message =
            c.failure + "W.DAT and W-2.DAT could not be removed (Operation not permitted); " +
            "the temporaries " + temporaries[0] + ", " + temporaries[1] + ", " + temporaries[2] +
            " and " + temporaries[3] +
            " are kept with .lexbrio-commit, for the next run here to finish or undo this save\n";
        EXPECT_TRUE(failed.err.ends_with(message)) << failed.err;
        EXPECT_EQ(failed.err.find("no list"), std::string::npos) << failed.err;
        EXPECT_EQ(filesHere().at("W.DAT"), expected.at("W.DAT"));

        ASSERT_EQ(run({"import", "other.tsv", "OTHER"}).status, 0);
        std::map<std::string, std::string> now = filesHere();
        for (const std::string& name : c.afterNextRun) {
            EXPECT_EQ(now[name], name == "W-3.DAT" && c.afterNextRun.size() == 1
                                     ? std::string("someone else's")
                                     : expected.at(name))
                << name;
            now.erase(name);
        }
        for (const char* name : {"OTHER.DAT", "new.tsv", "other.tsv"}) {
            now.erase(name);
        }
        EXPECT_TRUE(now.empty()) << now.begin()->first;
    }
}

}  // namespace lexbrio::e2e
