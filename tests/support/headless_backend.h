// A backend without a terminal: keys come from a script, the screen is read back directly.
#pragma once

#include <deque>
#include <string_view>

#include "console/backend.h"
#include "console/keys.h"

namespace lexbrio {

// Keys in the order they are typed. Texts are code page 437 bytes, one key per byte.
class KeyScript {
  public:
    KeyScript& text(std::string_view bytes);
    KeyScript& key(std::uint8_t code);
    KeyScript& extended(std::uint8_t scanCode);
    // A control code typed as the glyph the PC shows for it (◘ for 8), not as the key.
    KeyScript& glyph(std::uint8_t code);
    // Typed bytes that make no character (a typed character the PC lacks, before the inputs
    // took any character).
    KeyScript& outsideCodePage();
    // Each character of UTF-8 `text` as a terminal's key: the PC's byte where the code page has
    // the character (a control code's glyph as that glyph), else the character itself.
    KeyScript& characters(std::string_view text);
    KeyScript& enter() { return key(kEnter); }
    KeyScript& escape() { return key(kEscape); }
    KeyScript& backspace() { return key(kBackspace); }
    KeyScript& line(std::string_view bytes) { return text(bytes).enter(); }
    KeyScript& up() { return extended(scan::kUp); }
    KeyScript& down() { return extended(scan::kDown); }
    KeyScript& left() { return extended(scan::kLeft); }
    KeyScript& right() { return extended(scan::kRight); }

    std::deque<Key> keys;
};

class HeadlessBackend : public Backend {
  public:
    HeadlessBackend(int width, int height, KeyScript keys = {});

    int width() const override { return width_; }
    int height() const override { return height_; }
    void show(const Screen&) override {}
    // Throws InputEnded(1) when the script has run out: a test never hangs.
    Key waitKey() override;

    KeyScript script;
    long keysRead = 0;

  private:
    int width_;
    int height_;
};

}  // namespace lexbrio
