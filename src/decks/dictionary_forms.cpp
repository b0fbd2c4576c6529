#include "decks/dictionary_forms.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/fixed_text.h"
#include "decks/delimited_text.h"

namespace lexbrio {
namespace {

constexpr FixedText<4> kMarks[] = {"(m)", "(f)", "(n)", "(pl)"};

// The endings added as they stand, and those with the stem umlauted.
constexpr FixedText<4> kEndings[] = {"-", "-e", "-n", "-en", "-s", "-er", "-nen", "-se"};
constexpr FixedText<3> kUmlautEndings[] = {"-", "-e", "-er"};
// How dictionaries write the umlaut before an ending: the diaeresis (U+00A8) or a quote mark.
constexpr FixedText<3> kUmlautSigns[] = {"\u00A8", "\"", "\u00A8 "};
constexpr FixedText<12> kSingularOnly[] = {"(s.g.)",       "(sg.)", "(sg)",
                                           "nur singular", "sg.",   "(nur sg.)"};
constexpr FixedText<4> kArticles[] = {"der ", "die ", "das "};

// The ending without its umlaut sign, and whether it had one.
struct Ending {
    std::string_view added;
    bool umlaut = false;
};

std::optional<Ending> readEnding(std::string_view text) {
    text = trimmedSpaces(text);
    if (among(kEndings, text)) {
        return Ending{text.substr(1), false};
    }
    for (const std::string_view sign : kUmlautSigns) {
        if (text.starts_with(sign) && among(kUmlautEndings, text.substr(sign.size()))) {
            return Ending{text.substr(sign.size() + 1), true};
        }
    }
    return std::nullopt;
}

bool singularOnly(std::string_view text) {
    return among(kSingularOnly, lowerAscii(trimmedSpaces(text)));
}

// The UTF-8 umlaut of a plain vowel, in either case; empty for another letter.
std::string_view umlautOf(char vowel) {
    switch (vowel) {
        case 'a':
            return "\u00E4";
        case 'o':
            return "\u00F6";
        case 'u':
            return "\u00FC";
        case 'A':
            return "\u00C4";
        case 'O':
            return "\u00D6";
        case 'U':
            return "\u00DC";
        default:
            return {};
    }
}

// `noun` with its stem's last a, o, u or au umlauted (Baum: Bäum, Arzt: Ärzt); as it stands
// when it has none, or the vowel is already one.
std::string umlauted(std::string_view noun) {
    for (std::size_t i = noun.size(); i-- > 0;) {
        const char c = noun[i];
        const char lower = lowerAscii(c);
        if (lower != 'a' && lower != 'o' && lower != 'u') {
            continue;
        }
        if (lower == 'u' && i > 0) {
            const char before = lowerAscii(noun[i - 1]);
            if (before == 'a') {
                --i;  // au: the a takes the umlaut
            } else if (before == 'e' || before == 'q') {
                continue;  // eu, qu: no umlaut there
            }
        }
        return std::string(noun.substr(0, i)).append(umlautOf(noun[i])).append(noun.substr(i + 1));
    }
    return std::string(noun);
}

}  // namespace

std::string_view markOf(std::string_view text) {
    text = trimmedSpaces(text);
    for (const std::string_view mark : kMarks) {
        if (text.size() > mark.size() + 1 && text.ends_with(mark) &&
            text[text.size() - mark.size() - 1] == ' ') {
            return text.substr(text.size() - mark.size());
        }
    }
    return {};
}

std::string_view withoutMark(std::string_view text) {
    text = trimmedSpaces(text);
    const std::string_view mark = markOf(text);
    return trimmedSpaces(text.substr(0, text.size() - mark.size()));
}

bool pluralEnding(std::string_view text) {
    return readEnding(text).has_value() || singularOnly(text);
}

std::optional<std::string> pluralFromEnding(std::string_view singular, std::string_view ending) {
    if (singularOnly(ending)) {
        return std::string();
    }
    const std::optional<Ending> read = readEnding(ending);
    if (!read) {
        return std::nullopt;
    }
    singular = trimmedSpaces(singular);
    std::string plural;
    for (const std::string_view article : kArticles) {
        if (singular.size() > article.size() &&
            lowerAscii(singular.substr(0, article.size())) == article) {
            plural = "die ";
            singular.remove_prefix(article.size());
            break;
        }
    }
    plural += read->umlaut ? umlauted(singular) : std::string(singular);
    return plural.append(read->added);
}

std::optional<DictionaryNoun> dictionaryNoun(std::string_view text) {
    text = trimmedSpaces(text);
    const std::size_t comma = text.rfind(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view word = trimmedSpaces(text.substr(0, comma));
    const std::string_view ending = trimmedSpaces(text.substr(comma + 1));
    const bool article =
        std::any_of(std::begin(kArticles), std::end(kArticles), [&](std::string_view a) {
            return word.size() > a.size() && lowerAscii(word.substr(0, a.size())) == a;
        });
    if (!article || word.find(',') != std::string_view::npos || !pluralEnding(ending)) {
        return std::nullopt;
    }
    return DictionaryNoun{word, ending};
}

}  // namespace lexbrio
