// A compressor of the HUS and VIP stream format for the tests: LZSS copies of up to 256 bytes
// from the last 1,024, static Huffman codes computed from each block's symbols.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnix::test::hus {

// The stream for `size` bytes: blocks of at most 65,535 symbols (the count is 16 bits), the last
// ended by symbol 510.
std::vector<std::uint8_t> compress(const std::uint8_t* data, std::size_t size);
std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& data);

}  // namespace tarnix::test::hus
