// Test support for files on disk: the list file fixtures, reading files and directories, one file
// saved on its own, a file size limit that makes writes fail, and a FIFO that cannot hang a test.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/safe_save.h"

namespace lexbrio::testing {

// The list files under tests/fixtures/list_files, shared with the list file fuzzer's corpus.
inline std::filesystem::path listFixture(const std::string& name) {
    return std::filesystem::path(LEXBRIO_FIXTURES) / "list_files" / name;
}

inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One file saved as a batch of its own; the program always saves through a batch.
inline SaveResult saveFile(const std::string& path, std::string bytes,
                           SaveMode mode = SaveMode::replace) {
    SaveBatch batch(mode);
    const SaveResult added = batch.add(path, std::move(bytes));
    if (!added.saved) {
        return added;
    }
    return batch.commit();
}

// The number of a process that has ended and been reaped, as a killed save's process is: no
// process has it (until the system gives it out again). -1 when no process could be made.
inline pid_t endedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    return child > 0 && ::waitpid(child, nullptr, 0) == child ? child : -1;
}

// Every name in `directory`, in the order the directory gives them: the order a directory
// search, and so the list file chooser, sees.
inline std::vector<std::string> namesIn(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// While it lives, no file of the process grows beyond `bytes`: writes past it fail with EFBIG,
// the way a full disk fails them. Tests run as root, so permissions cannot make writes fail.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// A FIFO at `path`, for code that must never wait on one. Opening a FIFO to read without
// O_NONBLOCK waits for a writer, and reading it waits for data: should the code under test do
// either, the FIFO is opened for writing and closed again after `patience`, which lets the code
// go on (to an empty end of data) instead of hanging the test, and waitedOn() says so.
class UnwaitedFifo {
  public:
    explicit UnwaitedFifo(std::filesystem::path path,
                          std::chrono::milliseconds patience = std::chrono::seconds(3))
        : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0644) != 0) {
            throw std::runtime_error("cannot make the FIFO " + path_.string());
        }
        watch_ = std::thread([this, patience] {
            std::unique_lock lock(mutex_);
            if (stopped_.wait_for(lock, patience, [this] { return stop_; })) {
                return;
            }
            // Until the test goes on: a reader may still be on its way to the FIFO.
            while (!stop_) {
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    waitedOn_ = true;
                    ::close(fd);
                }
                stopped_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop_; });
            }
        });
    }
    ~UnwaitedFifo() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        stopped_.notify_all();
        watch_.join();
    }
    UnwaitedFifo(const UnwaitedFifo&) = delete;
    UnwaitedFifo& operator=(const UnwaitedFifo&) = delete;

    bool waitedOn() const { return waitedOn_; }

  private:
    std::filesystem::path path_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::atomic<bool> waitedOn_ = false;
    std::thread watch_;
};

}  // namespace lexbrio::testing
