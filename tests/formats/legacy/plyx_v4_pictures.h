// Pictures of the version-4 picture tests, encoded with libpng and libjpeg, and Base64.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/streams/base64.h"
#include "tests/support/jpeg_bytes.h"

namespace tarnix::test {

// An RGB picture of w x h whose pixel (x, y) is (40x, 60y, 200).
inline std::vector<std::uint8_t> v4p_rgb(int w, int h) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * w + x) * 3;
            p[0] = static_cast<std::uint8_t>(40 * x);
            p[1] = static_cast<std::uint8_t>(60 * y);
            p[2] = 200;
        }
    }
    return rgb;
}

inline std::string v4p_png(int w, int h) {
    const std::vector<std::uint8_t> rgb = v4p_rgb(w, h);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
        return {};
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) {
        return {};
    }
    out.resize(size);
    return out;
}

inline std::string v4p_jpeg(int w, int h) {
    return encode_jpeg_rgb(v4p_rgb(w, h), w, h, 90);
}

inline std::string v4p_base64(const void* bytes, std::size_t size) {
    CQB_Base64Buffer b64;
    b64.Encode(bytes, size);
    return std::string(reinterpret_cast<const char*>(b64.Data()), b64.Size());
}

inline std::string v4p_base64(const std::string& bytes) {
    return v4p_base64(bytes.data(), bytes.size());
}

}  // namespace tarnix::test
