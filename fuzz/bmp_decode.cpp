// Fuzz target: BMP bytes read into colour planes and into a 24-bit image, then written back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/codecs/bmp_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_BmpInfo info;
    CQB_BmpPlanes planes;
    ReadBmpBytes(data, size, info, planes);
    CQB_ImageBmp image;
    if (!image.LoadBytes(data, size)) {
        return 0;
    }
    std::vector<std::uint8_t> bytes;
    if (image.width * image.height <= (1u << 20)) {
        EncodeImageForFcm(image.width, image.height, image.bits_per_pixel, image.pixels.get(),
                          bytes);
    }
    return 0;
}
