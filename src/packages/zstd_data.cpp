#include "packages/zstd_data.h"

#include <zstd.h>

#include <memory>

namespace lexbrio {
namespace {

struct StreamFree {
    void operator()(ZSTD_DStream* stream) const { ZSTD_freeDStream(stream); }
};

constexpr std::size_t kChunk = 1 << 20;

}  // namespace

std::string inflateZstd(std::string_view compressed, std::size_t most, std::string& out) {
    const std::unique_ptr<ZSTD_DStream, StreamFree> stream(ZSTD_createDStream());
    if (!stream) {
        return "not enough memory to inflate it";
    }
    // The window a frame may ask for is bounded too: no more than the data may become.
    ZSTD_DCtx_setParameter(stream.get(), ZSTD_d_windowLogMax, 27);
    // Room for the bound at once, taken by the system only as it is written: the output never
    // moves, and never takes twice the bound as a string that doubles would.
    out.clear();
    out.reserve(most + kChunk);
    ZSTD_inBuffer in{compressed.data(), compressed.size(), 0};
    std::size_t pending = 1;  // what the last call said is still to come; 0 at a frame's end
    while (in.pos < in.size || pending != 0) {
        if (out.size() > most) {
            return "it inflates past the bound";
        }
        const std::size_t start = out.size();
        out.resize(start + kChunk);
        ZSTD_outBuffer chunk{out.data() + start, kChunk, 0};
        const std::size_t before = in.pos;
        pending = ZSTD_decompressStream(stream.get(), &chunk, &in);
        out.resize(start + chunk.pos);
        if (ZSTD_isError(pending)) {
            return std::string("it is damaged: ") + ZSTD_getErrorName(pending);
        }
        if (in.pos == in.size && chunk.pos == 0 && in.pos == before && pending != 0) {
            return "it is cut short";
        }
    }
    if (out.size() > most) {
        return "it inflates past the bound";
    }
    return {};
}

}  // namespace lexbrio
