// Small POSIX helpers that every layer may use.
#pragma once

#include <string>
#include <string_view>

namespace lexbrio {

// Writes all of `bytes` to `fd`, going on after short writes and interrupted calls. False,
// with errno set, when the descriptor takes no more (a full disk, a closed pipe, a terminal
// gone). Async-signal-safe: the signal handlers restore the terminal with it.
bool writeAll(int fd, std::string_view bytes);

// Makes the renames, links and removals in `directory` durable; they are done whatever this
// reports.
void syncDirectory(const std::string& directory);

// The directory of `path` as the path names it: "." for a name alone.
std::string directoryOf(const std::string& path);

}  // namespace lexbrio
