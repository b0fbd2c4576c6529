// What /proc says of a running process: its CPU time and wake-ups, its memory, the files it
// maps.

#pragma once

#include <sys/types.h>

#include <string>

namespace lexbrio::bench {

// utime + stime (clock ticks), the voluntary context switches and the CPU time; -1 where
// unreadable.
struct ProcessTimes {
    long ticks = -1;
    long wakeups = -1;
    double cpuMillis = -1;
};
ProcessTimes processTimes(pid_t pid);

// The kB value of the line that starts with `key` in a /proc file of "Key:  N kB" lines, or -1.
long procKiB(const std::string& path, const std::string& key);

// Whether the process maps a file whose path holds `name`.
bool mapsFile(pid_t pid, const std::string& name);

// How many processes but `except` map such a file, of those whose maps can be read.
int processesMapping(const std::string& name, pid_t except);

}  // namespace lexbrio::bench
