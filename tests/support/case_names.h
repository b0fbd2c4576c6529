// Names for the cases of parameterised tests, so that each reads as the end of a sentence in
// the test list ("ChooserPages.DownWalksEveryRowOfThePage/Of24ListFiles"), not as an index.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace lexbrio::testing {

// The words of `text` run together, each begun with a capital; everything but letters and
// digits only parts the words.
inline std::string caseName(std::string_view text) {
    std::string name;
    bool wordStart = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || std::isalnum(byte) == 0) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(byte)) : c;
        wordStart = false;
    }
    return name;
}

// A name generator for INSTANTIATE_TEST_SUITE_P over cases with a `name` of words.
struct NamedCase {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return caseName(info.param.name);
    }
};

}  // namespace lexbrio::testing
