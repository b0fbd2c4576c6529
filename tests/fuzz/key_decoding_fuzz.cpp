// Feeds any bytes to the key decoder, in reads split where the input says and apart by the
// times it says, and checks what the key wait relies on: no crash, stray access or hang (the
// sanitizers, the fuzzer's timeout); only keys the PC keyboard has; the same keys however
// the reads split the bytes while no gap reaches the Esc delay, and where one does, the keys
// of the parts before and after it each decoded whole; nothing held without a deadline, so no
// key is left waiting; and no more than a key's longest sequence held.
//
// The input: one byte of settings (bit 0: a single-byte character set instead of UTF-8; bit 1:
// the terminal's own list of key sequences), then reads, each a header byte (the low four
// bits: the read's length less one; the high four: the time since the read before, in steps
// of kGapStep) and its bytes.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "console/keys.h"
#include "terminal/key_decoding.h"

namespace {

using namespace lexbrio;
using namespace std::chrono_literals;

// Seven gap steps make the delay exactly, so that the fuzzer reaches its very edge.
constexpr auto kEscapeDelay = 49ms;
constexpr auto kGapStep = 7ms;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "key decoding fuzz: %s\n", what);
    std::abort();
}

bool isKnownScanCode(std::uint8_t code) {
    static constexpr std::uint8_t kNamed[] = {
        scan::kCtrl2,    scan::kHome,   scan::kUp,     scan::kPageUp,
        scan::kLeft,     scan::kRight,  scan::kEnd,    scan::kDown,
        scan::kPageDown, scan::kInsert, scan::kDelete, scan::kKeypadCentre,
    };
    for (const std::uint8_t named : kNamed) {
        if (code == named) {
            return true;
        }
    }
    for (int n = 1; n <= 12; ++n) {
        if (code == scan::functionKey(n)) {
            return true;
        }
    }
    return false;
}

void checkKeys(const std::vector<Key>& keys) {
    for (const Key& key : keys) {
        if (key.outsideCodePage) {
            // The character it carries is one, and one the code page lacks (else it would be
            // the PC's key).
            const char32_t ch = key.character;
            if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
                fail("a key carrying no Unicode character");
            }
            if (ch != 0 && unicodeToCp437(ch) >= 0) {
                fail("a character of the code page read as one it lacks");
            }
            continue;
        }
        if (key.extended && !isKnownScanCode(key.code)) {
            fail("an extended key with a scan code the keyboard lacks");
        }
        if (!key.extended && key.code == kExtendedPrefix) {
            fail("a character 0, which the key read would take for an extended key's prefix");
        }
    }
}

// xterm's forms of its keys, as its terminal description lists them, and the Linux console's
// function keys.
std::vector<KeySequence> terminalKeys() {
    auto key = [](std::uint8_t scanCode) { return Key{true, scanCode}; };
    return {
        {"\x1bOA", key(scan::kUp)},           {"\x1bOB", key(scan::kDown)},
        {"\x1bOH", key(scan::kHome)},         {"\x1bOF", key(scan::kEnd)},
        {"\x1b[5~", key(scan::kPageUp)},      {"\x1b[3~", key(scan::kDelete)},
        {"\x1bOu", key(scan::kKeypadCentre)}, {"\x1bOM", Key{false, kEnter}},
        {"\x1bOP", key(scan::kF1)},           {"\x1b[24~", key(scan::kF12)},
        {"\x1b[[A", key(scan::kF1)},          {"\x1b[[E", key(scan::kF5)},
    };
}

// ISO 8859-1, without its C1 controls.
CharacterSet latin1() {
    CharacterSet set;
    set.utf8 = false;
    for (std::size_t i = 0; i < set.upperHalf.size(); ++i) {
        set.upperHalf[i] = i < 0x20 ? CharacterSet::kNone : static_cast<char32_t>(0x80 + i);
    }
    return set;
}

struct Read {
    std::string_view bytes;
    std::chrono::milliseconds gap;
};

class Decoding {
  public:
    Decoding(const std::vector<KeySequence>& keys, const CharacterSet& characters)
        : decoder_(kEscapeDelay, keys, characters) {}

    void feed(std::string_view bytes, KeyDecoder::Clock::time_point now) {
        append(decoder_.feed(bytes, now));
        if (decoder_.heldBytes() > KeyDecoder::kLongestSequence) {
            fail("more held than the longest sequence");
        }
        if (!decoder_.deadline()) {
            KeyDecoder copy = decoder_;
            if (!copy.expire().empty()) {
                fail("keys held without a deadline, which nothing would ever give");
            }
        }
    }

    // As the key wait does when nothing more comes in time.
    void finish() {
        if (decoder_.deadline()) {
            append(decoder_.expire());
        }
    }

    const std::vector<Key>& keys() const { return keys_; }

  private:
    void append(const std::vector<Key>& keys) {
        checkKeys(keys);
        keys_.insert(keys_.end(), keys.begin(), keys.end());
    }

    KeyDecoder decoder_;
    std::vector<Key> keys_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto settings = static_cast<unsigned char>(input[0]);
    const CharacterSet characters = (settings & 1) != 0 ? latin1() : CharacterSet::utf8Encoding();
    const std::vector<KeySequence> keys =
        (settings & 2) != 0 ? terminalKeys() : std::vector<KeySequence>{};

    std::vector<Read> reads;
    for (std::size_t at = 1; at < input.size();) {
        const auto header = static_cast<unsigned char>(input[at++]);
        const std::size_t length = std::min<std::size_t>((header & 15u) + 1, input.size() - at);
        if (length == 0) {
            break;
        }
        reads.push_back({input.substr(at, length), (header >> 4) * kGapStep});
        at += length;
    }

    // The reads as they come.
    Decoding split(keys, characters);
    auto now = KeyDecoder::Clock::time_point{} + 1h;
    for (const Read& read : reads) {
        now += read.gap;
        split.feed(read.bytes, now);
    }
    split.finish();

    // The same bytes whole, between the gaps that reach the delay; a fresh decoder for each
    // part, as one whose held bytes ran out of time is no different from a new one.
    std::vector<Key> expected;
    std::size_t first = 0;
    while (first < reads.size()) {
        std::size_t end = first + 1;
        while (end < reads.size() && reads[end].gap < kEscapeDelay) {
            ++end;
        }
        std::string bytes;
        for (std::size_t i = first; i < end; ++i) {
            bytes += reads[i].bytes;
        }
        Decoding whole(keys, characters);
        whole.feed(bytes, KeyDecoder::Clock::time_point{} + 1h);
        whole.finish();
        expected.insert(expected.end(), whole.keys().begin(), whole.keys().end());
        first = end;
    }
    if (split.keys() != expected) {
        fail("the keys depend on how the reads split the bytes");
    }
    return 0;
}
