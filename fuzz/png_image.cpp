// Fuzz target: PNG bytes decoded (reading only the given length) into an image at each stored
// depth, encoded again and read back, then resampled, sharpened, turned, masked, pasted,
// blended and drawn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_ImagePng png;
    png.requested_depth = size % 3 == 0 ? 0 : size % 3 == 1 ? 24 : 32;
    bool decoded = DecodePngToImage(png, data, size);
    CQB_Image image;
    if (DecodePngToImage(image, data, size) != decoded) {
        std::abort();  // both forms accept the same data
    }
    if (!decoded) {
        return 0;
    }
    png.GetAlphaAt(0, 0);
    if (image.width <= 2048 && image.height <= 2048) {
        // What is encoded decodes back to the same pixels.
        std::uint32_t length = 0;
        std::unique_ptr<std::uint8_t[]> again = EncodeImageToPng(png, length);
        CQB_ImagePng back;
        back.requested_depth = png.bits_per_pixel;
        if (!again || !DecodePngToImage(back, again.get(), length) ||
            back.byte_size != png.byte_size ||
            std::memcmp(back.pixels.get(), png.pixels.get(), png.byte_size) != 0) {
            std::abort();
        }
    }
    if (image.width <= 2048 && image.height <= 2048) {
        win::RECT from{0, 0, win::LONG(image.width), win::LONG(image.height)};
        ResampleImagePixels(image.pixels.get(), from, win::RECT{0, 0, 7, 5}, image.bits_per_pixel);
        SharpenImage5x5(image);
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
