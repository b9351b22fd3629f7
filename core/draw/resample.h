// The program's one resampler: packed 8-, 24- and 32-bit pixel buffers scaled through a
// separable triangle filter.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/win_types.h"

// Largest side and area of any pixel buffer; sizes are checked in 64 bits against both.
inline constexpr std::int64_t kImageMaxSide = 32767;
inline constexpr std::int64_t kImageMaxPixels = std::int64_t(1) << 28;

// True when width x height is a buffer size the image code accepts (1..kImageMaxSide a side,
// at most kImageMaxPixels).
bool IsImageSizeAllowed(std::int64_t width, std::int64_t height);

// Bytes a pixel takes at 8, 24 or 32 bits; 0 for any other depth.
constexpr int BytesPerPixel(int bits_per_pixel) {
    return bits_per_pixel == 32 ? 4 : bits_per_pixel == 24 ? 3 : bits_per_pixel == 8 ? 1 : 0;
}

// A packed copy of the source buffer at the destination rectangle's size (only the rectangles'
// sizes matter: the source is read from its start as a packed image of the source size). Every
// byte of a pixel is filtered on its own, alpha like a colour. Null when both sizes are equal,
// for depths other than 8, 24 and 32, for sizes outside the caps, or when memory runs out.
std::unique_ptr<std::uint8_t[]> ResampleImagePixels(const std::uint8_t* pixels,
                                                    const win::RECT& source,
                                                    const win::RECT& destination,
                                                    int bits_per_pixel);
