#include "decks/learner_text.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "base/ascii.h"
#include "base/cp437.h"
#include "base/fixed_text.h"
#include "base/unicode_text.h"
#include "wordlist/list_format.h"

namespace lexbrio {
namespace {

constexpr std::string_view kSoundStart = "[sound:";

bool isAsciiAlnum(char c) {
    return isAsciiLetter(c) || isAsciiDigit(c);
}

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

struct Tag {
    std::size_t end = 0;  // the position of its ">"
    std::string name;     // lower case; "!" for a comment or declaration
};

// The tag that starts with the "<" at `pos`: "<" or "</", a name of letters and digits, then
// ">", "/" or a space, and a ">" to end it. Anything else is a "<" in the text.
std::optional<Tag> tagAt(std::string_view text, std::size_t pos) {
    std::size_t i = pos + 1;
    if (i < text.size() && text[i] == '!') {
        const std::size_t end = text.find('>', i);
        return end == std::string_view::npos ? std::nullopt : std::optional<Tag>({end, "!"});
    }
    if (i < text.size() && text[i] == '/') {
        ++i;
    }
    const std::size_t start = i;
    while (i < text.size() && isAsciiAlnum(text[i])) {
        ++i;
    }
    if (i == start || !isAsciiLetter(text[start])) {
        return std::nullopt;
    }
    if (i < text.size() && text[i] != '>' && text[i] != '/' && !isAsciiSpace(text[i])) {
        return std::nullopt;
    }
    const std::size_t end = text.find('>', i);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return Tag{end, lowerAscii(text.substr(start, i - start))};
}

// The tags flashcard programs and web pages put around words; a field holding one of them is
// HTML, whatever the header says.
bool isCommonTag(std::string_view name) {
    static constexpr FixedText<10> kCommon[] = {
        "a",    "b",   "big",   "blockquote", "br",  "center", "code",  "div",  "em",
        "font", "h1",  "h2",    "h3",         "h4",  "h5",     "h6",    "hr",   "i",
        "img",  "li",  "ol",    "p",          "pre", "s",      "small", "span", "strong",
        "sub",  "sup", "table", "td",         "th",  "tr",     "u",     "ul"};
    return among(kCommon, name);
}

// Tags that end a line or a block on a web page: the words on either side stay apart.
bool breaksLine(std::string_view name) {
    static constexpr FixedText<10> kBreaking[] = {
        "blockquote", "br", "div", "h1",  "h2",    "h3", "h4", "h5", "h6", "hr",
        "li",         "ol", "p",   "pre", "table", "td", "th", "tr", "ul"};
    return among(kBreaking, name);
}

// An entity's character, for the common named ones and numeric ones.
std::optional<char32_t> entityCharacter(std::string_view name) {
    static constexpr struct {
        FixedText<6> name;
        char32_t ch;
    } named[] = {{"amp", U'&'},        {"lt", U'<'},         {"gt", U'>'},
                 {"quot", U'"'},       {"apos", U'\''},      {"nbsp", U' '},
                 {"ndash", U'\u2013'}, {"mdash", U'\u2014'}, {"hellip", U'\u2026'},
                 {"lsquo", U'\u2018'}, {"rsquo", U'\u2019'}, {"ldquo", U'\u201C'},
                 {"rdquo", U'\u201D'}, {"laquo", U'\u00AB'}, {"raquo", U'\u00BB'}};
    for (const auto& n : named) {
        if (name == n.name) {
            return n.ch;
        }
    }
    if (name.size() < 2 || name[0] != '#') {
        return std::nullopt;
    }
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 6) {
        return std::nullopt;
    }
    char32_t value = 0;
    for (const char c : digits) {
        const int digit = hex ? asciiHexValue(c) : (isAsciiDigit(c) ? c - '0' : -1);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return value;
}

// The text without sound references and pictures, and with `html` without tags and with its
// entities decoded; what went is counted in `counts`.
std::string withoutMarkup(std::string_view text, bool html, CleanedText& counts) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '[' && text.substr(pos).starts_with(kSoundStart)) {
            const std::size_t end = text.find(']', pos);
            if (end != std::string_view::npos) {
                ++counts.sounds;
                pos = end + 1;
                continue;
            }
        }
        if (c == '<') {
            if (const auto tag = tagAt(text, pos)) {
                if (tag->name == "img" && text[pos + 1] != '/') {
                    ++counts.pictures;
                    pos = tag->end + 1;
                    continue;
                }
                if (html) {
                    ++counts.tags;
                    if (breaksLine(tag->name)) {
                        out += ' ';
                    }
                    pos = tag->end + 1;
                    continue;
                }
            }
        }
        if (c == '&' && html) {
            const std::size_t end = text.find(';', pos);
            if (end != std::string_view::npos && end - pos <= 10) {
                if (const auto ch = entityCharacter(text.substr(pos + 1, end - pos - 1))) {
                    appendUtf8(out, *ch);
                    pos = end + 1;
                    continue;
                }
            }
        }
        out += c;
        ++pos;
    }
    return out;
}

// Runs of spaces as one, and none at either end.
std::string tidiedSpaces(std::string_view text, bool collapse) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == ' ' && (out.empty() || (collapse && out.back() == ' '))) {
            continue;
        }
        out += c;
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

}  // namespace

// Code page 437 where it has the character, and glibc's transliteration for what it lacks.
// Transliteration follows the locale's character type, so it runs under C.UTF-8 whatever the
// program's locale is: in the plain C locale it would spell out Cyrillic in Latin letters.
struct LearnerText::Conversion {
    locale_t locale = static_cast<locale_t>(nullptr);
    iconv_t toCp437 = reinterpret_cast<iconv_t>(-1);
    // Nearest forms already looked up; a deck uses few distinct characters.
    std::unordered_map<char32_t, std::optional<std::string>> known;

    Conversion() {
        locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (locale != static_cast<locale_t>(nullptr)) {
            const locale_t previous = ::uselocale(locale);
            toCp437 = ::iconv_open("IBM437//TRANSLIT", "UTF-8");
            ::uselocale(previous);
        }
    }

    ~Conversion() {
        if (toCp437 != reinterpret_cast<iconv_t>(-1)) {
            ::iconv_close(toCp437);
        }
        if (locale != static_cast<locale_t>(nullptr)) {
            ::freelocale(locale);
        }
    }

    bool isLetter(char32_t ch) const {
        if (locale == static_cast<locale_t>(nullptr)) {
            return ch >= 0x80 || isAsciiLetter(static_cast<char>(ch));
        }
        return ::iswalpha_l(static_cast<wint_t>(ch), locale) != 0;
    }

    // The bytes a list file can hold that stand nearest to `ch`; none when there are none.
    std::optional<std::string> nearestForm(char32_t ch) {
        if (toCp437 == reinterpret_cast<iconv_t>(-1)) {
            return std::nullopt;
        }
        if (const auto found = known.find(ch); found != known.end()) {
            return found->second;
        }
        std::string in;
        appendUtf8(in, ch);
        char out[32];
        char* inAt = in.data();
        std::size_t inLeft = in.size();
        char* outAt = out;
        std::size_t outLeft = sizeof out;
        const locale_t previous = ::uselocale(locale);
        ::iconv(toCp437, nullptr, nullptr, nullptr, nullptr);
        const std::size_t converted = ::iconv(toCp437, &inAt, &inLeft, &outAt, &outLeft);
        ::iconv(toCp437, nullptr, nullptr, &outAt, &outLeft);
        ::uselocale(previous);
        std::string form(out, static_cast<std::size_t>(outAt - out));
        // "?" is what the transliteration gives when it knows no nearer form.
        const bool none = converted == static_cast<std::size_t>(-1) || inLeft != 0 || form == "?" ||
                          std::any_of(form.begin(), form.end(),
                                      [](char c) { return c == '\0' || !listFileCanHold(c); });
        std::optional<std::string> result;
        if (!none) {
            result = std::move(form);
        }
        if (known.size() > 4096) {
            known.clear();  // a bound on the memory of a hostile file's many characters
        }
        known.emplace(ch, result);
        return result;
    }
};

bool holdsHtml(std::string_view text) {
    for (std::size_t pos = text.find('<'); pos != std::string_view::npos;
         pos = text.find('<', pos + 1)) {
        const auto tag = tagAt(text, pos);
        if (tag && isCommonTag(tag->name)) {
            return true;
        }
    }
    return false;
}

LearnerText::LearnerText() : conversion_(std::make_unique<Conversion>()) {}

LearnerText::~LearnerText() = default;

CleanedText LearnerText::clean(std::string utf8, TextCleaning how, std::size_t limit) {
    CleanedText out;
    // Each step's text goes once the next is made: a text may be as long as its deck.
    std::string text = how.asItStands ? std::move(utf8) : withoutMarkup(utf8, how.html, out);
    std::string().swap(utf8);
    // Line ends and controls in place: each byte becomes at most one.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;  // the CR of a CR LF: one line break
        }
        if (c == '\n' || c == '\r') {
            ++out.lineBreaks;
        } else if (!listFileCanHold(c)) {
            ++out.controls;
        } else if (how.asItStands || (c != '\t' && c != '\v' && c != '\f')) {
            text[kept++] = c;
            continue;
        }
        text[kept++] = ' ';
    }
    text.resize(kept);
    if (!how.asItStands) {
        text = tidiedSpaces(text, out.sounds + out.pictures + out.tags + out.lineBreaks > 0);
    }
    const std::string composed = toNfc(text);
    std::string().swap(text);
    out.text.reserve(composed.size());
    convert(composed, how.pcLetters, out);
    const std::string_view cut = cutToCells(out.text, static_cast<int>(limit));
    if (cut.size() < out.text.size()) {
        out.text.resize(cut.size());
        out.cut = true;
    }
    return out;
}

void LearnerText::convert(std::string_view text, bool pcLetters, CleanedText& out) {
    bool hadLetters = false;
    bool showsLetters = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t ch = 0;
        if (!decodeUtf8(text, pos, ch)) {
            out.text += '?';
            ++out.questionMarks;
            continue;
        }
        const bool letter = conversion_->isLetter(ch);
        hadLetters = hadLetters || letter;
        const char32_t stored = storedCharacter(ch);
        const Refusal refusal = refusalOf(stored);
        const bool kept = pcLetters ? refusal == Refusal::none &&
                                          (stored < 0x80 || unicodeToCp437(stored) >= 0x80)
                                    : refusal == Refusal::none;
        if (kept) {
            appendUtf8(out.text, stored);
            showsLetters = showsLetters || letter;
            continue;
        }
        // Without pcLetters a format character that shows nothing (a soft hyphen, a zero
        // width space) goes unseen, as it came; only the other characters no text holds for
        // their meaning on a line (→, the glyph of byte 26) take a nearest form: a letter or
        // mark is never respelt.
        if (!pcLetters && refusal == Refusal::controlOrFormat && isInvisibleFormat(stored)) {
            continue;
        }
        const bool respelt = pcLetters || refusal == Refusal::controlOrFormat;
        if (const auto form = respelt ? conversion_->nearestForm(ch) : std::nullopt) {
            out.text += cp437TextToUtf8(*form);
            ++out.nearestForms;
            showsLetters = showsLetters || (letter && !form->empty());
        } else if (pcLetters) {
            out.unshowable = true;
        } else if (out.refused == Refusal::none) {
            out.refused = refusal;
        }
    }
    if (pcLetters) {
        out.unshowable = out.unshowable || (hadLetters && !showsLetters);
    }
}

}  // namespace lexbrio
