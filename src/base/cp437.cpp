/*
 * Converts text between code page 437 bytes and UTF-8, one character at a time. Two glyph tables
 * serve the direction from byte to Unicode, and a map built from them on first use serves the way
 * back, so the two directions cannot disagree. The whole-string functions loop over these
 * single-character steps and differ mainly in how they treat control bytes and byte 127. UTF-8
 * input is read through one strict decoder that moves forward even on bad bytes, which is what
 * lets its callers' loops end.
 */
#include "base/cp437.h"

#include <array>
#include <unordered_map>

namespace lexbrio {
namespace {

// Bytes 0-31 and 127-255 as the PC's character generator draws them; 32-126 are ASCII.
constexpr char32_t kLowGlyphs[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Indexed by byte - 127, so byte 128 is entry 1 (U+00C7) and byte 255 is entry 128, the last.
constexpr char32_t kHighGlyphs[129] = {
    U'\u2302',  // 127
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

// Built once, on the first call, and only read afterwards. Its keys are the glyphs and not the
// control codes: U+25CB finds byte 9, while U+0009 and U+007F find nothing.
const std::unordered_map<char32_t, std::uint8_t>& reverseTable() {
    static const auto table = [] {
        std::unordered_map<char32_t, std::uint8_t> map;
        // Byte 0 has no character of its own: a typed space is 32.
        for (int byte = 1; byte < 256; ++byte) {
            // emplace keeps the first entry for a key, so starting at 0 would make a space come
            // back as byte 0.
            map.emplace(cp437ToUnicode(static_cast<std::uint8_t>(byte)),
                        static_cast<std::uint8_t>(byte));
        }
        return map;
    }();
    return table;
}

}  // namespace

// The caller must pass a pos inside the text, since the lead byte is read unchecked. On failure ch
// keeps its old value. Each following byte adds six bits: E2 98 BA starts with 2, becomes 0x98 and
// ends as U+263A.
bool decodeUtf8(std::string_view in, std::size_t& pos, char32_t& ch) {
    const auto lead = static_cast<unsigned char>(in[pos]);
    int extra = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ch = lead;
        ++pos;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        ++pos;
        return false;
    }
    // The sum is the index of the character's last byte: a three-byte lead at 4 in a text of 6
    // bytes would need index 6, so it is cut off.
    if (pos + static_cast<std::size_t>(extra) >= in.size()) {
        ++pos;
        return false;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(in[pos + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead is skipped, so that a good character right after it is not lost: C3 41
            // fails once and then gives "A".
            ++pos;
            return false;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // The least value that needs each count of extra bytes; a smaller one is an overlong form, as
    // C0 AF, which would give 0x2F. Surrogates are refused too, so each character has a single
    // accepted spelling.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return false;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    ch = value;
    return true;
}

// Steps back over continuation bytes (10xxxxxx) to the byte that began them: in 61 C3 A9 it goes
// from 2 to 1. An empty text would wrap the index round, and the test against 0 stops the walk in
// a text of continuation bytes alone.
std::size_t lastCharacterStart(std::string_view text) {
    std::size_t last = text.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) {
        --last;
    }
    return last;
}

char32_t lastCharacter(std::string_view text) {
    std::size_t pos = lastCharacterStart(text);
    char32_t ch = U'?';
    return decodeUtf8(text, pos, ch) ? ch : U'?';
}

char32_t cp437ToUnicode(std::uint8_t byte) {
    if (byte < 32) {
        return kLowGlyphs[byte];
    }
    if (byte < 127) {
        return byte;
    }
    return kHighGlyphs[byte - 127];
}

// ASCII from 32 to 126 is found here as well, but control codes give -1, so callers that want them
// kept must handle them first.
int unicodeToCp437(char32_t ch) {
    const auto& table = reverseTable();
    const auto found = table.find(ch);
    return found == table.end() ? -1 : found->second;
}

std::string cp437ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<std::uint8_t>(byte);
        // Printable ASCII and control bytes pass unchanged: a file name keeps its own bytes.
        // Byte 127 is the house glyph, not the delete control of ASCII.
        if (code < 127) {
            out += byte;
        } else {
            appendUtf8(out, cp437ToUnicode(code));
        }
    }
    return out;
}

// Differs from cp437ToUtf8 in byte 127 alone, which stays a control code here. utf8ToCp437 turns
// the result of either back into the same bytes.
std::string cp437TextToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<std::uint8_t>(byte);
        if (code < 0x80) {
            out += byte;
        } else {
            appendUtf8(out, cp437ToUnicode(code));
        }
    }
    return out;
}

// The lead byte's high bits tell the length and the rest carry six bits each: U+00E9 becomes C3
// A9. Glyphs from the tables take three bytes at most.
void appendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

std::string cp437GlyphsToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    }
    return out;
}

// Control codes are looked up by their own value, so a tab becomes U+25CB and a zero byte a space.
std::string controlGlyphsToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        // decodeUtf8 moves pos, so the start is kept for copying the character's original bytes.
        const std::size_t start = pos;
        char32_t ch = 0;
        if (!decodeUtf8(text, pos, ch)) {
            out += '?';
        } else if (ch < 32 || ch == 127) {
            appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(ch)));
        } else {
            out.append(text, start, pos - start);
        }
    }
    return out;
}

bool isUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    char32_t ch = 0;
    while (pos < bytes.size()) {
        if (!decodeUtf8(bytes, pos, ch)) {
            return false;
        }
    }
    return true;
}

// Each undecodable byte counts and is replaced singly, as is each character without a code: "é€"
// gives 0x82 and the replacement, with one counted.
std::string utf8ToCp437(std::string_view utf8, char replacement, std::size_t* replaced) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    std::size_t missing = 0;
    while (pos < utf8.size()) {
        char32_t ch = 0;
        if (!decodeUtf8(utf8, pos, ch)) {
            out += replacement;
            ++missing;
            continue;
        }
        // Must come before the lookup, which has no entry for control codes and would replace tabs
        // and line ends.
        if (ch < 128) {
            out += static_cast<char>(ch);
            continue;
        }
        const int byte = unicodeToCp437(ch);
        missing += byte < 0 ? 1 : 0;
        out += byte < 0 ? replacement : static_cast<char>(byte);
    }
    if (replaced != nullptr) {
        *replaced = missing;
    }
    return out;
}

}  // namespace lexbrio
