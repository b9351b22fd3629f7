// Small images for the filter tests, made in the test.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/draw/image.h"

namespace tarnix::imaging::test {

// A width x height image of the depth with every byte set to `fill`.
inline std::unique_ptr<CQB_Image> make_image(std::uint32_t width, std::uint32_t height, int bits,
                                             std::uint8_t fill = 0) {
    auto image = std::make_unique<CQB_Image>();
    image->width = width;
    image->height = height;
    image->bits_per_pixel = static_cast<std::uint16_t>(bits);
    image->byte_size = width * height * std::uint32_t(bits / 8);
    image->pixels.reset(new std::uint8_t[image->byte_size]);
    std::fill_n(image->pixels.get(), image->byte_size, fill);
    return image;
}

// An image whose pixels are the given byte groups, one group per pixel, row by row.
inline std::unique_ptr<CQB_Image> make_pixels(
    std::uint32_t width, std::uint32_t height, int bits,
    std::initializer_list<std::vector<std::uint8_t>> pixels) {
    auto image = make_image(width, height, bits);
    std::uint8_t* p = image->pixels.get();
    for (const auto& px : pixels) {
        for (std::uint8_t b : px) {
            *p++ = b;
        }
    }
    return image;
}

inline std::vector<std::uint8_t> pixel(const CQB_Image& image, std::uint32_t x, std::uint32_t y) {
    const std::size_t bpp = image.bits_per_pixel / 8;
    const std::uint8_t* p = image.pixels.get() + (std::size_t(y) * image.width + x) * bpp;
    return std::vector<std::uint8_t>(p, p + bpp);
}

}  // namespace tarnix::imaging::test
