// Binary 8-bit PPM (P6) files, as outside tools write their renderings, read as 24-bit images.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "core/draw/image.h"

namespace tarnix::test {

// The next number of a PPM header, passing over white space and "#" comments to the line end.
inline bool ppm_header_number(std::FILE* f, unsigned& value) {
    int c = std::fgetc(f);
    for (;;) {
        if (c == '#') {
            while (c != EOF && c != '\n') {
                c = std::fgetc(f);
            }
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            c = std::fgetc(f);
        } else {
            break;
        }
    }
    if (c < '0' || c > '9') {
        return false;
    }
    value = 0;
    while (c >= '0' && c <= '9') {
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 100000) {
            return false;
        }
        c = std::fgetc(f);
    }
    // One white-space character ends the number (after the last, the pixels begin).
    return c != EOF;
}

// Null when the file is not a P6 picture of 8-bit samples (at most 4096 a side).
inline std::unique_ptr<CQB_Image> read_ppm(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return nullptr;
    }
    unsigned w = 0;
    unsigned h = 0;
    unsigned max = 0;
    std::unique_ptr<CQB_Image> image;
    if (std::fgetc(f) == 'P' && std::fgetc(f) == '6' && ppm_header_number(f, w) &&
        ppm_header_number(f, h) && ppm_header_number(f, max) && max == 255 && w > 0 && h > 0 &&
        w <= 4096 && h <= 4096) {
        image = std::make_unique<CQB_Image>();
        image->width = w;
        image->height = h;
        image->bits_per_pixel = 24;
        image->byte_size = w * h * 3;
        image->pixels = std::make_unique<std::uint8_t[]>(image->byte_size);
        if (std::fread(image->pixels.get(), 1, image->byte_size, f) != image->byte_size) {
            image.reset();
        }
    }
    std::fclose(f);
    return image;
}

}  // namespace tarnix::test
