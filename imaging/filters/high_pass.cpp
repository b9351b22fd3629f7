// High pass over a recursive (two-pole, forward and backward) smoothing with spread sigma:
// q = 1 + 2 / sigma^2, a = q - sqrt(q^2 - 1), c = 1 - a, first along rows, then along columns.
#include "imaging/filters/high_pass.h"

#include <cmath>
#include <cstdint>

#include "core/draw/image.h"
#include "imaging/filters/detail/pixels.h"

namespace px = tarnix::imaging::detail;

namespace {

std::uint8_t wrap(double v) {
    return static_cast<std::uint8_t>(static_cast<long long>(v) & 0xFF);
}

// One line of `count` bytes `step` apart: forward, backward, then the decaying tail from the
// start, all with the same state.
void recursive_smooth(std::uint8_t* line, int count, std::ptrdiff_t step, double a, double c) {
    double s = 0;
    double t = 0;
    for (int i = 0; i < count; ++i) {
        std::uint8_t& v = line[i * step];
        s = v * c + s * a;
        t = s * c + t * a;
        v = wrap(t);
    }
    for (int i = count - 1; i >= 0; --i) {
        std::uint8_t& v = line[i * step];
        s = v * c + s * a;
        t = s * c + t * a;
        v = wrap(t);
    }
    for (int i = 0; i < count; ++i) {
        s = s * a;
        t = s * c + t * a;
        if (t + s < 1.0 / 255.0) {
            break;
        }
        std::uint8_t& v = line[i * step];
        v = wrap(v + t);
    }
}

}  // namespace

CQB_ImageFilterHighPass::CQB_ImageFilterHighPass() : CQB_ImageFilter(L"High Pass") {}

std::unique_ptr<CQB_ImageFilter> CQB_ImageFilterHighPass::Clone() const {
    auto copy = std::make_unique<CQB_ImageFilterHighPass>();
    copy->radius = radius;
    return copy;
}

bool CQB_ImageFilterHighPass::ApplyTo(const CQB_Image& source, CQB_Image& target) {
    if (&source == &target || !px::has_pixels(source) || !target.CopyPixelsFrom(source)) {
        return false;
    }
    const int bpp = px::bytes_per_pixel(target);
    const int colours = bpp == 1 ? 1 : 3;
    const int width = static_cast<int>(target.width);
    const int height = static_cast<int>(target.height);
    // A spread of 0 would divide by zero; as it shrinks the smoothing tends to a copy.
    double a = 0;
    if (radius > 0 && std::isfinite(radius)) {
        const double q = 1 + 2 / (radius * radius);
        a = q - std::sqrt(q * q - 1);
    }
    const double c = 1 - a;
    std::uint8_t* pixels = target.pixels.get();
    const std::ptrdiff_t row = std::ptrdiff_t(width) * bpp;
    for (int ch = 0; ch < colours; ++ch) {
        for (int y = 0; y < height; ++y) {
            recursive_smooth(pixels + y * row + ch, width, bpp, a, c);
        }
        for (int x = 0; x < width; ++x) {
            recursive_smooth(pixels + std::ptrdiff_t(x) * bpp + ch, height, row, a, c);
        }
    }
    const std::uint8_t* in = source.pixels.get();
    const std::size_t n = px::pixel_count(source);
    for (std::size_t i = 0; i < n; ++i) {
        for (int ch = 0; ch < colours; ++ch) {
            std::uint8_t& v = pixels[i * bpp + ch];
            v = static_cast<std::uint8_t>((int(in[i * bpp + ch]) - int(v) + 128) & 0xFF);
        }
    }
    return true;
}
