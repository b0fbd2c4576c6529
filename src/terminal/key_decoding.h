// Turning the bytes a terminal sends for keys into the PC keyboard's keys.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace lexbrio {

// A typed character, by its code point: a character the code page lacks is a key that says
// so and carries it, for the inputs that hold any character to take and the others to ignore.
Key decodeCharacter(char32_t character);

// A key as the terminal description lists it: the bytes the key sends and the PC key it is.
struct KeySequence {
    std::string bytes;
    Key key;
};

// How typed bytes outside ASCII become characters: UTF-8, or one byte a character through a
// table of the 128 upper bytes (kNone where the character set has nothing).
struct CharacterSet {
    static constexpr char32_t kNone = 0xFFFFFFFF;
    bool utf8 = true;
    std::array<char32_t, 128> upperHalf{};

    static CharacterSet utf8Encoding() { return {}; }
    // The character type of the program's locale (LC_CTYPE).
    static CharacterSet ofLocale();
};

// The wait for the rest of a sequence after Esc: `value` (ESCDELAY's milliseconds) when it is
// a number, else 50 ms.
std::chrono::milliseconds escapeDelayFrom(const char* value);

// Decodes the terminal's bytes as they are read, however they are split across reads: UTF-8
// (or the locale's single-byte set), and escape sequences in every form terminals send for
// the PC's keys, whatever the terminal description says (CSI, 8-bit CSI and SS3, with or
// without a modifier parameter, rxvt's, st's and the Linux console's forms, and any of them
// after an Esc, as Alt sends them), besides the forms the description lists. Every other
// complete sequence (CSI, SS3, OSC, DCS, SOS, PM, APC, a mouse report) gives no key; of them
// the terminal's answer to the cursor colour question is kept (see takeCursorColour()). Time
// comes in from the caller, so that the decoder is a pure function of bytes and times.
class KeyDecoder {
  public:
    using Clock = std::chrono::steady_clock;
    // No key's escape sequence is longer; of a longer one (a report of some kind), swallowed
    // whole, no more than this is held.
    static constexpr std::size_t kLongestSequence = 32;

    KeyDecoder(std::chrono::milliseconds escapeDelay, std::vector<KeySequence> terminalKeys = {},
               CharacterSet characters = CharacterSet::utf8Encoding());

    // The keys that the bytes read at `now` complete. Bytes held from before that waited
    // longer than the Esc delay are settled first (see expire()).
    std::vector<Key> feed(std::string_view bytes, Clock::time_point now);

    // When the bytes held (an Esc, an unfinished sequence or character) stop waiting for more;
    // nothing when none are held.
    std::optional<Clock::time_point> deadline() const;

    // What the held bytes are once nothing more came in time: a lone Esc is Esc; Esc and one
    // more character (Alt+[) are Esc and that character; an unfinished sequence is dropped;
    // an unfinished character is a character outside the code page.
    std::vector<Key> expire();

    // The cursor colour the terminal last answered with (OSC 12 ; colour, ended by BEL or ST),
    // as it names it ("rgb:0000/0000/0000"), once; nothing when no answer came since.
    std::optional<std::string> takeCursorColour();

    // How many bytes of an unfinished escape sequence are held for the rest of it. Only the
    // tests ask (the fuzzer holds it to kLongestSequence); it reads what no test support can.
    std::size_t heldBytes() const { return sequence_.size(); }

  private:
    enum class State { ground, utf8, escape, csi, linuxFunction, ss3, string, stringEscape, mouse };

    // One byte, by the state it comes in: each state's bytes have a function of their own.
    void take(unsigned char byte, std::vector<Key>& out);
    void ground(unsigned char byte, std::vector<Key>& out);
    void takeUtf8(unsigned char byte, std::vector<Key>& out);
    void startEscape(unsigned char byte, std::vector<Key>& out);
    void takeSequenceByte(unsigned char byte, std::vector<Key>& out);
    void takeStringByte(unsigned char byte);
    void takeStringEscape(unsigned char byte, std::vector<Key>& out);
    void finishString();
    void takeMouseByte(unsigned char byte, std::vector<Key>& out);
    void hold(unsigned char byte);
    void abandon(unsigned char byte, std::vector<Key>& out);
    void finishSequence(std::vector<Key>& out);
    std::optional<Key> terminalKey(std::string_view bytes) const;
    void reset();

    std::chrono::milliseconds escapeDelay_;
    std::vector<KeySequence> terminalKeys_;
    CharacterSet characters_;

    State state_ = State::ground;
    std::string sequence_;    // the held bytes of an escape sequence, from the Esc
    bool overlong_ = false;   // the sequence outgrew sequence_, which then keeps its start
    std::string stringBody_;  // a string sequence's content, up to one byte past the longest
    std::optional<std::string> cursorColour_;
    bool altEscape_ = false;  // an Esc came right before the sequence's own: Alt
    bool eightBit_ = false;   // begun by the one byte 0x9B, held as ESC [
    bool mouseLead_ = false;  // a mouse report's character awaits its second UTF-8 byte
    int remaining_ = 0;       // still to come: bytes of a UTF-8 character, characters of a report
    char32_t codePoint_ = 0;
    char32_t minimum_ = 0;  // the least code point of the UTF-8 length begun
    Clock::time_point lastByte_{};
};

}  // namespace lexbrio
