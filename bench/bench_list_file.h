// The list files the benchmark loads: words whose texts the scenarios can look for on the
// screen, in the format the program reads.

#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace lexbrio::bench {

// The texts of word n (from 1) of a benchmark list.
std::string englishWord(int n);
std::string foreignWord(int n);
std::string pluralWord(int n);

// A list file of `count` words (CR LF lines, the count run together with the first English
// text). With a `size`, padding lines after the words make the file that long; the reader
// takes in the whole file but never reads past the last word.
std::string benchListBytes(const std::string& title, int count, std::size_t size = 0);
void writeBenchListFile(const std::filesystem::path& path, const std::string& title, int count,
                        std::size_t size = 0);

}  // namespace lexbrio::bench
