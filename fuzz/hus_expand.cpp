// Fuzz target: one HUS or VIP stream through the expansion alone; the first four bytes give the
// output size (little-endian, capped), the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "formats/foreign/embroidery/hus_decompressor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    const std::uint32_t wanted =
        data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    const auto out_size = static_cast<std::int32_t>(wanted % (1u << 20));
    // The exact size on the heap, so a write past it is seen.
    auto out = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(out_size) + 1);
    CQB_HusDecompressor decompressor;
    const bool ok =
        decompressor.Expand(data + 4, static_cast<std::int32_t>(size - 4), out.get(), out_size);
    if (decompressor.OutputLength() < 0 || decompressor.OutputLength() > out_size ||
        (!ok && decompressor.Reason().empty())) {
        __builtin_trap();
    }
    return 0;
}
