// Fuzz target: camera scan analysis of a photograph whose size comes from the first four bytes
// (little-endian 16-bit width and height, each at most 1,024) and whose 24-bit pixels follow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/draw/image.h"
#include "imaging/scan/iscan_analysis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    const std::uint32_t width = std::min<std::uint32_t>(1024, data[0] | data[1] << 8);
    const std::uint32_t height = std::min<std::uint32_t>(1024, data[2] | data[3] << 8);
    const std::size_t bytes = std::size_t(width) * height * 3;
    CQB_Image photograph;
    photograph.width = width;
    photograph.height = height;
    photograph.bits_per_pixel = 24;
    if (bytes > 0) {
        photograph.pixels = std::make_unique<std::uint8_t[]>(bytes);
        // Short input leaves the rest of the photograph black.
        std::memcpy(photograph.pixels.get(), data + 4, std::min(bytes, size - 4));
        photograph.byte_size = static_cast<std::uint32_t>(bytes);
    }
    CQB_IScanAnalysis analysis;
    ProcessIScanImage(analysis, photograph);
    return 0;
}
