#include "decks/file_kind.h"

#include <algorithm>
#include <array>

#include "base/fixed_text.h"
#include "base/number_text.h"

namespace lexbrio {
namespace {

struct Signature {
    FixedText<16> bytes;
    FileKind kind;
    FixedText<24> name;  // what the file is, as a message says it
};

using namespace std::string_view_literals;

// The signatures' zero bytes are their own: SQLite's ends in one.
constexpr std::array<Signature, 10> kSignatures = {{
    {"PK\x03\x04", FileKind::zipArchive, "a ZIP archive"},
    {"PK\x05\x06", FileKind::zipArchive, "a ZIP archive"},  // one without files
    {"SQLite format 3\0", FileKind::sqlite, "an SQLite database"},
    {"\x28\xB5\x2F\xFD", FileKind::zstd, "zstd-compressed data"},
    {"\x1F\x8B", FileKind::gzip, "gzip-compressed data"},
    {"\x89PNG\r\n\x1A\n", FileKind::png, "a PNG picture"},
    {"\xFF\xD8\xFF", FileKind::jpeg, "a JPEG picture"},
    {"GIF87a", FileKind::gif, "a GIF picture"},
    {"GIF89a", FileKind::gif, "a GIF picture"},
    {"%PDF-", FileKind::pdf, "a PDF document"},
}};

bool utf16Mark(std::string_view head) {
    return head.starts_with("\xFF\xFE"sv) || head.starts_with("\xFE\xFF"sv);
}

// Whether the text's first element is <kvtml ...>: after an XML declaration, comments, a
// DOCTYPE and spaces.
bool kvtmlRoot(std::string_view head) {
    if (head.starts_with("\xEF\xBB\xBF"sv)) {
        head.remove_prefix(3);
    }
    std::size_t at = 0;
    for (;;) {
        at = head.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos || head[at] != '<' || at + 1 >= head.size()) {
            return false;
        }
        const char next = head[at + 1];
        if (next != '?' && next != '!') {
            return head.substr(at + 1, 5) == "kvtml";
        }
        at = head.find('>', at);
        if (at == std::string_view::npos) {
            return false;
        }
        ++at;
    }
}

constexpr std::size_t kShortestMeasured = 4096;

bool controlByte(unsigned char byte) {
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
}

}  // namespace

FileKindFound fileKind(std::string_view head) {
    FileKindFound found;
    for (const Signature& signature : kSignatures) {
        if (head.starts_with(signature.bytes.view())) {
            found.kind = signature.kind;
            return found;
        }
    }
    if (utf16Mark(head)) {
        return found;
    }
    if (kvtmlRoot(head.substr(0, 4096))) {
        found.kind = FileKind::kdeVocabulary;
        return found;
    }
    found.sampled = std::min(head.size(), kKindSampleBytes);
    for (std::size_t i = 0; i < found.sampled; ++i) {
        found.controlBytes += controlByte(static_cast<unsigned char>(head[i])) ? 1 : 0;
    }
    // A short deck is measured as if it were 4 KiB long, so that a stray zero byte in a few
    // lines is still reported as one, not taken for a binary file.
    const std::size_t measured = std::max(found.sampled, kShortestMeasured);
    if (found.controlBytes * 100 > measured * kMostControlPercent) {
        found.kind = FileKind::controlBytes;
    }
    return found;
}

std::string notTextReason(const FileKindFound& found) {
    // By index: clang makes a search for the entry itself a table of pointers to the
    // entries, which the loader relocates at every start.
    for (std::size_t i = 0; i < kSignatures.size(); ++i) {
        if (kSignatures[i].kind == found.kind) {
            return "it is " + std::string(kSignatures[i].name) + ", not a text deck";
        }
    }
    return "it is not text: " + withThousands(static_cast<long long>(found.controlBytes)) +
           " of its first " + withThousands(static_cast<long long>(found.sampled)) +
           " bytes are zero bytes or control characters";
}

}  // namespace lexbrio
