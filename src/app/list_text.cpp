#include "app/list_text.h"

#include "base/cp437.h"
#include "base/number_text.h"

namespace lexbrio {

std::string shownTitle(std::string_view title) {
    return controlGlyphsToUtf8(title);
}

// Appended, not "\"" + text + "\"": g++ 12 gives a false -Wrestrict warning for that form.
std::string inQuotes(std::string_view shown) {
    std::string text(1, '"');
    text.append(shown);
    text += '"';
    return text;
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return withThousands(static_cast<long long>(count)) + " " +
           std::string(count == 1 ? one : many);
}

std::string wordsText(std::size_t count) {
    return counted(count, "word", "words");
}

}  // namespace lexbrio
