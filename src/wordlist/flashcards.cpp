/*
 * Turns a word list into tab-separated UTF-8 text with header lines, and reads such text back into
 * words in code page 437. Reading has two stages: the header lines settle the separator, the HTML
 * switch and the title, then the remaining text is split into records whose columns become the
 * forms of one word. Trouble in a record adds a note with its line number and reading goes on,
 * while a separator header that cannot be read sets the error and ends it.
 */
#include "wordlist/flashcards.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/ascii.h"
#include "base/cp437.h"
#include "base/word_forms.h"
#include "wordlist/delimited_text.h"
#include "wordlist/list_format.h"

namespace lexbrio {
namespace {

constexpr char kTab = '\t';

// The result is a view into the memory of `text`. A CR is dropped at the back only, where a CRLF
// line leaves it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The separators Anki names in its #separator header, by name or as the character itself.
std::optional<char> separatorNamed(std::string_view value) {
    const std::string name = lowerAscii(trimmed(value));
    const struct {
        const char* name;
        char separator;
    } known[] = {{"tab", '\t'},      {"\\t", '\t'}, {"comma", ','}, {",", ','},
                 {"semicolon", ';'}, {";", ';'},    {"pipe", '|'},  {"|", '|'},
                 {"colon", ':'},     {":", ':'},    {"space", ' '}};
    for (const auto& k : known) {
        if (name == k.name) {
            return k.separator;
        }
    }
    // Trimming has made a bare tab or space an empty name, which matches nothing above, so these
    // two are looked for in the untrimmed value.
    if (value == "\t" || value == " ") {
        return value[0];
    }
    return std::nullopt;
}

// An entity's character, for the common named ones and numeric ones.
std::optional<char32_t> entityCharacter(std::string_view name) {
    const struct {
        const char* name;
        char32_t ch;
    } named[] = {{"amp", U'&'},  {"lt", U'<'},    {"gt", U'>'},
                 {"quot", U'"'}, {"apos", U'\''}, {"nbsp", U' '}};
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
    // Six digits hold the largest code point, 10FFFF in hex, and keep the sum below far from
    // overflowing 32 bits.
    if (digits.empty() || digits.size() > 6) {
        return std::nullopt;
    }
    char32_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        // For "#x41" the digits are 4 and 1: 4 * 16 + 1 = 65, the letter A. The decimal "#65"
        // gives the same.
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    // Zero, values past the end of Unicode and the surrogates are not characters; the caller then
    // leaves the entity as it was written.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return value;
}

// HTML as plain text: tags left out (a line break as a space), entities as their characters.
std::string plainText(std::string_view html) {
    std::string out;
    std::size_t pos = 0;
    while (pos < html.size()) {
        const char c = html[pos];
        if (c == '<') {
            // Everything up to the next ">" counts as the tag. Without one, the rest is copied as
            // it stands, entities included.
            const std::size_t end = html.find('>', pos);
            if (end == std::string_view::npos) {
                out.append(html.substr(pos));
                break;
            }
            const std::string tag = lowerAscii(html.substr(pos + 1, end - pos - 1));
            if (tag.starts_with("br")) {
                out += ' ';
            }
            pos = end + 1;
            continue;
        }
        if (c == '&') {
            const std::size_t end = html.find(';', pos);
            // The longest numeric form, "&#x10FFFF;", has its semicolon 9 places after the
            // ampersand. The limit keeps a stray "&" from pairing with a semicolon far behind it.
            if (end != std::string_view::npos && end - pos <= 10) {
                if (const auto ch = entityCharacter(html.substr(pos + 1, end - pos - 1))) {
                    appendUtf8(out, *ch);
                    // Going on after the entity decodes it only once: "&amp;lt;" becomes "&lt;"
                    // and not "<".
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

// One form of a word in code page 437, cut to what Create's field takes; each change noted.
std::string formText(std::string_view utf8, Form form, int line,
                     std::vector<FlashcardNote>& notes) {
    const std::string name(formName(form));
    std::size_t missing = 0;
    // Converted before it is measured: code page 437 has one byte for each character, so the limit
    // below counts characters and the cut cannot split one, as it could in UTF-8.
    std::string text = utf8ToCp437(utf8, '?', &missing);
    if (missing > 0) {
        notes.push_back({line, name + " text: characters outside code page 437 became \"?\""});
    }
    bool unstorable = false;
    for (char& c : text) {
        // One space replaces one byte, so the length stays the same, and a single note covers
        // however many were replaced.
        if (!listFileCanHold(c)) {
            c = ' ';
            unstorable = true;
        }
    }
    if (unstorable) {
        notes.push_back({line, name + " text: a line break or byte 26 became a space"});
    }
    const auto limit = static_cast<std::size_t>(typedLength(form));
    if (text.size() > limit) {
        text.resize(limit);
        notes.push_back({line, name + " text cut to " + std::to_string(limit) + " characters"});
    }
    return text;
}

bool blank(const DelimitedRecord& record) {
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& field) { return trimmed(field).empty(); });
}

}  // namespace

std::string flashcardText(const WordList& list) {
    // The columns line is for other readers: readFlashcards passes over it and goes by position.
    // The separator and html lines do matter to it, and must agree with how the fields below are
    // written.
    std::string out = "#separator:tab\n#html:false\n#columns:English\tForeign\tPlural\n#deck:";
    out += cp437GlyphsToUtf8(list.title);
    out += '\n';
    for (int i = 0; i < list.wordCount && i < kMaxWords; ++i) {
        const WordEntry& word = list.entries[i];
        // A line that began with "#" would be read as a header line.
        const std::string english = cp437GlyphsToUtf8(word.english);
        out += delimitedField(english, kTab, english.starts_with('#'));
        out += kTab;
        out += delimitedField(cp437GlyphsToUtf8(word.foreign), kTab);
        out += kTab;
        out += delimitedField(cp437GlyphsToUtf8(word.plural), kTab);
        out += '\n';
    }
    return out;
}

FlashcardWords readFlashcards(std::string_view text) {
    FlashcardWords result;
    // With the mark left in place the first line would not begin with "#", and its header would be
    // taken for a word.
    if (text.starts_with(kUtf8ByteOrderMark)) {
        text.remove_prefix(kUtf8ByteOrderMark.size());
    }

    // Header lines, and blank lines among them, up to the first word.
    std::optional<char> separator;
    bool html = false;
    int line = 1;
    std::optional<std::string> deck;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view current = text.substr(0, end);
        // A first word whose text begins with "#" is written in quotes, so its line begins with a
        // quote and ends the headers here. After that, a line with "#" in front is a record like
        // the others.
        if (!trimmed(current).empty() && !current.starts_with('#')) {
            break;
        }
        const std::size_t colon = current.find(':');
        if (current.starts_with('#') && colon != std::string_view::npos) {
            const std::string key = lowerAscii(trimmed(current.substr(1, colon - 1)));
            std::string_view value = current.substr(colon + 1);
            // Only the CR goes, not blanks, since the separator may itself be a tab or a space.
            if (value.ends_with('\r')) {
                value.remove_suffix(1);
            }
            if (key == "separator") {
                separator = separatorNamed(value);
                if (!separator) {
                    result.error = "line " + std::to_string(line) + ": a separator \"" +
                                   std::string(value) +
                                   "\" it cannot read (tab, comma, semicolon, pipe, colon or "
                                   "space)";
                    return result;
                }
            } else if (key == "html") {
                html = lowerAscii(trimmed(value)) == "true";
            } else if (key == "deck") {
                deck = std::string(trimmed(value));
                result.titleLine = line;
            }
        }
        // A last line without a LF has `end` at the size of the text, and the minimum keeps the
        // removal within it.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++line;
    }
    // Without a header, one tab anywhere from the first word on decides for tab, else comma. The
    // header lines are already removed, so a tab among them does not count.
    if (!separator) {
        separator = text.find(kTab) != std::string_view::npos ? kTab : ',';
    }
    // Left until the headers are all read, because the html line may come after the deck line and
    // decides how the title is read.
    if (deck) {
        std::string title = html ? plainText(*deck) : *deck;
        title = utf8ToCp437(title, '?');
        for (char& c : title) {
            if (!listFileCanHold(c)) {
                c = ' ';
            }
        }
        result.title = title;
    }

    // Passing the current line number on makes the notes count from the top of the file, not from
    // the first word.
    for (const DelimitedRecord& record : readDelimited(text, *separator, line)) {
        // An empty line comes as a record with one empty field. It is passed over without a note,
        // as is a record that holds nothing but separators.
        if (blank(record)) {
            continue;
        }
        if (record.unclosedQuote) {
            result.notes.push_back({record.line, "a quoted text has no closing quote"});
        }
        if (record.fields.size() < 2) {
            result.notes.push_back(
                {record.line, "left out: a word needs an English and a foreign text"});
            continue;
        }
        if (record.fields.size() > 3) {
            result.notes.push_back({record.line, "columns after the third left out"});
        }
        WordEntry word;
        std::vector<FlashcardNote> notes;
        for (const Form form : kForms) {
            const auto column = static_cast<std::size_t>(formIndex(form));
            // With two columns the plural is not set. Stopping here instead of skipping relies on
            // kForms running in column order.
            if (column >= record.fields.size()) {
                break;
            }
            const std::string& field = record.fields[column];
            const std::string value =
                formText(html ? plainText(field) : field, form, record.line, notes);
            setText(textOf(word, form), value.c_str(), storedLength(form));
        }
        result.notes.insert(result.notes.end(), notes.begin(), notes.end());
        // Checked after the conversion, not before: with html on, a field such as "<b></b>" is not
        // empty in the file but leaves no text. The notes on the word's forms are kept even when
        // the word is left out.
        if (word.english[0] == '\0' || word.foreign[0] == '\0') {
            result.notes.push_back({record.line, word.english[0] == '\0'
                                                     ? "left out: no English text"
                                                     : "left out: no foreign text"});
            continue;
        }
        result.words.push_back(word);
    }
    return result;
}

}  // namespace lexbrio
