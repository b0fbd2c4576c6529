/*
 * Reads figures about processes from the text files under /proc, and the CPU time also from the
 * process's own CPU clock. Nothing is kept between calls: each one opens its file afresh, and a
 * process that has gone shows up as -1, false or one not counted instead of an error.
 */
#include "process_readings.h"

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace lexbrio::bench {

ProcessTimes processTimes(pid_t pid) {
    ProcessTimes times;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program's name stands in parentheses and may itself hold spaces or a ")", so the fields
    // are counted from the last one. The + 2 steps over it and the space, to the state field.
    const std::size_t close = text.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(text.substr(close + 2));
        std::vector<std::string> f;
        std::string field;
        while (fields >> field) {
            f.push_back(field);
        }
        // Fields 14 and 15 of the file; the list starts at field 3.
        if (f.size() > 13) {
            times.ticks = std::stol(f[11]) + std::stol(f[12]);
        }
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // Matching at the start of the line keeps out "nonvoluntary_ctxt_switches:", which ends in
        // the same words.
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
            times.wakeups = std::stol(line.substr(line.find(':') + 1));
        }
    }
    clockid_t clock;
    timespec spent{};
    // This clock counts in nanoseconds, much finer than the ticks above: 1 s and 500,000,000 ns
    // give 1500.
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &spent) == 0) {
        times.cpuMillis =
            static_cast<double>(spent.tv_sec) * 1e3 + static_cast<double>(spent.tv_nsec) / 1e6;
    }
    return times;
}

long procKiB(const std::string& path, const std::string& key) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(key, 0) == 0) {
            // stol skips the blanks before the number and stops at the unit, so "Pss:   120 kB"
            // with the key "Pss:" gives 120.
            return std::stol(line.substr(key.size()));
        }
    }
    return -1;
}

bool mapsFile(pid_t pid, const std::string& name) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int processesMapping(const std::string& name, pid_t except) {
    int count = 0;
    std::error_code error;
    // With the error code, a /proc that cannot be opened gives an empty loop and a count of 0.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string id = entry.path().filename().string();
        char* end = nullptr;
        const long pid = std::strtol(id.c_str(), &end, 10);
        // Only names that are numbers throughout are processes: "1234" is parsed to its end, while
        // "self" stops at its first letter.
        if (id.empty() || *end != '\0' || pid == except) {
            continue;
        }
        count += mapsFile(static_cast<pid_t>(pid), name) ? 1 : 0;
    }
    return count;
}

}  // namespace lexbrio::bench
