/*
 * Copies well-formed characters through whole and puts one "?" for each control character or
 * failed decode; the loop needs decodeUtf8 to move `pos` on even when it fails.
 */
#include "base/shown_text.h"

#include "base/cp437.h"

namespace lexbrio {

std::string shownText(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t start = pos;
        char32_t ch = 0;
        const bool character = decodeUtf8(bytes, pos, ch);
        if (!character || ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {
            shown += '?';
        } else {
            shown.append(bytes.substr(start, pos - start));
        }
    }
    return shown;
}

}  // namespace lexbrio
