// The one reader of whole files: only an ordinary file by name, never waiting, within its
// bound; a descriptor to its end; interrupted reads retried.
#include "base/bounded_read.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "support/files.h"
#include "support/headless.h"

using namespace lexbrio;
using namespace lexbrio::testing;

namespace {

namespace fs = std::filesystem;

TEST(BoundedRead, ReadsAnOrdinaryFileUpToItsBoundAndRefusesTheRest) {
    ScratchDirectory dir;
    const UnwaitedFifo fifo(dir.path() / "fifo");
    fs::create_directory("folder");
    dir.write("ten", "0123456789");
    dir.write("eleven", "0123456789a");
    dir.write("empty", "");
    const struct {
        const char* path;
        BoundedReadOutcome outcome;
        std::string bytes;
        std::string reason;
        long long size;
    } cases[] = {
        {"ten", BoundedReadOutcome::read, "0123456789", "", 0},
        {"empty", BoundedReadOutcome::read, "", "", 0},
        {"eleven", BoundedReadOutcome::tooLarge, "", "it is too large (11 bytes)", 11},
        {"fifo", BoundedReadOutcome::notOrdinaryFile, "", "it is not an ordinary file", 0},
        {"/dev/null", BoundedReadOutcome::notOrdinaryFile, "", "it is not an ordinary file", 0},
        {"folder", BoundedReadOutcome::failed, "", std::strerror(EISDIR), 0},
        {"missing", BoundedReadOutcome::failed, "", std::strerror(ENOENT), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const BoundedRead read = readOrdinaryFile(c.path, ReadBound{10, std::nullopt});
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.reason(), c.reason);
        EXPECT_EQ(read.size, c.size);
    }
    EXPECT_FALSE(fifo.waitedOn()) << "the reader waited on the FIFO";
}

TEST(BoundedRead, StopsAfterTheEndMark) {
    ScratchDirectory dir;
    // Past the bound, but the mark comes first: nothing behind its read is asked for.
    dir.write("marked", "abc\x1a" + std::string(100, 'z'));
    const BoundedRead read = readOrdinaryFile("marked", ReadBound{1000, '\x1a'});
    ASSERT_EQ(read.outcome, BoundedReadOutcome::read);
    EXPECT_TRUE(read.bytes.starts_with("abc\x1a")) << read.bytes;
}

// A pipe, as standard input: read to its end across many reads, and refused past the bound.
TEST(BoundedRead, ReadsADescriptorToItsEndWithinTheBound) {
    const std::string bytes(300000, 'w');  // several reads' worth
    for (const std::size_t most : {bytes.size(), bytes.size() - 1}) {
        SCOPED_TRACE(most);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::thread writer([&] {
            std::string_view rest = bytes;
            while (!rest.empty()) {
                const ssize_t put = ::write(fds[1], rest.data(), rest.size());
                if (put <= 0) {
                    break;  // the reader stopped at the bound
                }
                rest.remove_prefix(static_cast<std::size_t>(put));
            }
            ::close(fds[1]);
        });
        const BoundedRead read = readToEnd(fds[0], ReadBound{most, std::nullopt});
        ::close(fds[0]);
        writer.join();
        if (most == bytes.size()) {
            EXPECT_EQ(read.outcome, BoundedReadOutcome::read);
            EXPECT_EQ(read.bytes, bytes);
        } else {
            EXPECT_EQ(read.outcome, BoundedReadOutcome::tooLarge);
            EXPECT_GT(read.size, static_cast<long long>(most));
        }
    }
}

void ignoreSignal(int) {}

// A signal handled without SA_RESTART interrupts a read that waits; the reader goes on and
// gets what comes after.
TEST(BoundedRead, RetriesAnInterruptedRead) {
    struct sigaction handler {};
    handler.sa_handler = ignoreSignal;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = 0;  // no SA_RESTART: the read fails with EINTR
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &handler, &previous), 0);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    BoundedRead read;
    std::atomic<bool> done = false;
    std::thread reader([&] {
        read = readToEnd(fds[0], ReadBound{100, std::nullopt});
        done = true;
    });
    const pthread_t readerThread = reader.native_handle();
    for (int i = 0; i < 20 && !done; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::pthread_kill(readerThread, SIGUSR1);
    }
    ASSERT_EQ(::write(fds[1], "late", 4), 4);
    ::close(fds[1]);
    reader.join();
    ::close(fds[0]);
    ::sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(read.outcome, BoundedReadOutcome::read) << read.reason();
    EXPECT_EQ(read.bytes, "late");
}

}  // namespace
