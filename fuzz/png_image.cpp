// Fuzz target: PNG bytes decoded into an image, then resampled, sharpened, turned, masked,
// pasted, blended and drawn.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_Image image;
    if (!DecodePngToImage(image, data, size)) {
        return 0;
    }
    if (image.width <= 2048 && image.height <= 2048) {
        win::RECT from{0, 0, win::LONG(image.width), win::LONG(image.height)};
        ResampleImagePixels(image.pixels.get(), from, win::RECT{0, 0, 7, 5}, image.bits_per_pixel);
        CQB_ImageFilterSharpen().Apply(image);
        CQB_Image mask;
        image.MakeAlphaMask(8, mask, 127);
        image.Rotate(90);
        image.MirrorHorizontal();
        image.FlipVertical();
        std::uint32_t colour = 0;
        image.GetPixel(int(image.width) - 1, 0, colour);
        CQB_Image canvas;
        canvas.width = 9;
        canvas.height = 9;
        canvas.bits_per_pixel = 32;
        canvas.byte_size = 9 * 9 * 4;
        canvas.pixels = std::make_unique<std::uint8_t[]>(canvas.byte_size);
        image.PasteInto(canvas, -2, 3);
        canvas.BlendFrom(image, win::RECT{-1, 2, 6, 12}, 1.0);
        image.Resize(5, 3, true);
    }
    CQB_DrawContext dc;
    if (dc.CreateSurface(16, 16, 1)) {
        dc.DrawImage(image, -3, 2, true);
    }
    return 0;
}
