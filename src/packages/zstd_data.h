// zstd-compressed data inflated with libzstd's streaming API, which needs no frame to say its
// size (Anki writes its frames without one), within a bound.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexbrio {

// `compressed` inflated into `out`, at most `most` bytes. The reason it cannot be, or empty:
// damaged data, data cut short, or more than the bound.
std::string inflateZstd(std::string_view compressed, std::size_t most, std::string& out);

}  // namespace lexbrio
