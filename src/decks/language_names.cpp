/*
 * Finds languages by name or by code in constant tables, whose entries point into a long text by
 * offset and length. Names are found by binary search, codes by a scan from the front.
 */
#include "decks/language_names.h"

#include <algorithm>
#include <span>

namespace lexbrio {
namespace {

std::string_view nameOf(const LanguageNameEntry& entry) {
    return {kLanguageNameText + entry.offset, entry.length};
}

}  // namespace

std::vector<NamedLanguage> languagesNamed(std::string_view name) {
    const std::span<const LanguageNameEntry> entries(kLanguageNameEntries, kLanguageNameEntryCount);
    // Needs the entries in byte order, where é comes after z; it lands on the first of equal
    // names, and the loop below takes the rest.
    auto at = std::lower_bound(entries.begin(), entries.end(), name,
                               [](const LanguageNameEntry& entry, std::string_view wanted) {
                                   return nameOf(entry) < wanted;
                               });
    std::vector<NamedLanguage> found;
    for (; at != entries.end() && nameOf(*at) == name; ++at) {
        // Each code is read up to its zero byte, so a char[3] holds two letters at most.
        found.push_back({std::string_view(at->code), std::string_view(at->writtenIn)});
    }
    return found;
}

std::string_view englishLanguageName(std::string_view code) {
    const std::span<const EnglishLanguageName> names(kEnglishLanguageNames,
                                                     kEnglishLanguageNameCount);
    const auto at = std::find_if(names.begin(), names.end(), [&](const EnglishLanguageName& n) {
        return std::string_view(n.code) == code;
    });
    return at == names.end() ? std::string_view()
                             : std::string_view(kEnglishLanguageNameText + at->offset, at->length);
}

}  // namespace lexbrio
