// lexbrio-read-package: the helper that `lexbrio import` runs for an Anki package or a KDE
// vocabulary document, as git runs its helpers. It reads the file on its standard input and
// writes what it holds to its standard output as decks/package_stream.h says, ending with an
// end record (status 0) or an error record (status 1). Only this program links the libraries
// that read packages, so the interactive program loads none of them.
//
// Usage: lexbrio-read-package apkg|kvtml  <FILE
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "base/bounded_read.h"
#include "base/posix_io.h"
#include "packages/anki_package.h"
#include "packages/kvtml_document.h"
#include "packages/stream_writer.h"

namespace {

using namespace lexbrio;

// A document is a deck's size at most; a package's media may make it far larger, and it is
// mapped, not read: only its directory and its collection are ever touched.
constexpr std::size_t kMostDocumentBytes = 16 * 1024 * 1024;
// Seconds of processor time: far more than any package takes, and never a hang.
constexpr rlim_t kMostSeconds = 60;

// The input's bytes: a file mapped, anything else read to its end within the bound.
class Input {
  public:
    std::string open(std::size_t most) {
        struct stat status {};
        if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
            size_ = static_cast<std::size_t>(status.st_size);
            if (size_ > most) {
                return "it is too large (" + std::to_string(size_) + " bytes)";
            }
            mapped_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
            if (mapped_ == MAP_FAILED) {
                mapped_ = nullptr;
                return std::strerror(errno);
            }
            return {};
        }
        BoundedRead read = readToEnd(STDIN_FILENO, ReadBound{most, std::nullopt});
        if (!read.whole()) {
            return read.reason();
        }
        read_ = std::move(read.bytes);
        return {};
    }
    std::string_view bytes() const {
        return mapped_ != nullptr ? std::string_view(static_cast<const char*>(mapped_), size_)
                                  : std::string_view(read_);
    }
    ~Input() {
        if (mapped_ != nullptr) {
            ::munmap(mapped_, size_);
        }
    }

  private:
    void* mapped_ = nullptr;
    std::size_t size_ = 0;
    std::string read_;
};

std::string readInput(std::string_view kind, StreamWriter& out) {
    const bool package = kind == "apkg";
    Input input;
    std::string why = input.open(package ? SIZE_MAX : kMostDocumentBytes);
    if (!why.empty()) {
        return why;
    }
    return package ? readAnkiPackage(input.bytes(), out) : readKvtmlDocument(input.bytes(), out);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 || (std::strcmp(argv[1], "apkg") != 0 && std::strcmp(argv[1], "kvtml") != 0)) {
        writeAll(STDERR_FILENO, "Usage: lexbrio-read-package apkg|kvtml <FILE\n");
        return 2;
    }
    // The import stops reading only when it gives up: a write then fails and the reader ends.
    ::signal(SIGPIPE, SIG_IGN);
    const rlimit cpu{kMostSeconds, kMostSeconds};
    ::setrlimit(RLIMIT_CPU, &cpu);
    StreamWriter out(STDOUT_FILENO);
    std::string why;
    try {
        why = readInput(argv[1], out);
    } catch (const std::bad_alloc&) {
        why = std::string("not enough memory to read the ") +
              (std::strcmp(argv[1], "apkg") == 0 ? "package" : "document");
    } catch (const std::exception& error) {
        why = error.what();
    }
    if (!why.empty()) {
        out.record("error", why);
        out.flush();
        return 1;
    }
    out.record("end", "-");
    return out.flush() ? 0 : 1;
}
