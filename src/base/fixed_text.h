// Short texts held in place, for constant tables of names. A table of pointers (string_view,
// const char*) in a position-independent program is relocated by the loader, which writes its
// pages at every start whether or not the table is ever read; characters in place leave the
// table among the read-only constants, shared with every other copy of the program.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace lexbrio {

// A text of at most N bytes, held in place with its length; zero bytes of its own count.
template <std::size_t N>
requires(N < 256) struct FixedText {
    char text[N]{};
    std::uint8_t length = 0;

    FixedText() = default;
    // From a literal, less its closing zero: one that does not fit does not compile.
    template <std::size_t M>
    requires(M >= 1 && M - 1 <= N) consteval FixedText(const char (&literal)[M])
        : length(static_cast<std::uint8_t>(M - 1)) {
        std::copy_n(literal, M - 1, text);
    }

    constexpr std::string_view view() const { return {text, length}; }
    constexpr operator std::string_view() const { return view(); }
    friend constexpr bool operator==(const FixedText& fixed, std::string_view other) {
        return fixed.view() == other;
    }
};

// Whether `name` is one of `names`.
template <std::size_t N, std::size_t Count>
constexpr bool among(const FixedText<N> (&names)[Count], std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace lexbrio
