#include "wordlist/list_utf8.h"

#include <algorithm>
#include <iterator>

#include "base/cp437.h"

namespace lexbrio {

namespace {

// The glyphs of LF, CR and byte 26 (◙, ♪ and →) in UTF-8.
constexpr std::string_view kUnstorableGlyphs[] = {"\xE2\x97\x99", "\xE2\x99\xAA", "\xE2\x86\x92"};

}  // namespace

bool isUtf8ListData(std::string_view data) {
    if (data.starts_with(kUtf8ByteOrderMark)) {
        return true;
    }
    const bool beyondAscii = std::any_of(
        data.begin(), data.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && isUtf8(data);
}

void utf8ListDataToCp437(std::string& data) {
    // In place, a piece at a time: the code page 437 text is never longer than the UTF-8 it
    // comes from, so a file's bytes stay the only copy of them in memory.
    constexpr std::size_t kPiece = 4096;
    std::size_t from = data.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
    std::size_t to = 0;
    while (from < data.size()) {
        std::size_t end = std::min(from + kPiece, data.size());
        // Back to the start of a character, so that no character is split between pieces.
        while (end < data.size() && end > from + 3 &&
               (static_cast<unsigned char>(data[end]) & 0xC0) == 0x80) {
            --end;
        }
        std::string piece;
        std::string_view rest = std::string_view(data).substr(from, end - from);
        while (!rest.empty()) {
            const auto glyph =
                std::find_if(std::begin(kUnstorableGlyphs), std::end(kUnstorableGlyphs),
                             [&](std::string_view g) { return rest.starts_with(g); });
            if (glyph != std::end(kUnstorableGlyphs)) {
                piece += ' ';
                rest.remove_prefix(glyph->size());
            } else {
                piece += rest.front();
                rest.remove_prefix(1);
            }
        }
        const std::string converted = utf8ToCp437(piece, '?');
        std::copy(converted.begin(), converted.end(), data.begin() + static_cast<long>(to));
        to += converted.size();
        from = end;
    }
    data.resize(to);
}

}  // namespace lexbrio
