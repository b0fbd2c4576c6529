// Feeds any bytes to the package reader, as an Anki package and as a KDE vocabulary document,
// and checks what it promises: no crash, hang or stray access (the sanitizers, libFuzzer's
// timeout); a stream that the import reads back in its format, whatever the input; and that
// stream's notes read into words without harm.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "decks/package_deck.h"
#include "decks/package_stream.h"
#include "packages/anki_package.h"
#include "packages/kvtml_document.h"
#include "packages/stream_writer.h"

namespace {

using namespace lexbrio;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "package reader fuzz: %s\n", what);
    std::abort();
}

// What the reader writes for `input`, with its end or error record, as the helper writes it.
template <typename Reader>
std::string streamOf(std::string_view input, Reader read) {
    const int fd = ::memfd_create("stream", MFD_CLOEXEC);
    if (fd < 0) {
        fail("no memory file");
    }
    {
        StreamWriter out(fd);
        const std::string why = read(input, out);
        out.record(why.empty() ? "end" : "error", why.empty() ? "-" : why);
        out.flush();
    }
    std::string stream(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
    if (::pread(fd, stream.data(), stream.size(), 0) != static_cast<ssize_t>(stream.size())) {
        fail("the stream cannot be read back");
    }
    ::close(fd);
    return stream;
}

void checkStream(const std::string& stream) {
    const PackageContent content = readPackageStream(stream);
    if (content.error.find("format") != std::string::npos ||
        content.error.find("cut short") != std::string::npos) {
        fail("the reader wrote a stream the import cannot read");
    }
    const DeckReading read = readPackageDeck(content, {}, std::nullopt);
    if (!read.error.empty() && !read.words.empty()) {
        fail("a package that cannot be read gave words");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkStream(streamOf(input, readAnkiPackage));
    checkStream(streamOf(input, readKvtmlDocument));
    // The import's side alone, on any bytes: a stream it refuses or reads.
    const PackageContent content = readPackageStream(input);
    const DeckReading read = readPackageDeck(content, {}, std::nullopt);
    (void)read;
    return 0;
}
