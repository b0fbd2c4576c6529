// The seam between the in-memory screen and whatever shows it and types into it.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "console/screen.h"

namespace lexbrio {

// One key as the PC keyboard reports it: a character code, or an extended key's scan code,
// which the key read delivers as 0 followed by the scan code.
struct Key {
    bool extended = false;
    std::uint8_t code = 0;
    // Typed as the glyph the PC shows for a control code (◘ for 8), not as the control key
    // itself (Backspace): the inputs store the one and act on the other.
    bool glyph = false;
    // A typed character the PC's character set lacks (or bytes that make no character at all);
    // `code` means nothing then.
    bool outsideCodePage = false;
    // The character the PC lacks, for the inputs that hold any; 0 when the bytes made none.
    char32_t character = 0;
    bool operator==(const Key&) const = default;
};

// Input is over for good (the terminal went away, a signal, or a test script ran out):
// the program unwinds and exits with `exitStatus`.
class InputEnded : public std::runtime_error {
  public:
    explicit InputEnded(int status, const char* why = "input ended")
        : std::runtime_error(why), exitStatus(status) {}
    int exitStatus;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Brings the user's view up to date with `screen` (cells, cursor, bells).
    virtual void show(const Screen& screen) = 0;
    // Blocks until the next key, using no CPU while waiting. Throws InputEnded.
    virtual Key waitKey() = 0;
};

}  // namespace lexbrio
