// Fuzz target: a small scanned picture straightened with corners, mat size and resolution taken
// from the input; any numbers are refused or warped, never a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "core/draw/image.h"
#include "imaging/scan/rectify.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Eleven doubles (four corners, mat width and height, resolution), then picture bytes.
    constexpr std::size_t kNumbers = 11;
    if (size < kNumbers * sizeof(double) + 2) {
        return 0;
    }
    double numbers[kNumbers];
    std::memcpy(numbers, data, sizeof numbers);
    data += sizeof numbers;
    size -= sizeof numbers;
    CQB_ScanRectifyParams params;
    for (int i = 0; i < 4; ++i) {
        params.corners[i][0] = numbers[2 * i];
        params.corners[i][1] = numbers[2 * i + 1];
    }
    // Kept small so a run stays fast; out-of-range values are refused before any work.
    params.mat_width = numbers[8];
    params.mat_height = numbers[9];
    params.resolution = numbers[10];
    if (params.mat_width * params.resolution > 256 || params.mat_height * params.resolution > 256) {
        return 0;
    }
    const std::uint32_t width = 1 + data[0] % 32;
    const std::uint32_t height = 1 + data[1] % 32;
    const std::uint16_t bits = (data[0] & 0x80) ? 8 : 24;
    const std::uint32_t bytes = width * height * (bits / 8);
    std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[bytes]());
    std::memcpy(pixels.get(), data + 2, std::min<std::size_t>(bytes, size - 2));
    CQB_Image scan;
    tarnix::core::replace_pixels(scan, width, height, bits, bytes, std::move(pixels));
    CQB_Image out;
    StraightenScannedMat(scan, params, out, nullptr);
    return 0;
}
