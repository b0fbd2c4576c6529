#include "base/unicode_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/cp437.h"

namespace lexbrio {
namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isMark(utf8proc_category_t category) {
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
           category == UTF8PROC_CATEGORY_ME;
}

// utf8proc has no emoji property, and Debian's emoji data would be a build dependency and a
// generated table for what two ranges say. Every character shown as a picture by default
// (Emoji_Presentation) is East Asian wide since Unicode 9, and outside the pictograph planes
// those lie among the symbols of U+2000-U+2BFF (⌚, ☔, ✅, ⭐), where no other symbol is wide;
// U+1F000-U+1FAFF holds the pictographs, emoticons, flags and their skin tones. The keycap,
// the picture selector and the tags that spell a subdivision's flag make emoji of what they
// follow. The emoji that are shown as text by default (©, ☺, ♥, ‼) are ordinary one-cell
// symbols, and five of them are code page 437 glyphs.
bool isEmoji(char32_t ch, utf8proc_category_t category, int width) {
    if (ch >= 0x1F000 && ch <= 0x1FAFF) {
        return true;
    }
    if (ch == 0x20E3 || ch == 0xFE0F || (ch >= 0xE0020 && ch <= 0xE007F)) {
        return true;
    }
    return ch >= 0x2000 && ch <= 0x2BFF && category == UTF8PROC_CATEGORY_SO && width == 2;
}

bool isStoredControl(char32_t ch) {
    return (ch >= 1 && ch < 32 && ch != 10 && ch != 13 && ch != 26) || ch == 127;
}

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count) {
        char32_t ch = 0;
        decodeUtf8(utf8, pos, ch);
    }
    return count;
}

}  // namespace

std::string wellFormedUtf8(std::string_view bytes) {
    if (isUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t start = pos;
        char32_t ch = 0;
        if (decodeUtf8(bytes, pos, ch)) {
            out.append(bytes, start, pos - start);
        } else {
            out += '?';
        }
    }
    return out;
}

std::string toNfc(std::string_view utf8) {
    // ASCII is NFC already: the common case costs no copy through the library.
    if (isAscii(utf8) || !isUtf8(utf8)) {
        return std::string(utf8);
    }
    utf8proc_uint8_t* composed = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                     static_cast<utf8proc_ssize_t>(utf8.size()), &composed,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(composed, &std::free);
    if (length < 0) {
        return std::string(utf8);
    }
    return std::string(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(length));
}

char32_t storedCharacter(char32_t ch) {
    if (ch < 0x80) {
        return ch;
    }
    const int byte = unicodeToCp437(ch);
    return (byte >= 1 && byte < 32) || byte == 127 ? static_cast<char32_t>(byte) : ch;
}

std::string toStoredText(std::string_view utf8) {
    std::string composed = toNfc(utf8);
    if (isAscii(composed) || !isUtf8(composed)) {
        return composed;
    }
    std::string stored;
    stored.reserve(composed.size());
    for (std::size_t pos = 0; pos < composed.size();) {
        char32_t ch = 0;
        decodeUtf8(composed, pos, ch);
        appendUtf8(stored, storedCharacter(ch));
    }
    return stored;
}

int cellWidth(char32_t ch) {
    if (ch < 0x80) {
        return 1;
    }
    if (ch > 0x10FFFF) {
        return 1;
    }
    const auto codepoint = static_cast<utf8proc_int32_t>(ch);
    if (isMark(utf8proc_category(codepoint))) {
        return 0;
    }
    const int width = utf8proc_charwidth(codepoint);
    if (width == 1 || unicodeToCp437(ch) >= 0) {
        return 1;
    }
    return std::min(width, 2);
}

int cellsOf(std::string_view utf8) {
    int cells = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t ch = 0;
        cells += decodeUtf8(utf8, pos, ch) ? cellWidth(ch) : 1;
    }
    return cells;
}

std::string_view cutToCells(std::string_view utf8, int cells) {
    int used = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t next = pos;
        char32_t ch = 0;
        const int width = decodeUtf8(utf8, next, ch) ? cellWidth(ch) : 1;
        if (used + width > cells) {
            break;
        }
        used += width;
        pos = next;
    }
    return utf8.substr(0, pos);
}

std::string_view refusalReason(Refusal refusal) {
    switch (refusal) {
        case Refusal::none:
            return "";
        case Refusal::rightToLeft:
            return "a right-to-left script, which Lexbrio cannot show yet";
        case Refusal::unjoinedMark:
            return "a script whose marks do not join the letter before them, which Lexbrio "
                   "cannot show yet";
        case Refusal::emoji:
            return "emoji, which Lexbrio cannot show";
        case Refusal::controlOrFormat:
            return "control or format characters, which no text holds";
        case Refusal::unassigned:
            return "characters that Unicode does not assign";
        case Refusal::notUtf8:
            break;
    }
    return "bytes that are not UTF-8";
}

Refusal refusalOf(char32_t ch) {
    ch = storedCharacter(ch);
    if (ch < 0x80) {
        return ch == 0x20 || (ch > 0x20 && ch < 0x7F) || isStoredControl(ch)
                   ? Refusal::none
                   : Refusal::controlOrFormat;
    }
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        return Refusal::notUtf8;
    }
    const utf8proc_property_t* property = utf8proc_get_property(static_cast<utf8proc_int32_t>(ch));
    const auto category = static_cast<utf8proc_category_t>(property->category);
    const int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(ch));
    if (isEmoji(ch, category, width)) {
        return Refusal::emoji;
    }
    switch (category) {
        case UTF8PROC_CATEGORY_CN:
        case UTF8PROC_CATEGORY_CO:
        case UTF8PROC_CATEGORY_CS:
            return Refusal::unassigned;
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
            return Refusal::controlOrFormat;
        default:
            break;
    }
    if (property->bidi_class == UTF8PROC_BIDI_CLASS_R ||
        property->bidi_class == UTF8PROC_BIDI_CLASS_AL) {
        return Refusal::rightToLeft;
    }
    // A mark, or a letter that takes no cell of its own (a hangul vowel or final consonant):
    // it shows only as part of the character before it.
    if (isMark(category) || width == 0) {
        return Refusal::unjoinedMark;
    }
    return Refusal::none;
}

Refusal textRefusal(std::string_view utf8) {
    if (!isUtf8(utf8)) {
        return Refusal::notUtf8;
    }
    const std::string composed = toNfc(utf8);
    for (std::size_t pos = 0; pos < composed.size();) {
        char32_t ch = 0;
        decodeUtf8(composed, pos, ch);
        if (const Refusal refusal = refusalOf(ch); refusal != Refusal::none) {
            return refusal;
        }
    }
    return Refusal::none;
}

TypedResult appendTyped(std::string& text, char32_t ch, int cells) {
    ch = storedCharacter(ch);
    const Refusal refusal = refusalOf(ch);
    if (refusal != Refusal::none && refusal != Refusal::unjoinedMark) {
        return {Typed::refused, refusal};
    }
    std::string candidate = text;
    appendUtf8(candidate, ch);
    candidate = toNfc(candidate);
    // A character that composes with the one before it leaves the count as it was; a mark that
    // does not stays a character of its own, which no text holds.
    const bool composed = characterCount(candidate) == characterCount(text);
    if (refusal == Refusal::unjoinedMark && !composed) {
        return {Typed::refused, refusal};
    }
    if (cellsOf(candidate) > cells) {
        return {Typed::noRoom, Refusal::none};
    }
    text = std::move(candidate);
    return {composed ? Typed::composed : Typed::added, Refusal::none};
}

}  // namespace lexbrio
