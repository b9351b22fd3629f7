// Pixel copies between CQB_Image and cv::Mat.
#include "imaging/scan/image_mat.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "core/draw/image.h"

bool CopyImageToMat(const CQB_Image& image, cv::Mat& out) {
    if (image.width == 0 || image.height == 0 || !image.pixels ||
        (image.bits_per_pixel != 24 && image.bits_per_pixel != 32) ||
        image.width > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ||
        image.height > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        return false;
    }
    const std::size_t step = image.bits_per_pixel / 8;
    const std::size_t row_bytes = static_cast<std::size_t>(image.width) * step;
    if (static_cast<std::size_t>(image.byte_size) / row_bytes < image.height) {
        return false;
    }
    out.create(static_cast<int>(image.height), static_cast<int>(image.width), CV_8UC3);
    for (int y = 0; y < out.rows; ++y) {
        const std::uint8_t* src = image.pixels.get() + static_cast<std::size_t>(y) * row_bytes;
        auto* dst = out.ptr<std::uint8_t>(y);
        for (int x = 0; x < out.cols; ++x, src += step, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    return true;
}

bool CopyMatToImage(const cv::Mat& mat, CQB_Image& out) {
    if (mat.empty() || mat.type() != CV_8UC3) {
        return false;
    }
    const std::size_t row_bytes = static_cast<std::size_t>(mat.cols) * 3;
    const std::size_t total = row_bytes * static_cast<std::size_t>(mat.rows);
    if (total > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[total]);
    if (!pixels) {
        return false;
    }
    for (int y = 0; y < mat.rows; ++y) {
        const auto* src = mat.ptr<std::uint8_t>(y);
        std::uint8_t* dst = pixels.get() + static_cast<std::size_t>(y) * row_bytes;
        for (int x = 0; x < mat.cols; ++x, src += 3, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    tarnix::core::replace_pixels(out, static_cast<std::uint32_t>(mat.cols),
                                 static_cast<std::uint32_t>(mat.rows), 24,
                                 static_cast<std::uint32_t>(total), std::move(pixels));
    return true;
}
