#include "wordlist/word_list.h"

namespace lexbrio {

void setText(char* field, const char* text, int limit) {
    int length = 0;
    while (length < limit && text[length] != '\0') {
        field[length] = text[length];
        ++length;
    }
    field[length] = '\0';
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace lexbrio
