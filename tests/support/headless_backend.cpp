/*
 * Builds scripted key queues and feeds them to the program in place of a keyboard. The KeyScript
 * methods append to one deque and return the script, so calls chain in typing order; the backend
 * takes a script over and waitKey uses it up from the front.
 */
#include "support/headless_backend.h"

#include "base/cp437.h"

namespace lexbrio {

KeyScript& KeyScript::text(std::string_view bytes) {
    for (const char byte : bytes) {
        key(static_cast<std::uint8_t>(byte));
    }
    return *this;
}

KeyScript& KeyScript::key(std::uint8_t code) {
    keys.push_back({false, code});
    return *this;
}

KeyScript& KeyScript::extended(std::uint8_t scanCode) {
    keys.push_back({true, scanCode});
    return *this;
}

KeyScript& KeyScript::glyph(std::uint8_t code) {
    keys.push_back({.code = code, .glyph = true});
    return *this;
}

KeyScript& KeyScript::outsideCodePage() {
    keys.push_back({.outsideCodePage = true});
    return *this;
}

KeyScript& KeyScript::characters(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t ch = 0;
        // The loop has no step of its own: pos must move on inside decodeUtf8, after bad bytes
        // too, or it would never end.
        if (!decodeUtf8(text, pos, ch)) {
            outsideCodePage();
            continue;
        }
        const int byte = ch < 0x80 ? static_cast<int>(ch) : unicodeToCp437(ch);
        if (byte < 0) {
            keys.push_back({.outsideCodePage = true, .character = ch});
        } else {
            // A glyph such as ◘ maps to code 8 and is flagged, while a typed byte 8 is below 0x80
            // and stays the Backspace key.
            const bool glyph = ch >= 0x80 && byte < ' ';
            keys.push_back({.code = static_cast<std::uint8_t>(byte), .glyph = glyph});
        }
    }
    return *this;
}

HeadlessBackend::HeadlessBackend(int width, int height, KeyScript keys)
    : script(std::move(keys)), width_(width), height_(height) {}

Key HeadlessBackend::waitKey() {
    // Checked before the count goes up, so keysRead counts only keys handed out.
    if (script.keys.empty()) {
        throw InputEnded(1, "the key script ran out");
    }
    const Key key = script.keys.front();
    script.keys.pop_front();
    ++keysRead;
    return key;
}

}  // namespace lexbrio
