// The 5 x 5 sharpening kernel and the convolution that applies it to an image's colour bytes.
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "core/draw/image.h"

namespace {

// 2 x ceil(radius) + 1 for the kernel's radius of 2.
int optimal_kernel_width() {
    const double radius = 2.0;
    return 2 * static_cast<int>(std::ceil(radius)) + 1;
}

// Convolves the colour bytes with the w x w kernel; positions outside the image read the
// nearest edge pixel. Nothing for an even width or one past the image's width or height.
bool convolve_image(CQB_Image& image, int bpp, std::vector<double> kernel, int w) {
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    if (w % 2 == 0 || w > width || w > height) {
        return true;
    }
    double sum = 0;
    bool all_positive = true;
    for (double k : kernel) {
        sum += k;
    }
    const double scale = std::fabs(sum) <= 1e-12 ? 1.0 : 1.0 / sum;
    for (double& k : kernel) {
        k *= scale;
        all_positive = all_positive && k > 0;
    }
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * std::size_t(bpp);
    std::vector<std::uint8_t> copy;
    try {
        copy.assign(image.pixels.get(), image.pixels.get() + bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int half = w / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double acc[3] = {0, 0, 0};
            for (int j = 0; j < w; ++j) {
                int sy = y + j - half;
                sy = sy < 0 ? 0 : (sy >= height ? height - 1 : sy);
                for (int i = 0; i < w; ++i) {
                    int sx = x + i - half;
                    sx = sx < 0 ? 0 : (sx >= width ? width - 1 : sx);
                    const std::uint8_t* p =
                        copy.data() + (std::size_t(sy) * width + std::size_t(sx)) * bpp;
                    const double k = kernel[std::size_t(j) * w + i];
                    acc[0] += k * p[0];
                    acc[1] += k * p[1];
                    acc[2] += k * p[2];
                }
            }
            std::uint8_t* out = image.pixels.get() + (std::size_t(y) * width + x) * bpp;
            for (int c = 0; c < 3; ++c) {
                double v = acc[c];
                if (!all_positive) {
                    v = v < 0 ? 0 : (v > 255 ? 255 : v + 0.5);
                } else {
                    v += 0.5;
                }
                out[c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
            }
        }
    }
    return true;
}

}  // namespace

bool SharpenImage5x5(CQB_Image& image) {
    const int bpp = image.bits_per_pixel == 24 ? 3 : (image.bits_per_pixel == 32 ? 4 : 0);
    if (bpp == 0) {
        return true;
    }
    if (!image.pixels ||
        std::uint64_t(image.width) * image.height * std::uint64_t(bpp) > image.byte_size) {
        return false;
    }
    int w = optimal_kernel_width();
    if (int(image.width) < w) {
        w = int(image.width);
    }
    if (int(image.height) < w) {
        w = int(image.height);
    }
    if (w <= 0) {
        return true;
    }
    const int half = w / 2;
    std::vector<double> kernel(std::size_t(w) * std::size_t(w));
    double sum = 0;
    for (int j = 0; j < w; ++j) {
        for (int i = 0; i < w; ++i) {
            const double di = i - half;
            const double dj = j - half;
            const double k = std::exp(-(di * di + dj * dj));
            kernel[std::size_t(j) * w + i] = k;
            sum += k;
        }
    }
    kernel[std::size_t(half) * w + half] = -2.0 * sum;
    return convolve_image(image, bpp, std::move(kernel), w);
}
