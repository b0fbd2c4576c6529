// Words as dictionaries and German word lists write them: a gender or number mark after the
// word ("administracja (f)"), a plural as an ending of the singular ("-n", "¨-e", "(Sg.)") and
// a noun with its article and plural ending in one text ("der Mann, ¨-er").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lexbrio {

// The gender or number mark at the end of `text`: "(m)", "(f)", "(n)" or "(pl)" after a
// space; empty when it ends in none.
std::string_view markOf(std::string_view text);

// `text` without its mark and the spaces before it.
std::string_view withoutMark(std::string_view text);

// Whether `text` is a plural ending as dictionaries write it: "-", "-e", "-n", "-en", "-s",
// "-er", "-nen", "-se"; "¨-", "¨-e", "¨-er" (the umlaut also as a quote mark, "\"-e"); or a
// mark that the word has no plural: "(S.g.)", "(Sg.)", "nur Singular".
bool pluralEnding(std::string_view text);

// The plural (UTF-8) that `ending` makes of `singular`: the ending added, the stem's last a, o,
// u or au umlauted where the ending says so, a leading article made "die" (der Baum, "¨-e":
// die Bäume); empty for a word without a plural. None when `ending` is no plural ending.
std::optional<std::string> pluralFromEnding(std::string_view singular, std::string_view ending);

// A noun as dictionaries write it: "der Mann, ¨-er" is the word "der Mann" and the ending.
struct DictionaryNoun {
    std::string_view word;
    std::string_view ending;
};

// `text` taken apart as such a noun: an article (der, die, das), the noun, a comma and a plural
// ending; none for a text of another shape.
std::optional<DictionaryNoun> dictionaryNoun(std::string_view text);

}  // namespace lexbrio
