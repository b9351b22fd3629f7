// A large embedded picture for the project benchmarks: a 4,000 x 3,000 JPEG as Base64, and the
// floor a reader of it cannot go below (the Base64 decoded, the JPEG decoded by libjpeg).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Before libjpeg, whose TRUE and FALSE macros would otherwise stand in for its constants.
#include "platform/gdi/win_types.h"

#include <jpeglib.h>

#include "core/streams/base64.h"
#include "tests/support/jpeg_bytes.h"

namespace tarnix::bench {

// Smooth colour ramps, made once.
inline const std::string& big_jpeg_base64() {
    static const std::string text = [] {
        constexpr int kWidth = 4000, kHeight = 3000;
        std::vector<std::uint8_t> rgb(std::size_t(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                std::uint8_t* p = rgb.data() + (std::size_t(y) * kWidth + x) * 3;
                p[0] = static_cast<std::uint8_t>(x * 255 / kWidth);
                p[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
                p[2] = static_cast<std::uint8_t>((x + y) & 0xFF);
            }
        }
        const std::string jpeg = tarnix::test::encode_jpeg_rgb(rgb, kWidth, kHeight, 85);
        CQB_Base64Buffer b64;
        b64.Encode(jpeg.data(), jpeg.size());
        return std::string(reinterpret_cast<const char*>(b64.Data()), b64.Size());
    }();
    return text;
}

// The Base64 text decoded and its JPEG decoded to RGB rows; the rows.
inline std::vector<unsigned char> decode_base64_jpeg(const std::string& text) {
    CQB_Base64Buffer buffer;
    buffer.Decode(text.data(), text.size());
    const std::vector<std::uint8_t>& bytes = buffer.Bytes();
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    std::vector<unsigned char> pixels(std::size_t(d.output_width) * d.output_height *
                                      d.output_components);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row =
            pixels.data() + std::size_t(d.output_scanline) * d.output_width * d.output_components;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return pixels;
}

}  // namespace tarnix::bench
