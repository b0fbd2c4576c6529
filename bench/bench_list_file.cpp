/*
 * Builds a list file in memory from a title, a count and numbered made-up words, then writes it in
 * binary so the CR LF pairs stay as built. The same number gives the same text, so callers can
 * tell what the file holds.
 */
#include "bench_list_file.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace lexbrio::bench {

std::string englishWord(int n) {
    return "english word " + std::to_string(n);
}
std::string foreignWord(int n) {
    return "mot etranger " + std::to_string(n);
}
std::string pluralWord(int n) {
    return "mots etrangers " + std::to_string(n);
}

std::string benchListBytes(const std::string& title, int count, std::size_t size) {
    std::string bytes = title + "\r\n" + std::to_string(count);
    for (int n = 1; n <= count; ++n) {
        bytes += englishWord(n) + "\r\n" + foreignWord(n) + "\r\n" + pluralWord(n) + "\r\n";
    }
    while (bytes.size() < size) {
        // A pass adds at most 80 bytes, line end included: 83 missing bytes become 78 dashes and
        // CR LF, then one dash and CR LF. With one byte missing only the CR fits.
        const std::size_t room = std::min<std::size_t>(size - bytes.size(), 80);
        const std::size_t lineEnd = std::min<std::size_t>(room, 2);
        bytes.append(room - lineEnd, '-');
        bytes.append("\r\n", lineEnd);
    }
    return bytes;
}

void writeBenchListFile(const std::filesystem::path& path, const std::string& title, int count,
                        std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out << benchListBytes(title, count, size);
    // The flush brings out a failure that buffering would otherwise hide until the destructor,
    // which reports nothing.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace lexbrio::bench
