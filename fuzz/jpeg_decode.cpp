// Fuzz target: JPEG bytes decoded into an image (grey, RGB, CMYK through an embedded profile),
// re-encoded, and read for their EXIF orientation.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "imaging/codecs/exif_orientation.h"
#include "imaging/codecs/jpeg_codec.h"

namespace {

// Every byte pair that could start a frame header, so pictures too large to decode quickly are
// skipped (the decoder's own caps are far above what a fuzzing run can afford).
bool declares_large_frame(const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 9 <= size; ++i) {
        uint8_t m = data[i + 1];
        if (data[i] == 0xFF && m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            uint32_t h = uint32_t(data[i + 5]) << 8 | data[i + 6];
            uint32_t w = uint32_t(data[i + 7]) << 8 | data[i + 8];
            if (uint64_t(w) * h > (1u << 20)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_JpegExifInfo exif;
    if (exif.LoadBytes(data, size)) {
        exif.GetOrientation();
    }
    if (declares_large_frame(data, size)) {
        return 0;
    }
    CQB_ImageJpg image;
    if (!DecodeJpegToImage(image, data, size)) {
        return 0;
    }
    if (image.bits_per_pixel == 24 && image.width * image.height <= 4096) {
        std::uint32_t length = 0;
        std::unique_ptr<std::uint8_t[]> again = EncodeJpegToMemory(image, length);
        if (again) {
            CQB_ImageJpg round;
            DecodeJpegToImage(round, again.get(), length);
        }
    }
    return 0;
}
