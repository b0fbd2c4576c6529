/*
 * Lets minizip read a ZIP archive out of memory, through a table of file callbacks that share one
 * read position. open() has to succeed before read() is called: it gives minizip the callbacks,
 * then walks the directory once and copies the names and declared sizes into a list. holds()
 * answers from that list, while read() goes back to minizip, which makes the wanted entry its
 * current one and inflates it. Failures come back as text, and an empty string means success.
 */
#include "packages/zip_archive.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>

#include "base/number_text.h"

namespace lexbrio {

// The archive's bytes as minizip's file functions see them.
struct ZipArchive::Memory {
    // A view only: the caller's bytes are neither copied nor freed here.
    std::string_view bytes;
    ZPOS64_T at = 0;
};

namespace {

using Memory = ZipArchive::Memory;

Memory& memoryOf(voidpf stream) {
    return *static_cast<Memory*>(stream);
}

// The opaque pointer is the Memory that open() puts last in the table. Returning it as the stream
// is what lets the other callbacks find it.
voidpf openMemory(voidpf opaque, const void*, int) {
    return opaque;
}

uLong readMemory(voidpf, voidpf stream, void* buffer, uLong size) {
    Memory& memory = memoryOf(stream);
    // Cannot wrap, since seekMemory never leaves the position past the end. At the end itself the
    // count is 0.
    const auto left = static_cast<ZPOS64_T>(memory.bytes.size()) - memory.at;
    const auto count = static_cast<uLong>(std::min<ZPOS64_T>(size, left));
    std::memcpy(buffer, memory.bytes.data() + memory.at, count);
    memory.at += count;
    return count;
}

uLong writeMemory(voidpf, voidpf, const void*, uLong) {
    return 0;  // read only
}

ZPOS64_T tellMemory(voidpf, voidpf stream) {
    return memoryOf(stream).at;
}

long seekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    Memory& memory = memoryOf(stream);
    const auto size = static_cast<ZPOS64_T>(memory.bytes.size());
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        base = memory.at;
    } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
        base = size;
    }
    // The offset is unsigned, so a seek only goes forward from its base. Testing it alone first
    // keeps the sum from wrapping. With 100 bytes and the position at 90, an offset of 20 from
    // there makes 110: refused, the position unchanged.
    if (offset > size || base + offset > size) {
        return -1;
    }
    memory.at = base + offset;
    return 0;
}

// Nothing to release: the Memory belongs to the ZipArchive.
int closeMemory(voidpf, voidpf) {
    return 0;
}

int memoryError(voidpf, voidpf) {
    return 0;
}

std::string mebibytes(std::uint64_t bytes) {
    // Rounded up, so 1,048,577 bytes show as 2 MiB and a size just over a bound of whole mebibytes
    // does not read as equal to it.
    return withThousands(static_cast<long long>((bytes + (1 << 20) - 1) >> 20)) + " MiB";
}

}  // namespace

ZipArchive::ZipArchive() : memory_(std::make_unique<Memory>()) {}

// This body runs before the members are destroyed, so the Memory still exists while minizip
// closes.
ZipArchive::~ZipArchive() {
    if (zip_ != nullptr) {
        unzClose(zip_);
    }
}

std::string ZipArchive::open(std::string_view bytes, std::size_t mostEntries) {
    memory_->bytes = bytes;
    zlib_filefunc64_def functions{openMemory, readMemory,  writeMemory, tellMemory,
                                  seekMemory, closeMemory, memoryError, memory_.get()};
    zip_ = unzOpen2_64("package", &functions);
    if (zip_ == nullptr) {
        return "it is not a ZIP archive that can be read (its directory is missing or damaged)";
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip_, &global) != UNZ_OK) {
        return "its ZIP directory cannot be read";
    }
    if (global.number_entry > mostEntries) {
        return "it holds " + withThousands(static_cast<long long>(global.number_entry)) +
               " files, more than the " + withThousands(static_cast<long long>(mostEntries)) +
               " a package is read with";
    }
    for (int status = unzGoToFirstFile(zip_); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(zip_)) {
        unz_file_info64 info{};
        char name[1024];
        if (status != UNZ_OK ||
            unzGetCurrentFileInfo64(zip_, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            entries_.size() >= mostEntries) {
            return "its ZIP directory is damaged";
        }
        // The size is the name's full length, even where minizip cut the name to fit. From 1,024
        // bytes up, building the string below would read past the buffer.
        if (info.size_filename >= sizeof name) {
            return "its ZIP directory names a file of " + std::to_string(info.size_filename) +
                   " bytes";
        }
        entries_.push_back({std::string(name, info.size_filename), info.uncompressed_size});
    }
    return {};
}

bool ZipArchive::holds(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const ZipEntry& entry) { return entry.name == name; });
}

std::string ZipArchive::read(std::string_view name, std::size_t most, std::string& out) {
    const std::string wanted(name);
    const std::string shown = "its " + wanted;
    // The 1 asks for a comparison that heeds case.
    if (unzLocateFile(zip_, wanted.c_str(), 1) != UNZ_OK) {
        return shown + " is missing";
    }
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return shown + " cannot be read: the ZIP directory is damaged";
    }
    // Tested before the buffer is allocated, so a huge declared size costs no memory.
    if (info.uncompressed_size > most) {
        return shown + " would take " + mebibytes(info.uncompressed_size) +
               " uncompressed, more than the " + mebibytes(most) + " a collection may";
    }
    if (unzOpenCurrentFile(zip_) != UNZ_OK) {
        return shown + " cannot be read: it is damaged or compressed in a way ZIP readers lack";
    }
    const auto declared = static_cast<std::size_t>(info.uncompressed_size);
    // The spare byte also keeps each request above zero while the loop runs, so a count of 0 means
    // the entry has ended. An entry declaring 10 bytes gets room for 11, and an eleventh byte
    // stops the loop.
    out.assign(declared + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        // One byte of room past the declared size: an entry that holds more is caught at once.
        const int count = unzReadCurrentFile(
            zip_, out.data() + got,
            static_cast<unsigned>(std::min<std::size_t>(out.size() - got, 1u << 20)));
        if (count < 0) {
            unzCloseCurrentFile(zip_);
            return shown + " is damaged: it cannot be inflated";
        }
        got += static_cast<std::size_t>(count);
        if (count == 0 || got > declared) {
            break;
        }
    }
    // minizip reports a wrong checksum on closing, and only for an entry read to its end, so the
    // result is kept until the size has been compared.
    const int closed = unzCloseCurrentFile(zip_);
    if (got != declared) {
        return shown + " does not hold the " + withThousands(static_cast<long long>(declared)) +
               " bytes it declares";
    }
    if (closed == UNZ_CRCERROR) {
        return shown + " is damaged: its checksum does not match";
    }
    out.resize(declared);
    return {};
}

}  // namespace lexbrio
