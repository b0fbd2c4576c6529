#include "console/float_format.h"

#include <charconv>

namespace lexbrio {

std::string formatFloat(float value) {
    // to_chars, not printf: the terminal program takes on the user's locale, and a locale with
    // a decimal comma would make printf write "2,500000".
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                       std::chars_format::fixed, 6);
    std::string text(buffer, written.ptr);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    if (text == "-0") {
        text = "0";
    }
    return text;
}

}  // namespace lexbrio
