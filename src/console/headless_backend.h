// A backend without a terminal: keys come from a script, the screen is read back directly.
#pragma once

#include <deque>
#include <string_view>

#include "console/backend.h"

namespace lexbrio {

// Keys in the order they are typed. Texts are code page 437 bytes, one key per byte.
class KeyScript {
  public:
    KeyScript& text(std::string_view bytes);
    KeyScript& key(std::uint8_t code);
    KeyScript& extended(std::uint8_t scanCode);
    KeyScript& enter() { return key(13); }
    KeyScript& escape() { return key(27); }
    KeyScript& backspace() { return key(8); }
    KeyScript& line(std::string_view bytes) { return text(bytes).enter(); }
    KeyScript& up() { return extended(72); }
    KeyScript& down() { return extended(80); }
    KeyScript& left() { return extended(75); }
    KeyScript& right() { return extended(77); }

    std::deque<Key> keys;
};

class HeadlessBackend : public Backend {
  public:
    HeadlessBackend(int width, int height, KeyScript keys = {});

    int width() const override { return width_; }
    int height() const override { return height_; }
    void show(const Screen&) override { ++shows; }
    // Throws InputEnded(1) when the script has run out: a test never hangs.
    Key waitKey() override;

    KeyScript script;
    long shows = 0;
    long keysRead = 0;

  private:
    int width_;
    int height_;
};

}  // namespace lexbrio
