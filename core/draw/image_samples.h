// Rows of packed picture samples of 1, 2, 4, 8 or 16 bits: their size and their values.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix::core {

// Bytes in one row of `width` pixels of `components` samples of `bits` bits, each row starting
// on a byte boundary; false for another depth, a size of 0 or a size that does not fit.
bool image_row_bytes(std::size_t width, std::size_t components, unsigned bits,
                     std::size_t& row_bytes);

// The raw value of sample `index` of a row (16-bit samples by their high byte).
inline std::uint32_t image_sample_at(const std::uint8_t* row, std::size_t index, unsigned bits) {
    const std::size_t bit = index * bits;
    if (bits >= 8) {
        return row[bit >> 3];
    }
    const unsigned shift = 8u - bits - static_cast<unsigned>(bit & 7);
    return (row[bit >> 3] >> shift) & ((1u << bits) - 1u);
}

// `count` samples from the row's start, each scaled to 0..255 (0 is 0, the largest value 255);
// the row holds at least (count * bits + 7) / 8 bytes.
void unpack_image_samples(const std::uint8_t* row, std::size_t count, unsigned bits,
                          std::uint8_t* out);

}  // namespace tarnix::core
