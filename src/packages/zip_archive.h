// A ZIP archive held in memory, read with minizip: its entries' names and sizes, and an
// entry's bytes within a bound, refused when it inflates past the bound or to another size than
// it declares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lexbrio {

struct ZipEntry {
    std::string name;
    std::uint64_t size = 0;  // as the archive declares it
};

class ZipArchive {
  public:
    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Opens the archive in `bytes`, which must outlive it, and lists its entries: at most
    // `mostEntries`. The reason it cannot, or empty.
    std::string open(std::string_view bytes, std::size_t mostEntries);

    const std::vector<ZipEntry>& entries() const { return entries_; }

    // Whether an entry of that name is there.
    bool holds(std::string_view name) const;

    // Entry `name` inflated into `out`, when it declares at most `most` bytes and holds just
    // what it declares, its checksum right. The reason it cannot be had, or empty.
    std::string read(std::string_view name, std::size_t most, std::string& out);

    // The bytes and the place minizip reads them at.
    struct Memory;

  private:
    std::unique_ptr<Memory> memory_;
    void* zip_ = nullptr;
    std::vector<ZipEntry> entries_;
};

}  // namespace lexbrio
