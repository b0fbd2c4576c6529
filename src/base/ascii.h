// Letter case of the ASCII letters only: file name endings, header keys and HTML tags are
// compared this way, whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace lexbrio {

constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = lowerAscii(c);
    }
    return out;
}

}  // namespace lexbrio
