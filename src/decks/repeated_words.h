// The words a deck has given so far, for leaving out a word that repeats an earlier one in all
// three forms (one row per example sentence). Held as 64-bit hashes in one open-addressed
// table, so that the largest deck an import takes costs a few MiB rather than a copy of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lexbrio {

class RepeatedWords {
  public:
    // Whether the word of these three texts was seen before; from now on it has been.
    bool seenBefore(std::string_view english, std::string_view foreign, std::string_view plural);

  private:
    void grow();

    std::vector<std::uint64_t> slots_;  // 0: free
    std::size_t used_ = 0;
};

}  // namespace lexbrio
