// Fuzz target: GIF bytes decoded from memory into an RGBA image.
#include <cstddef>
#include <cstdint>

#include "core/draw/image.h"
#include "imaging/codecs/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Screens up to the decoder's caps are valid but too slow to fuzz.
    if (size >= 10 &&
        std::uint64_t(data[6] | data[7] << 8) * std::uint64_t(data[8] | data[9] << 8) >
            (1u << 20)) {
        return 0;
    }
    GifStream stream;
    OpenGifMemory(stream, data, size);
    CQB_Image image;
    DecodeGifStream(stream, image);
    return 0;
}
