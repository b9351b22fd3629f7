// Fuzz target: PNG bytes decoded into an image, then resampled, sharpened and drawn.
#include <cstddef>
#include <cstdint>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_Image image;
    if (!DecodePngToImage(image, data, size)) {
        return 0;
    }
    if (image.width <= 2048 && image.height <= 2048) {
        ResampleImagePixels(image.pixels.get(), int(image.width), int(image.height), 7, 5,
                            image.bits_per_pixel);
        CQB_ImageFilterSharpen().Apply(image);
    }
    CQB_DrawContext dc;
    if (dc.CreateSurface(16, 16, 1)) {
        dc.DrawImage(image, -3, 2, true);
    }
    return 0;
}
