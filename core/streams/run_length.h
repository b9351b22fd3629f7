// The RunLengthDecode filter of PDF and PostScript: length bytes, literal copies and repeats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnix::core {

struct RunLengthResult {
    // Input bytes used, up to and with the end-of-data byte 128 when there was one.
    std::size_t consumed = 0;
    // The end-of-data byte was reached.
    bool ended = false;
    // A run would have passed the limit: the output holds what fitted.
    bool overflowed = false;
};

// Decodes `data` onto the end of `out`: a length byte c of 0 to 127 copies the next c + 1 bytes,
// 128 ends the data, 129 to 255 repeats the next byte 257 - c times; a run short of input takes
// what remains. `out` never holds more than `limit` bytes, and its storage grows by doubling
// without passing that limit.
RunLengthResult run_length_decode(const std::uint8_t* data, std::size_t length, std::string& out,
                                  std::size_t limit);
RunLengthResult run_length_decode(const std::uint8_t* data, std::size_t length,
                                  std::vector<std::uint8_t>& out, std::size_t limit);

}  // namespace tarnix::core
