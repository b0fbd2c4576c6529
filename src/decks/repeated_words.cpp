/*
 * Remembers a hash of each word's three forms to tell whether the word came before. seenBefore
 * makes room first and then inserts, which guarantees insert a free slot to stop at. Words whose
 * hashes are equal count as the same word.
 */
#include "decks/repeated_words.h"

#include <functional>
#include <string>

namespace lexbrio {
namespace {

// The NULs keep "ab", "c" apart from "a", "bc".
std::uint64_t hashOf(std::string_view english, std::string_view foreign, std::string_view plural) {
    std::string key;
    key.reserve(english.size() + foreign.size() + plural.size() + 2);
    key.append(english).append(1, '\0').append(foreign).append(1, '\0').append(plural);
    const std::uint64_t hash = std::hash<std::string>{}(key);
    return hash == 0 ? 1 : hash;  // 0 marks a free slot
}

// The mask works because the size is a power of two: 256, then doubled.
bool insert(std::vector<std::uint64_t>& slots, std::uint64_t hash) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        if (slots[at] == hash) {
            return false;
        }
        if (slots[at] == 0) {
            slots[at] = hash;
            return true;
        }
    }
}

}  // namespace

bool RepeatedWords::seenBefore(std::string_view english, std::string_view foreign,
                               std::string_view plural) {
    // At most half the slots fill: 256 take 128 words, and the next call grows the table.
    if ((used_ + 1) * 2 > slots_.size()) {
        grow();
    }
    if (!insert(slots_, hashOf(english, foreign, plural))) {
        return true;
    }
    ++used_;
    return false;
}

void RepeatedWords::grow() {
    std::vector<std::uint64_t> larger(slots_.empty() ? 256 : slots_.size() * 2, 0);
    for (const std::uint64_t hash : slots_) {
        if (hash != 0) {
            // A slot depends on the mask, so each hash is placed anew.
            insert(larger, hash);
        }
    }
    slots_.swap(larger);
}

}  // namespace lexbrio
