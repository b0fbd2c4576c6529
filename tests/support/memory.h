// Test support for what code costs in memory: the growth of the resident memory's high-water
// mark while it runs, and whether the build runs under AddressSanitizer.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace lexbrio::testing {

// AddressSanitizer reserves terabytes of address space for its shadow memory, so no limit on
// the address space (RLIMIT_AS) can be set under it; the resident high-water mark still works.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS", "VmSize"); nullopt when not there.
inline std::optional<long> statusKib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream value(line.substr(field.size() + 1));
            long kib = 0;
            if (value >> kib) {
                return kib;
            }
        }
    }
    return std::nullopt;
}

// How far the resident memory's high-water mark rose above the resident memory at the start
// while `run` ran, in KiB: pages touched, whatever was freed again before the end. nullopt
// where the kernel does not let the mark be reset (/proc/self/clear_refs, value 5).
template <typename Run>
std::optional<long> peakGrowthKib(Run run) {
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        reset.flush();
        if (!reset) {
            return std::nullopt;
        }
    }
    const std::optional<long> start = statusKib("VmHWM");
    run();
    const std::optional<long> peak = statusKib("VmHWM");
    if (!start || !peak) {
        return std::nullopt;
    }
    return *peak - *start;
}

}  // namespace lexbrio::testing
