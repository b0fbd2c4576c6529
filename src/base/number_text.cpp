/*
 * Groups a number's decimal digits in threes from the right.
 */
#include "base/number_text.h"

namespace lexbrio {

std::string withThousands(long long number) {
    std::string digits = std::to_string(number);
    const std::size_t sign = number < 0 ? 1 : 0;
    // Counting the sign keeps -123 from becoming "-,123".
    for (std::size_t at = digits.size(); at > sign + 3; at -= 3) {
        digits.insert(at - 3, 1, ',');
    }
    return digits;
}

}  // namespace lexbrio
