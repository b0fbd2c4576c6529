// What the terminal's bytes become as PC keys: characters, every form of the keys' escape
// sequences, and the sequences that are no key at all, however the reads split them.
#include "terminal/key_decoding.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "capability_sets.h"
#include "console/keys.h"

namespace lexbrio {
namespace {

using namespace std::chrono_literals;
using testing::visible;

// An extended key's code is a scan code, not a character, so the same number with and without the
// flag means two different keys.
Key extendedKey(std::uint8_t scanCode) {
    return Key{.extended = true, .code = scanCode};
}
Key characterKey(std::uint8_t code) {
    return Key{.code = code};
}
// A control code's glyph typed as a character.
Key glyphKey(std::uint8_t code) {
    // The flag is what tells the inverse bullet, code 8, from Backspace, which has the same code.
    return Key{.code = code, .glyph = true};
}
// Bytes that make no character.
const Key kOutside{.outsideCodePage = true};
// A character the code page lacks, which the key carries.
Key outside(char32_t character) {
    // Differs from kOutside by the character it carries, which describe() prints, so a test that
    // expects one does not accept the other.
    return Key{.outsideCodePage = true, .character = character};
}
// The Esc key itself, as opposed to an escape byte that opens a sequence and never shows up as a
// key.
const Key kEsc = characterKey(kEscape);

// The tests compare keys through this text, so each difference they care about has to show in it:
// code 1 reads "[1]" as Ctrl+A, "[glyph 1]" as the typed smile and "[0][1]" as a scan code. A
// field left out here would go unchecked in nearly every test of this file.
std::string describe(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& key : keys) {
        if (!text.empty()) {
            text += ' ';
        }
        // Tested first, since such a key has no code worth showing.
        if (key.outsideCodePage) {
            text += "outside";
            // Zero means that the bytes made no character at all, and the text is then just
            // "outside".
            if (key.character != 0) {
                // The number is printed in decimal, so the euro sign, U+20AC, reads "outside
                // U+8364".
                text += " U+" + std::to_string(static_cast<unsigned long>(key.character));
            }
        } else {
            text += (key.extended ? "[0]["
                     : key.glyph  ? "[glyph "
                                  : "[") +
                    std::to_string(key.code) + "]";
        }
    }
    // Words for the empty list, so that a failure on a swallowed sequence does not print an empty
    // string.
    return text.empty() ? "no keys" : text;
}

// Typed characters, by code point.
struct CharacterCase {
    const char* name;
    char32_t value;
    Key expected;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// the struct it prints.
void PrintTo(const CharacterCase& c, std::ostream* out) {
    *out << c.name;
}

// These go to decodeCharacter one code point at a time, with no bytes, timing or escape sequences
// involved. The expected numbers are positions in the PC's code page, so U+00E9 becomes 130. A
// character without a position is carried along in the key, as with 0x85, while 0x110000 lies past
// the end of Unicode and carries nothing.
const CharacterCase kCharacterCases[] = {
    {"CarriageReturn", kCarriageReturn, characterKey(kEnter)},
    {"LineFeedIsEnterToo", kLineFeed, characterKey(kEnter)},
    {"BackspaceAs8", kBackspace, characterKey(kBackspace)},
    {"BackspaceAs127", 127, characterKey(kBackspace)},
    {"Tab", kTab, characterKey(kTab)},
    {"Escape", kEscape, characterKey(kEscape)},
    {"CtrlA", 1, characterKey(1)},
    {"CtrlS", 19, characterKey(19)},
    {"CtrlZAsAByte", 26, characterKey(26)},
    {"Ctrl2TypesNul", 0, extendedKey(scan::kCtrl2)},
    {"Space", ' ', characterKey(32)},
    {"Letter", 'a', characterKey('a')},
    {"Tilde", '~', characterKey('~')},
    {"EAcute", U'\u00E9', characterKey(130)},
    {"CapitalCCedilla", U'\u00C7', characterKey(128)},
    {"SharpS", U'\u00DF', characterKey(225)},
    {"PoundSign", U'\u00A3', characterKey(156)},
    {"FullBlock", U'\u2588', characterKey(219)},
    {"NoBreakSpace", U'\u00A0', characterKey(255)},
    // The glyphs the PC shows for control codes are characters, not those controls.
    {"InverseBulletIsTheGlyphOf8", U'\u25D8', glyphKey(kBackspace)},
    {"EighthNoteIsTheGlyphOf13", U'\u266A', glyphKey(kCarriageReturn)},
    {"InverseCircleIsTheGlyphOf10", U'\u25D9', glyphKey(kLineFeed)},
    {"RightArrowIsTheGlyphOf26", U'\u2192', glyphKey(26)},
    {"WhiteSmileIsTheGlyphOf1", U'\u263A', glyphKey(1)},
    {"HouseIs127AndNoControl", U'\u2302', characterKey(127)},
    {"EuroSignIsNotInTheCodePage", U'\u20AC', outside(U'\u20AC')},
    {"AWithOgonekIsNotEither", U'\u0105', outside(U'\u0105')},
    {"OSlashAsAltXSendsIt", U'\u00F8', outside(U'\u00F8')},
    {"C1Control", 0x85, outside(0x85)},
    {"BeyondUnicode", 0x110000, kOutside},
};

class TypedCharacters : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(TypedCharacters, GiveThePcKey) {
    const CharacterCase& c = GetParam();
    const Key decoded = decodeCharacter(c.value);
    // Each key is wrapped in a list of one, because describe() takes lists.
    EXPECT_EQ(describe({decoded}), describe({c.expected}));
}

INSTANTIATE_TEST_SUITE_P(Characters, TypedCharacters, ::testing::ValuesIn(kCharacterCases),
                         [](const ::testing::TestParamInfo<CharacterCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

// xterm-256color's own forms of its keys, as the terminal description lists them.
std::vector<KeySequence> xtermKeys() {
    // Filled by position, so it depends on extended and code being the first two fields of Key, in
    // that order.
    auto key = [](std::uint8_t scanCode) { return Key{true, scanCode}; };
    // Not every key is listed: F2 to F4, F6 to F9 and the CSI arrows are missing, so the cases for
    // those test the decoder's own common forms. Keypad Enter is the one entry that is not an
    // extended key.
    return {
        {"\x1bOA", key(scan::kUp)},           {"\x1bOB", key(scan::kDown)},
        {"\x1bOD", key(scan::kLeft)},         {"\x1bOC", key(scan::kRight)},
        {"\x1bOH", key(scan::kHome)},         {"\x1bOF", key(scan::kEnd)},
        {"\x1b[5~", key(scan::kPageUp)},      {"\x1b[6~", key(scan::kPageDown)},
        {"\x1b[2~", key(scan::kInsert)},      {"\x1b[3~", key(scan::kDelete)},
        {"\x1bOw", key(scan::kHome)},         {"\x1bOq", key(scan::kEnd)},
        {"\x1bOy", key(scan::kPageUp)},       {"\x1bOs", key(scan::kPageDown)},
        {"\x1bOu", key(scan::kKeypadCentre)}, {"\x1bOM", Key{false, kEnter}},
        {"\x1bOP", key(scan::kF1)},           {"\x1b[15~", key(scan::kF5)},
        {"\x1b[21~", key(scan::kF10)},        {"\x1b[23~", key(scan::kF11)},
        {"\x1b[24~", key(scan::kF12)},
    };
}

// How long the decoder holds bytes that may still grow into a sequence. The 49 ms and 60 ms reads
// further down are chosen to fall on either side of it.
constexpr auto kEscapeDelay = 50ms;
// Has to stay below kEscapeDelay, or each split sequence would time out between its two halves.
constexpr auto kBetweenReads = 10ms;

// Feeds `reads` (bytes, and when each comes after the one before), then lets the Esc delay
// pass, as the key wait does when nothing more comes.
std::vector<Key> decode(const std::vector<std::pair<std::string, std::chrono::milliseconds>>& reads,
                        std::vector<KeySequence> terminalKeys = xtermKeys(),
                        CharacterSet characters = CharacterSet::utf8Encoding()) {
    // The decoder is new for each call, so nothing held by one case can reach the next.
    KeyDecoder decoder(kEscapeDelay, std::move(terminalKeys), characters);
    // A made-up clock that starts at a fixed point: the tests neither sleep nor depend on how fast
    // the machine is.
    auto now = KeyDecoder::Clock::time_point{} + 1h;
    std::vector<Key> keys;
    for (const auto& [bytes, after] : reads) {
        // Each time is relative to the read before it, so {0ms, 10ms, 10ms} would arrive at 0, 10
        // and 20 ms.
        now += after;
        // Nothing calls expire() between reads, so when a read comes after the delay has passed,
        // feed() itself must first give the keys for what was held.
        for (const Key& key : decoder.feed(bytes, now)) {
            keys.push_back(key);
        }
    }
    // A deadline exists just while bytes are held. After a lone "\x1b" this is where the Esc key
    // comes from, and after "\x1b[1;5" it is where the unfinished sequence is dropped.
    if (decoder.deadline()) {
        for (const Key& key : decoder.expire()) {
            keys.push_back(key);
        }
    }
    return keys;
}

struct SequenceCase {
    const char* name;
    // A std::string and not a char pointer, because the case for NUL holds one zero byte, which a
    // C string would end at.
    std::string bytes;
    std::vector<Key> expected;
};

void PrintTo(const SequenceCase& c, std::ostream* out) {
    *out << c.name;
}

// Named like the scan codes they are made from, but these are whole keys, ready to stand in the
// lists of expected keys.
const Key kUp = extendedKey(scan::kUp);
const Key kDown = extendedKey(scan::kDown);
const Key kLeft = extendedKey(scan::kLeft);
const Key kRight = extendedKey(scan::kRight);
const Key kHome = extendedKey(scan::kHome);
const Key kEnd = extendedKey(scan::kEnd);
const Key kInsert = extendedKey(scan::kInsert);
const Key kDelete = extendedKey(scan::kDelete);
const Key kPageUp = extendedKey(scan::kPageUp);
const Key kPageDown = extendedKey(scan::kPageDown);
const Key kCentre = extendedKey(scan::kKeypadCentre);
// Takes the number printed on the key, so f(5) is F5; scan::functionKey turns it into the scan
// code.
Key f(int n) {
    return extendedKey(scan::functionKey(n));
}

// An empty list means that the sequence is swallowed, with none of its bytes typed. The final byte
// matters as much as the number: "\x1b[4~" is End, but "\x1b[4h" is Insert. A modifier is dropped,
// so "\x1b[1;5B" is plain Down. When adding cases, mind that a \x escape takes in all the hex
// digits after it: that is why the 8-bit CSI is written in octal, "\233A", and why the "a" after
// "\x18" stands in a literal of its own.
const std::vector<SequenceCase> kSequenceCases = {
    // The terminal description's own forms.
    {"DescriptionsUp", "\x1bOA", {kUp}},
    {"DescriptionsKeypadHome", "\x1bOw", {kHome}},
    {"DescriptionsKeypadPageDown", "\x1bOs", {kPageDown}},
    {"DescriptionsKeypadCentre", "\x1bOu", {kCentre}},
    {"DescriptionsKeypadEnter", "\x1bOM", {characterKey(kEnter)}},
    // Arrows as CSI and SS3.
    {"CsiUp", "\x1b[A", {kUp}},
    {"CsiDown", "\x1b[B", {kDown}},
    {"CsiRight", "\x1b[C", {kRight}},
    {"CsiLeft", "\x1b[D", {kLeft}},
    {"Ss3Down", "\x1bOB", {kDown}},
    {"Ss3Right", "\x1bOC", {kRight}},
    {"Ss3Left", "\x1bOD", {kLeft}},
    // Home and End in all their forms.
    {"CsiHome", "\x1b[H", {kHome}},
    {"CsiEnd", "\x1b[F", {kEnd}},
    {"Ss3Home", "\x1bOH", {kHome}},
    {"Ss3End", "\x1bOF", {kEnd}},
    {"Vt220Home", "\x1b[1~", {kHome}},
    {"Vt220End", "\x1b[4~", {kEnd}},
    {"RxvtHome", "\x1b[7~", {kHome}},
    {"RxvtEnd", "\x1b[8~", {kEnd}},
    // The editing keys.
    {"Insert", "\x1b[2~", {kInsert}},
    {"Delete", "\x1b[3~", {kDelete}},
    {"PageUp", "\x1b[5~", {kPageUp}},
    {"PageDown", "\x1b[6~", {kPageDown}},
    // F1 to F4: SS3, rxvt's and PuTTY's numbers, the Linux console's ESC [ [ (to F5).
    {"Ss3F1", "\x1bOP", {f(1)}},
    {"Ss3F2", "\x1bOQ", {f(2)}},
    {"Ss3F3", "\x1bOR", {f(3)}},
    {"Ss3F4", "\x1bOS", {f(4)}},
    {"NumberedF1", "\x1b[11~", {f(1)}},
    {"NumberedF2", "\x1b[12~", {f(2)}},
    {"NumberedF3", "\x1b[13~", {f(3)}},
    {"NumberedF4", "\x1b[14~", {f(4)}},
    {"LinuxConsoleF1", "\x1b[[A", {f(1)}},
    {"LinuxConsoleF2", "\x1b[[B", {f(2)}},
    {"LinuxConsoleF3", "\x1b[[C", {f(3)}},
    {"LinuxConsoleF4", "\x1b[[D", {f(4)}},
    {"LinuxConsoleF5", "\x1b[[E", {f(5)}},
    // F5 to F12.
    {"F5", "\x1b[15~", {f(5)}},
    {"F6", "\x1b[17~", {f(6)}},
    {"F7", "\x1b[18~", {f(7)}},
    {"F8", "\x1b[19~", {f(8)}},
    {"F9", "\x1b[20~", {f(9)}},
    {"F10", "\x1b[21~", {f(10)}},
    {"F11", "\x1b[23~", {f(11)}},
    {"F12", "\x1b[24~", {f(12)}},
    // With a modifier, the plain key.
    {"CtrlDown", "\x1b[1;5B", {kDown}},
    {"AltLeft", "\x1b[1;3D", {kLeft}},
    {"ShiftPageUp", "\x1b[5;2~", {kPageUp}},
    {"CtrlDelete", "\x1b[3;5~", {kDelete}},
    {"CtrlHome", "\x1b[1;5H", {kHome}},
    {"ShiftEnd", "\x1b[1;2F", {kEnd}},
    {"ShiftF1AsCsi", "\x1b[1;2P", {f(1)}},
    {"ShiftF1AsSs3", "\x1bO5P", {f(1)}},
    {"CtrlF5", "\x1b[15;5~", {f(5)}},
    {"CtrlF12", "\x1b[24;5~", {f(12)}},
    {"OldModifierFormUp", "\x1b[5A", {kUp}},
    {"RxvtCtrlInsert", "\x1b[2^", {kInsert}},
    {"RxvtShiftPageUp", "\x1b[5$", {kPageUp}},
    {"RxvtCtrlShiftDelete", "\x1b[3@", {kDelete}},
    {"RxvtShiftUp", "\x1b[a", {kUp}},
    {"RxvtCtrlLeft", "\x1bOd", {kLeft}},
    // With Alt as Esc before the key's sequence ("meta sends escape", rxvt), the plain key.
    {"AltDownAsCsi", "\x1b\x1b[B", {kDown}},
    {"AltDownAsSs3", "\x1b\x1bOB", {kDown}},
    {"AltCtrlUp", "\x1b\x1b[1;5A", {kUp}},
    {"AltPageDown", "\x1b\x1b[6~", {kPageDown}},
    {"AltLinuxConsoleF1", "\x1b\x1b[[A", {f(1)}},
    {"AltOfADescriptionsKey", "\x1b\x1bOw", {kHome}},
    {"AltOfASequenceThatIsNoKey", "\x1b\x1b[99~", {}},
    {"EscThenAltDown", "\x1b\x1b\x1b[B", {kEsc, kDown}},
    // st with keypad transmit off: Insert, Delete, and the Shift and Ctrl forms of the
    // editing keys.
    {"StDelete", "\x1b[P", {kDelete}},
    {"StInsert", "\x1b[4h", {kInsert}},
    {"StShiftInsert", "\x1b[4l", {kInsert}},
    {"StCtrlInsert", "\x1b[L", {kInsert}},
    {"StShiftDelete", "\x1b[2K", {kDelete}},
    {"StCtrlDeleteWithNothingAfterIt", "\x1b[M", {kDelete}},
    {"StShiftHome", "\x1b[2J", {kHome}},
    {"StShiftEnd", "\x1b[K", {kEnd}},
    {"StCtrlEnd", "\x1b[J", {kEnd}},
    {"AltStDelete", "\x1b\x1b[P", {kDelete}},
    // The 8-bit CSI (octal 233, 0x9B), one byte for ESC [.
    {"EightBitCsiUp", "\233A", {kUp}},
    {"EightBitCsiCtrlDown", "\2331;5B", {kDown}},
    {"EightBitCsiPageDown", "\2336~", {kPageDown}},
    {"EightBitCsiF1", "\233[A", {f(1)}},
    {"EightBitCsiMouseReport", "\233<0;10;5M", {}},
    {"EightBitCsiThenAKey", "\23399~a", {characterKey('a')}},
    {"LoneEightBitCsi", "\233", {kOutside}},
    // The keypad's 5 and its application mode.
    {"XtermKeypadCentre", "\x1b[E", {kCentre}},
    {"XtermKeypadCentreAsSs3", "\x1bOE", {kCentre}},
    {"LinuxConsoleKeypadCentre", "\x1b[G", {kCentre}},
    {"ApplicationKeypadZero", "\x1bOp", {characterKey('0')}},
    {"ApplicationKeypadMinus", "\x1bOm", {characterKey('-')}},
    // Sequences that are no key: swallowed whole.
    {"UnknownNumberedKey", "\x1b[99~", {}},
    {"F13HasNoPcKey", "\x1b[25~", {}},
    {"BackTabHasNoPcKey", "\x1b[Z", {}},
    {"X10MouseReport", "\x1b[M !!", {}},
    {"X10MouseReportOfLargeCoordinates", "\x1b[M\x20\xff\xfe", {}},
    {"Utf8MouseReport", "\x1b[M\xc3\xa9\xc3\xa9\xc3\xa9", {}},
    {"Utf8MouseReportThenAKey", "\x1b[M \xc3\xa9!q", {characterKey('q')}},
    {"X10ByteLikeAUtf8LeadThenTheRow", "\x1b[M \xc3!q", {characterKey('q')}},
    {"X10ReportEndingInAUtf8LeadByteThenAKey", "\x1b[M !\xc3q", {characterKey('q')}},
    {"SgrMousePress", "\x1b[<0;10;5M", {}},
    {"SgrMouseRelease", "\x1b[<0;10;5m", {}},
    {"UrxvtMouseReport", "\x1b[32;10;5M", {}},
    {"FocusIn", "\x1b[I", {}},
    {"FocusOut", "\x1b[O", {}},
    {"BracketedPasteStart", "\x1b[200~", {}},
    {"BracketedPasteEnd", "\x1b[201~", {}},
    {"CursorPositionReport", "\x1b[24;80R", {}},
    {"DeviceAttributes", "\x1b[?64;1;2c", {}},
    {"SecondaryDeviceAttributes", "\x1b[>41;354;0c", {}},
    {"OscColourAnswerEndedByST", "\x1b]11;rgb:0000/0000/0000\x1b\\", {}},
    {"OscTitleEndedByBell", "\x1b]0;title\a", {}},
    {"DcsAnswer", "\x1bP1$r0m\x1b\\", {}},
    {"ApcAnswer", "\x1b_Gi=1;OK\x1b\\", {}},
    {"PmString", "\x1b^privacy\x1b\\", {}},
    {"UnknownSs3", "\x1bOz", {}},
    {"OverlongCsi", "\x1b[" + std::string(40, '1') + "~", {}},
    {"UnknownSequenceThenAKey", "\x1b[99~a", {characterKey('a')}},
    {"MouseReportThenAKey", "\x1b[<0;10;5Mq", {characterKey('q')}},
    // Several at once, and pasted text.
    {"TwoArrowsInOneRead", "\x1b[A\x1b[B", {kUp, kDown}},
    {"PastedTextBetweenPasteMarkers",
     "\x1b[200~hi\xc3\xa9\x1b[201~",
     {characterKey('h'), characterKey('i'), characterKey(130)}},
    // Esc alone, and Esc before what starts no sequence.
    {"LoneEsc", "\x1b", {kEsc}},
    {"AltX", "\x1bx", {kEsc, characterKey('x')}},
    {"EscEsc", "\x1b\x1b", {kEsc, kEsc}},
    {"EscAltX", "\x1b\x1bx", {kEsc, kEsc, characterKey('x')}},
    {"EscAltOpenBracket", "\x1b\x1b[", {kEsc, kEsc, characterKey('[')}},
    {"AltOpenBracket", "\x1b[", {kEsc, characterKey('[')}},
    {"AltCapitalO", "\x1bO", {kEsc, characterKey('O')}},
    {"AltCloseBracket", "\x1b]", {kEsc, characterKey(']')}},
    {"EscThenEAcute", "\x1b\xc3\xa9", {kEsc, characterKey(130)}},
    {"EscThenEnter", "\x1b\r", {kEsc, characterKey(kEnter)}},
    // Sequences cut short.
    {"EscInsideASequenceStartsAnother", "\x1b[1;\x1b[B", {kDown}},
    {"CancelEndsASequence",
     "\x1b[1;5\x18"
     "a",
     {characterKey('a')}},
    {"UnfinishedSequenceIsDropped", "\x1b[1;5", {}},
    {"UnfinishedStringIsDropped", "\x1b]11;rgb:00", {}},
    // UTF-8.
    {"Utf8EAcute", "\xc3\xa9", {characterKey(130)}},
    {"Utf8FullBlock", "\xe2\x96\x88", {characterKey(219)}},
    {"Utf8OutsideTheCodePage", "\xf0\x9f\x98\x80", {outside(U'\U0001F600')}},
    {"Utf8AltXAsUrxvtSendsIt", "\xc3\xb8", {outside(U'\u00F8')}},
    {"Utf8InverseBullet", "\xe2\x97\x98", {glyphKey(kBackspace)}},
    {"Utf8EighthNote", "\xe2\x99\xaa", {glyphKey(kCarriageReturn)}},
    {"Utf8OverlongForm", "\xe0\x80\xaf", {kOutside}},
    {"NoUtf8AtAll", "\xff", {kOutside}},
    {"Utf8PolishZWithDot", "\xc5\xbc", {outside(U'\u017C')}},
    {"Utf8WideIdeograph", "\xe6\x97\xa5", {outside(U'\u65E5')}},
    {"Utf8CutShortByALetter", "\xc3z", {kOutside, characterKey('z')}},
    {"Utf8CutShortAtTheEnd", "\xe2\x96", {kOutside}},
    // Controls.
    {"Enter", "\r", {characterKey(kEnter)}},
    {"LineFeed", "\n", {characterKey(kEnter)}},
    {"Delete127IsBackspace", "\x7f", {characterKey(kBackspace)}},
    {"Nul", std::string(1, '\0'), {extendedKey(scan::kCtrl2)}},
};

// Both tests below run on every case, so a new form is checked whole and cut at each place.
class KeySequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(KeySequences, GiveThesePcKeysInOneRead) {
    const SequenceCase& c = GetParam();
    // One read, after which decode() lets the delay run out. Cases that end in the middle of
    // something depend on that: "\x1b[" becomes Esc and '[', "\x1b[M" becomes Delete, and
    // "\xe2\x96" becomes one key outside the code page.
    EXPECT_EQ(describe(decode({{c.bytes, 0ms}})), describe(c.expected)) << visible(c.bytes);
}

// A terminal or a link may split what it sends anywhere; 10 ms apart is still one sequence.
TEST_P(KeySequences, GiveTheSameKeysSplitAcrossTwoReads) {
    const SequenceCase& c = GetParam();
    // Starts at 1 and stops before the size, so neither half is empty: "\x1b[A" is cut after ESC
    // and after '['. A case of one byte has no such place and is checked by the one-read test
    // alone. Cuts also fall inside UTF-8 characters and inside mouse reports, where the decoder
    // has to remember how much of the report is still to come.
    for (std::size_t split = 1; split < c.bytes.size(); ++split) {
        const std::string first = c.bytes.substr(0, split);
        const std::string second = c.bytes.substr(split);
        // The expected keys are those of the one-read test: where a read ends must not show in the
        // result.
        EXPECT_EQ(describe(decode({{first, 0ms}, {second, kBetweenReads}})), describe(c.expected))
            << visible(first) << " | " << visible(second);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, KeySequences, ::testing::ValuesIn(kSequenceCases),
                         [](const ::testing::TestParamInfo<SequenceCase>& testInfo) {
                             // Becomes part of the test's name, so two cases may not share a name,
                             // nor may a name hold spaces or punctuation.
                             return std::string(testInfo.param.name);
                         });

// The terminal's answer to the cursor colour question (OSC 12 ; ?), as rxvt-unicode and xterm
// send it: never keys, and its colour kept once, whether it came in one read or two.
struct ColourAnswerCase {
    const char* name;
    std::string bytes;
    // The keys typed around the answer; the answer itself must add none.
    std::vector<Key> expected;
    // The colour's text just as the terminal sent it, or nullopt where no colour may be kept.
    std::optional<std::string> colour;
};

void PrintTo(const ColourAnswerCase& c, std::ostream* out) {
    *out << c.name;
}

// The kept text is what stands between "\x1b]12;" and the ending, ST or BEL. The 18 characters of
// "rgb:0000/0000/0000" are kept, while 40 letters are too many and give nothing. An answer that is
// broken off gives no colour either, and what broke it off still works: after the cancel byte, 'z'
// is typed, and "\x1b[B" is Down.
const ColourAnswerCase kColourAnswerCases[] = {
    {"EndedByST", "\x1b]12;rgb:0000/0000/0000\x1b\\", {}, "rgb:0000/0000/0000"},
    {"EndedByBell", "\x1b]12;rgb:ffff/ffff/ffff\a", {}, "rgb:ffff/ffff/ffff"},
    {"BetweenKeys", "a\x1b]12;#aaaaaa\x1b\\q", {characterKey('a'), characterKey('q')}, "#aaaaaa"},
    {"BeforeAnArrow", "\x1b]12;rgb:aaaa/aaaa/aaaa\a\x1b[A", {kUp}, "rgb:aaaa/aaaa/aaaa"},
    // Answers of other questions, and what is no answer.
    {"OfTheBackground", "\x1b]11;rgb:0000/0000/0000\x1b\\", {}, std::nullopt},
    {"TheQuestionEchoed", "\x1b]12;?\a", {}, std::nullopt},
    {"NotAColour", "\x1b]12;rgb:0/0/0;2\a", {}, std::nullopt},
    {"Overlong", "\x1b]12;" + std::string(40, 'a') + "\a", {}, std::nullopt},
    {"InADcs", "\x1bP12;rgb:0/0/0\x1b\\", {}, std::nullopt},
    {"Cancelled", "\x1b]12;rgb:0/0/0\x18z", {characterKey('z')}, std::nullopt},
    {"CutShortByASequence", "\x1b]12;rgb:0/0/0\x1b[B", {kDown}, std::nullopt},
};

class CursorColourAnswers : public ::testing::TestWithParam<ColourAnswerCase> {};

TEST_P(CursorColourAnswers, AreNoKeysAndGiveTheirColourOnce) {
    const ColourAnswerCase& c = GetParam();
    const auto start = KeyDecoder::Clock::time_point{} + 1h;
    // Starts at 0, where the first read is empty and the second holds all the bytes, so this loop
    // covers the single read too. Later cuts fall inside the number 12, inside the colour and
    // between the two bytes of ST.
    for (std::size_t split = 0; split < c.bytes.size(); ++split) {
        // A new decoder for each cut, or a colour left over from the cut before could hide one
        // that was lost.
        KeyDecoder decoder(kEscapeDelay, xtermKeys());
        std::vector<Key> keys = decoder.feed(c.bytes.substr(0, split), start);
        // No expire() is needed after this read, since each case ends with a finished sequence or
        // a typed character.
        for (const Key& key : decoder.feed(c.bytes.substr(split), start + kBetweenReads)) {
            keys.push_back(key);
        }
        EXPECT_EQ(describe(keys), describe(c.expected)) << visible(c.bytes) << " at " << split;
        EXPECT_EQ(decoder.takeCursorColour(), c.colour) << visible(c.bytes) << " at " << split;
        // Taking the colour also clears it, so a second call finds none until another answer
        // comes.
        EXPECT_EQ(decoder.takeCursorColour(), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, CursorColourAnswers, ::testing::ValuesIn(kColourAnswerCases),
                         [](const ::testing::TestParamInfo<ColourAnswerCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST(EscapeDelay, EscWithNothingMoreInTimeIsEscAndWhatFollowsIsTyped) {
    // At 60 ms the 50 ms delay is over: Esc stands alone, and the late "[B" is two typed
    // characters, not the rest of an arrow.
    EXPECT_EQ(describe(decode({{"\x1b", 0ms}, {"[B", 60ms}})),
              describe({kEsc, characterKey('['), characterKey('B')}));
    // The same bytes one millisecond inside the delay are still a single Down.
    EXPECT_EQ(describe(decode({{"\x1b", 0ms}, {"[B", 49ms}})), describe({kDown}));
}

// Esc and then an arrow within the delay is the arrow with Alt, and so the arrow alone.
TEST(EscapeDelay, EscThenAnArrowInTimeIsTheArrow) {
    // The second ESC does not settle the first one as a key. Both are held until the sequence
    // ends, and the first is then taken as Alt and dropped.
    EXPECT_EQ(describe(decode({{"\x1b", 0ms}, {"\x1b[B", 30ms}})), describe({kDown}));
    EXPECT_EQ(describe(decode({{"\x1b", 0ms}, {"\x1bOB", 30ms}})), describe({kDown}));
    // Past the delay the first ESC has already become the Esc key, so the same bytes now give two
    // keys.
    EXPECT_EQ(describe(decode({{"\x1b", 0ms}, {"\x1b[B", 60ms}})), describe({kEsc, kDown}));
}

// ESC [ M waits for a mouse report's characters; when none come, it was st's Ctrl+Delete.
TEST(EscapeDelay, EscBracketMWithNothingInTimeIsDelete) {
    // The 'a' comes too late to be the first character of a report, so it is typed after the
    // Delete.
    EXPECT_EQ(describe(decode({{"\x1b[M", 0ms}, {"a", 60ms}})),
              describe({kDelete, characterKey('a')}));
    // In time, the three characters " !!" fill the report and are swallowed with it. The 'a' is
    // the fourth, so it is a key again.
    EXPECT_EQ(describe(decode({{"\x1b[M", 0ms}, {" !!a", 10ms}})), describe({characterKey('a')}));
}

TEST(EscapeDelay, CountsFromTheLastByteAndEndsWhenNothingIsHeld) {
    // Built without any keys from a terminal description, so Down is recognised here by the common
    // forms alone.
    KeyDecoder decoder(kEscapeDelay);
    const auto start = KeyDecoder::Clock::time_point{} + 1h;
    // Without held bytes there is no deadline, which tells the caller that it need not wake up for
    // expire().
    EXPECT_FALSE(decoder.deadline().has_value());
    EXPECT_TRUE(decoder.feed("\x1b[1", start).empty());
    // "\x1b[1" could still become several keys, so it gives none yet and starts the delay.
    EXPECT_EQ(decoder.deadline(), start + kEscapeDelay);
    EXPECT_TRUE(decoder.feed(";5", start + 30ms).empty());
    // Now 80 ms after the start instead of 50: each read that leaves the sequence unfinished moves
    // the deadline, so a slow link is not cut off midway.
    EXPECT_EQ(decoder.deadline(), start + 30ms + kEscapeDelay);
    EXPECT_EQ(describe(decoder.feed("B", start + 40ms)), describe({kDown}));
    // The final byte completed the key, and the deadline goes with the bytes that were held.
    EXPECT_FALSE(decoder.deadline().has_value());
}

TEST(EscapeDelay, ComesFromEscdelayWhenItIsANumber) {
    // A null pointer is what getenv gives for a variable that is not set; it gets the default, as
    // the empty text does.
    EXPECT_EQ(escapeDelayFrom(nullptr), 50ms);
    EXPECT_EQ(escapeDelayFrom(""), 50ms);
    EXPECT_EQ(escapeDelayFrom("1500"), 1500ms);
    // Zero is a valid setting and must not be mistaken for a missing one, which would give 50 ms.
    EXPECT_EQ(escapeDelayFrom("0"), 0ms);
    EXPECT_EQ(escapeDelayFrom("fast"), 50ms);
    EXPECT_EQ(escapeDelayFrom("-5"), 50ms);
    // The whole text has to be a number: leading digits are not enough, so this gives the default
    // and not 20 ms.
    EXPECT_EQ(escapeDelayFrom("20ms"), 50ms);
}

// What the description lists comes first: the SCO console's F1 is ESC [ M, elsewhere the start
// of a mouse report; and a listed key may be Esc and one character.
TEST(TerminalDescriptionKeys, ComeBeforeTheCommonForms) {
    // Both entries clash on purpose with what the decoder would otherwise make of the bytes:
    // Delete or a mouse report for the first, Esc and 'p' for the second.
    const std::vector<KeySequence> sco = {{"\x1b[M", Key{true, scan::kF1}},
                                          {"\x1bp", Key{true, scan::kF2}}};
    EXPECT_EQ(describe(decode({{"\x1b[M", 0ms}}, sco)), describe({f(1)}));
    EXPECT_EQ(describe(decode({{"\x1bp", 0ms}}, sco)), describe({f(2)}));
    // The same bytes with an empty list show that F2 came from the description and not from a
    // common form.
    EXPECT_EQ(describe(decode({{"\x1bp", 0ms}}, {})), describe({kEsc, characterKey('p')}));
}

// A single-byte character set (ISO-8859-1 here) reads each upper byte as its character.
TEST(SingleByteCharacters, AreReadThroughTheLocalesTable) {
    // Entry i of upperHalf is the character for byte 0x80 + i. In ISO-8859-1 the upper bytes equal
    // their code points, so the loop can fill the table by counting.
    CharacterSet latin1;
    latin1.utf8 = false;
    for (std::size_t i = 0; i < latin1.upperHalf.size(); ++i) {
        latin1.upperHalf[i] = static_cast<char32_t>(0x80 + i);
    }
    // ISO-8859-1 does have a character here. It is taken out to stand for the bytes that other
    // character sets leave unassigned.
    latin1.upperHalf[0xA4 - 0x80] = CharacterSet::kNone;
    // Byte 0xE9 is entry 105, which holds U+00E9, and the code page has that at 130. Read as
    // UTF-8, 0xE9 would open a character of three bytes.
    EXPECT_EQ(describe(decode({{"\xe9t\xe9", 0ms}}, {}, latin1)),
              describe({characterKey(130), characterKey('t'), characterKey(130)}));
    // A byte without a character gives a key that carries none, unlike 0xF8 below, which has a
    // character that the code page merely lacks.
    EXPECT_EQ(describe(decode({{"\xa4", 0ms}}, {}, latin1)), describe({kOutside}));
    EXPECT_EQ(describe(decode({{"\xf8", 0ms}}, {}, latin1)), describe({outside(U'\u00F8')}));
    // Escape sequences are recognised as before; the table does not get in their way.
    EXPECT_EQ(describe(decode({{"\x1b[B", 0ms}}, {}, latin1)), describe({kDown}));
}

}  // namespace
}  // namespace lexbrio
