#include "decks/text_encoding.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "base/cp437.h"

namespace lexbrio {
namespace {

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// Windows-1252 bytes 0x80-0x9F; the five it leaves undefined keep their C1 control codes, as
// browsers decode them. Every other byte is its Latin-1 character.
constexpr char32_t kWindows1252High[32] = {
    U'\u20AC', U'\u0081', U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', U'\u008D', U'\u017D', U'\u008F',
    U'\u0090', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', U'\u009D', U'\u017E', U'\u0178'};

// Builds the UTF-8 text a character at a time, making every line end a LF and keeping count of
// the line for what it reports. It either appends to the text, or writes over the very bytes
// it decodes: decoding UTF-8 never makes the text longer, so what it writes never passes what
// it has still to read.
class TextBuilder {
  public:
    TextBuilder(DecodedText& out, bool inPlace) : out_(out), inPlace_(inPlace) {}

    // `ch`, which stands as `source` in the input when that is UTF-8.
    void add(char32_t ch, std::string_view source = {}) {
        const bool afterCr = afterCr_;
        afterCr_ = ch == U'\r';
        if (ch == U'\n' && afterCr) {
            return;  // the LF of a CR LF, already ended
        }
        if (ch == 0) {
            out_.zeroBytes.push_back(line_);
            return;
        }
        if (ch == U'\r' || ch == U'\n') {
            put("\n");
            ++line_;
            return;
        }
        if (!source.empty()) {
            put(source);
        } else {
            appendUtf8(out_.text, ch);
        }
    }

    void addUnreadable() {
        afterCr_ = false;
        out_.unreadable.push_back(line_);
        put("?");
    }

    // Ends the text written in place at what was written.
    void finish() {
        if (inPlace_) {
            out_.text.resize(written_);
        }
    }

  private:
    void put(std::string_view bytes) {
        if (inPlace_) {
            std::memmove(out_.text.data() + written_, bytes.data(), bytes.size());
            written_ += bytes.size();
        } else {
            out_.text.append(bytes);
        }
    }

    DecodedText& out_;
    bool inPlace_;
    std::size_t written_ = 0;
    int line_ = 1;
    bool afterCr_ = false;
};

// The UTF-8 text in `out.text` from `from` on, decoded where it stands.
void decodeUtf8InPlace(DecodedText& out, std::size_t from) {
    TextBuilder builder(out, true);
    const std::string_view bytes = out.text;
    std::size_t pos = from;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        char32_t ch = 0;
        if (decodeUtf8(bytes, pos, ch)) {
            builder.add(ch, bytes.substr(start, pos - start));
        } else {
            builder.addUnreadable();
        }
    }
    builder.finish();
}

void decodeUtf16Text(std::string_view bytes, bool littleEndian, TextBuilder& builder) {
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<std::uint8_t>(bytes[at]);
        const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
        return littleEndian ? static_cast<char32_t>(first | (second << 8))
                            : static_cast<char32_t>((first << 8) | second);
    };
    std::size_t pos = 0;
    while (pos + 1 < bytes.size()) {
        const char32_t code = unit(pos);
        pos += 2;
        if (code >= 0xD800 && code <= 0xDBFF && pos + 1 < bytes.size()) {
            const char32_t low = unit(pos);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                pos += 2;
                builder.add(0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        if (code >= 0xD800 && code <= 0xDFFF) {
            builder.addUnreadable();
        } else {
            builder.add(code);
        }
    }
    if (pos < bytes.size()) {
        builder.addUnreadable();  // half a code unit at the end
    }
}

void decodeWindows1252Text(std::string_view bytes, TextBuilder& builder) {
    for (const char byte : bytes) {
        const auto code = static_cast<std::uint8_t>(byte);
        builder.add(code >= 0x80 && code < 0xA0 ? kWindows1252High[code - 0x80]
                                                : static_cast<char32_t>(code));
    }
}

// The bytes of `ch` in UTF-8.
std::size_t utf8Length(char32_t ch) {
    return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

// At least the length of the UTF-8 text that UTF-16 `bytes` make, so that the text is made in
// one piece of memory: a surrogate pair's two units make four bytes, any other unit at most three.
std::size_t utf8LengthOfUtf16(std::string_view bytes, bool littleEndian) {
    std::size_t length = 0;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto high = static_cast<std::uint8_t>(bytes[littleEndian ? at + 1 : at]);
        const auto low = static_cast<std::uint8_t>(bytes[littleEndian ? at : at + 1]);
        length +=
            high >= 0xD8 && high <= 0xDF ? 2 : utf8Length(static_cast<char32_t>((high << 8) | low));
    }
    return length + 1;  // the "?" for half a unit at the end
}

// At least the length of the UTF-8 text that Windows-1252 `bytes` make.
std::size_t utf8LengthOfWindows1252(std::string_view bytes) {
    std::size_t length = 0;
    for (const char byte : bytes) {
        const auto code = static_cast<std::uint8_t>(byte);
        length += code < 0x80 ? 1 : code < 0xA0 ? utf8Length(kWindows1252High[code - 0x80]) : 2;
    }
    return length;
}

}  // namespace

std::string_view encodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::utf8:
            return "UTF-8";
        case TextEncoding::utf16le:
        case TextEncoding::utf16be:
            return "UTF-16";
        case TextEncoding::windows1252:
            break;
    }
    return "Windows-1252";
}

DecodedText decodeText(std::string bytes) {
    DecodedText out;
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        out.byteOrderMark = true;
        out.text = std::move(bytes);
        decodeUtf8InPlace(out, kUtf8ByteOrderMark.size());
    } else if (bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark)) {
        out.byteOrderMark = true;
        const bool little = bytes.starts_with(kUtf16LeMark);
        out.encoding = little ? TextEncoding::utf16le : TextEncoding::utf16be;
        const std::string_view units = std::string_view(bytes).substr(2);
        out.text.reserve(utf8LengthOfUtf16(units, little));
        TextBuilder builder(out, false);
        decodeUtf16Text(units, little, builder);
    } else if (isUtf8(bytes)) {
        out.text = std::move(bytes);
        decodeUtf8InPlace(out, 0);
    } else {
        out.encoding = TextEncoding::windows1252;
        out.text.reserve(utf8LengthOfWindows1252(bytes));
        TextBuilder builder(out, false);
        decodeWindows1252Text(bytes, builder);
    }
    return out;
}

}  // namespace lexbrio
