// Checked access to the pixel buffers the filters read and write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/draw/image.h"

namespace tarnix::imaging::detail {

// Bytes per pixel of a depth the filters handle (8, 24 or 32 bits), else 0.
inline int bytes_per_pixel(const CQB_Image& image) {
    switch (image.bits_per_pixel) {
        case 8:
            return 1;
        case 24:
            return 3;
        case 32:
            return 4;
        default:
            return 0;
    }
}

inline std::size_t pixel_count(const CQB_Image& image) {
    return std::size_t(image.width) * std::size_t(image.height);
}

// True when the image has a depth the filters handle and its buffer holds every pixel.
inline bool has_pixels(const CQB_Image& image) {
    const int bpp = bytes_per_pixel(image);
    if (bpp == 0 || image.pixels == nullptr) {
        return false;
    }
    const std::uint64_t need = std::uint64_t(image.width) * image.height * std::uint64_t(bpp);
    return need <= image.byte_size;
}

// A target the caller made for `source`: the same width and height and a full buffer.
inline bool fits_target(const CQB_Image& source, const CQB_Image& target) {
    return target.width == source.width && target.height == source.height && has_pixels(target);
}

// What a filter from a colour source (24 or 32 bits) into a target answers before it reads a
// pixel: true, nothing done, for a source of another depth; false for a source without its
// pixels or a target that does not fit it. Empty when the filter can run.
inline std::optional<bool> colour_source_answer(const CQB_Image& source, const CQB_Image& target) {
    const int sbpp = bytes_per_pixel(source);
    if (sbpp != 3 && sbpp != 4) {
        return true;
    }
    if (!has_pixels(source) || !fits_target(source, target)) {
        return false;
    }
    return std::nullopt;
}

// The mean of the three colour bytes, or the byte itself for one-byte pixels.
inline int mean_gray(const std::uint8_t* p, int bpp) {
    return bpp == 1 ? p[0] : (int(p[0]) + p[1] + p[2]) / 3;
}

// Writes a grey value into a pixel of a 1-, 3- or 4-byte target; a 4-byte pixel gets `alpha`.
inline void put_gray(std::uint8_t* p, int bpp, std::uint8_t value, std::uint8_t alpha) {
    p[0] = value;
    if (bpp >= 3) {
        p[1] = value;
        p[2] = value;
    }
    if (bpp == 4) {
        p[3] = alpha;
    }
}

// Sets every pixel's colour bytes to 255 when their mean passes the threshold, else 0; the
// alpha of 32-bit pixels stays. Nothing for an image without full pixels.
inline void threshold_in_place(CQB_Image& image, int threshold) {
    if (!has_pixels(image)) {
        return;
    }
    const int bpp = bytes_per_pixel(image);
    std::uint8_t* p = image.pixels.get();
    const std::size_t n = pixel_count(image);
    for (std::size_t i = 0; i < n; ++i, p += bpp) {
        const std::uint8_t v = mean_gray(p, bpp) > threshold ? 255 : 0;
        p[0] = v;
        if (bpp >= 3) {
            p[1] = v;
            p[2] = v;
        }
    }
}

inline int clamp_byte(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

}  // namespace tarnix::imaging::detail
