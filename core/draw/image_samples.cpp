// Sample rows: sizes with overflow checks and values scaled to bytes.
#include "core/draw/image_samples.h"

#include <limits>

namespace tarnix::core {

bool image_row_bytes(std::size_t width, std::size_t components, unsigned bits,
                     std::size_t& row_bytes) {
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) {
        return false;
    }
    if (width == 0 || components == 0) {
        return false;
    }
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    if (width > kMax / components || width * components > (kMax - 7) / bits) {
        return false;
    }
    row_bytes = (width * components * bits + 7) / 8;
    return true;
}

void unpack_image_samples(const std::uint8_t* row, std::size_t count, unsigned bits,
                          std::uint8_t* out) {
    if (bits == 8) {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = row[i];
        }
        return;
    }
    if (bits == 16) {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = row[i * 2];
        }
        return;
    }
    // 255 / (2^bits - 1) is whole for 1, 2 and 4 bits.
    const std::uint32_t scale = 255u / ((1u << bits) - 1u);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<std::uint8_t>(image_sample_at(row, i, bits) * scale);
    }
}

}  // namespace tarnix::core
