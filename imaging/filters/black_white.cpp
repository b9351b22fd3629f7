// Black and white and gray levels: threshold, ordered patterns and error diffusion.
#include "imaging/filters/black_white.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/draw/image.h"
#include "imaging/filters/detail/params.h"
#include "imaging/filters/detail/pixels.h"
#include "imaging/filters/dither_tables.h"

namespace px = tarnix::imaging::detail;

void CQB_ImageFilterDitherBase::Prepare() {
    switch (dither_method) {
        case kOrdered:
            ranks_ = tarnix::imaging::DitherRankTable(pattern, matrix_size);
            if (ranks_ != nullptr) {
                level_count_ = tarnix::imaging::DitherLevelCount(pattern, matrix_size);
            }
            break;
        case kFloydSteinberg:
            kernel_.Set(px::DiffusionKind::kFloydSteinberg);
            break;
        case kJarvis:
            kernel_.Set(px::DiffusionKind::kJarvisJudiceNinke);
            break;
        case kStucki:
            kernel_.Set(px::DiffusionKind::kStucki);
            break;
        default:
            break;
    }
}

bool CQB_ImageFilterDitherBase::dither(const CQB_Image& source, CQB_Image& target) {
    const int sbpp = px::bytes_per_pixel(source);
    const int tbpp = px::bytes_per_pixel(target);
    const std::size_t width = source.width;
    const std::size_t height = source.height;
    const std::uint8_t* in = source.pixels.get();
    std::uint8_t* out = target.pixels.get();

    int method = dither_method;
    if (method == kOrdered || (method >= kFloydSteinberg && method <= kStucki)) {
        Prepare();
    } else {
        method = kNone;
    }
    // A size the pattern family has no table for falls back to the plain threshold.
    if (method == kOrdered && ranks_ == nullptr) {
        method = kNone;
    }

    if (method == kNone) {
        for (std::size_t i = 0; i < width * height; ++i, in += sbpp, out += tbpp) {
            px::put_gray(out, tbpp, plain_output(px::mean_gray(in, sbpp)), 255);
        }
        return true;
    }

    if (method == kOrdered) {
        const int n = matrix_size;
        const int levels = level_count_;
        for (std::size_t y = 0; y < height; ++y) {
            for (std::size_t x = 0; x < width; ++x, in += sbpp, out += tbpp) {
                const int gray = px::mean_gray(in, sbpp);
                const int level = static_cast<int>(gray / 255.0 * (levels - 1) + 0.5);
                const bool bit = tarnix::imaging::DitherPatternBit(
                    ranks_, pattern, n, level, int(x % std::size_t(n)), int(y % std::size_t(n)));
                px::put_gray(out, tbpp, ordered_output(bit), 255);
            }
        }
        return true;
    }

    const std::size_t count = width * height;
    error_.reset(new (std::nothrow) float[count == 0 ? 1 : count]());
    if (error_ == nullptr) {
        return false;
    }
    float* error = error_.get();
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x, in += sbpp, out += tbpp) {
            const std::size_t i = y * width + x;
            const int s = px::clamp_byte(static_cast<int>(px::mean_gray(in, sbpp) + error[i]));
            const std::uint8_t value = diffused_output(s);
            px::put_gray(out, tbpp, value, 255);
            const double e = s - int(value);
            if (e != 0) {
                kernel_.ForEachNeighbour(x, y, width, height, [&](std::size_t at, double w) {
                    error[at] = static_cast<float>(error[at] + e * w);
                });
            }
        }
    }
    error_.reset();
    return true;
}

CQB_ImageFilterBlackWhite::CQB_ImageFilterBlackWhite() : CQB_ImageFilter(L"Black & White") {}

std::unique_ptr<CQB_ImageFilter> CQB_ImageFilterBlackWhite::Clone() const {
    auto copy = std::make_unique<CQB_ImageFilterBlackWhite>();
    copy->threshold_ = threshold_;
    return copy;
}

bool CQB_ImageFilterBlackWhite::Apply(CQB_Image& image) {
    px::threshold_in_place(image, threshold_);
    return true;
}

bool CQB_ImageFilterBlackWhite::ReadParams(const CQB_XmlNode& node) {
    px::read_int_attribute(node, "threshold", 0, 255, threshold_);
    return true;
}

bool CQB_ImageFilterBlackWhite::WriteParams(CQB_XmlWriter& writer) {
    px::write_int_attribute(writer, "threshold", threshold_);
    return true;
}

bool CQB_ImageFilterBlackWhite::ApplyTo(const CQB_Image& source, CQB_Image& target) {
    if (px::bytes_per_pixel(source) == 0) {
        return true;
    }
    if (!px::has_pixels(source) || !px::fits_target(source, target)) {
        return false;
    }
    return dither(source, target);
}

void CQB_ImageFilterBlackWhite::SetThreshold(int value) {
    store(threshold_, px::clamp_byte(value));
}

std::uint8_t CQB_ImageFilterBlackWhite::plain_output(int gray) const {
    return gray > threshold_ ? 255 : 0;
}

std::uint8_t CQB_ImageFilterBlackWhite::ordered_output(bool bit) const {
    return (bit ? 255 : 0) > threshold_ ? 255 : 0;
}

std::uint8_t CQB_ImageFilterBlackWhite::diffused_output(int value) const {
    return value > threshold_ ? 255 : 0;
}

CQB_ImageFilterGrayscale::CQB_ImageFilterGrayscale() : CQB_ImageFilter(L"Grayscale") {}

std::unique_ptr<CQB_ImageFilter> CQB_ImageFilterGrayscale::Clone() const {
    return std::make_unique<CQB_ImageFilterGrayscale>();
}

void CQB_ImageFilterGrayscale::build_table() {
    gray_levels = std::clamp(gray_levels, 2, 255);
    const int step = 255 / (gray_levels - 1);
    for (int i = 0; i < 256; ++i) {
        const int level = static_cast<int>(double(i) / step + 0.5);
        table_[std::size_t(i)] = static_cast<std::uint8_t>(std::min(255, step * level));
    }
}

bool CQB_ImageFilterGrayscale::Apply(CQB_Image& image) {
    build_table();
    if (!px::has_pixels(image)) {
        return true;
    }
    const int bpp = px::bytes_per_pixel(image);
    std::uint8_t* p = image.pixels.get();
    const std::size_t n = px::pixel_count(image);
    for (std::size_t i = 0; i < n; ++i, p += bpp) {
        if (bpp == 1) {
            continue;  // (3 v + 4 v + 2 v) / 9 is v
        }
        const auto v = static_cast<std::uint8_t>((3 * p[0] + 4 * p[1] + 2 * p[2]) / 9);
        p[0] = v;
        p[1] = v;
        p[2] = v;
    }
    return true;
}

bool CQB_ImageFilterGrayscale::ApplyTo(const CQB_Image& source, CQB_Image& target) {
    build_table();
    if (gray_method < kAverage || gray_method > kBlueChannel) {
        return false;
    }
    const int sbpp = px::bytes_per_pixel(source);
    if (sbpp == 0) {
        return true;
    }
    if (!px::has_pixels(source) || !px::fits_target(source, target)) {
        return false;
    }
    if (gray_method == kAverage) {
        return dither(source, target);
    }
    if (sbpp == 1) {
        return true;
    }
    const int tbpp = px::bytes_per_pixel(target);
    const std::uint8_t* in = source.pixels.get();
    std::uint8_t* out = target.pixels.get();
    const std::size_t n = px::pixel_count(source);
    for (std::size_t i = 0; i < n; ++i, in += sbpp, out += tbpp) {
        const int r = in[0];
        const int g = in[1];
        const int b = in[2];
        int value = 0;
        switch (gray_method) {
            case kDecompositionMax:
                value = std::max({r, g, b});
                break;
            case kDecompositionMin:
                value = std::min({r, g, b});
                break;
            case kDesaturation:
                value = (std::max({r, g, b}) + std::min({r, g, b})) / 2;
                break;
            case kLuma:
                value =
                    static_cast<int>(0.299f * float(r) + 0.587f * float(g) + 0.114f * float(b)) &
                    0xFF;
                break;
            case kRedChannel:
                value = r;
                break;
            case kGreenChannel:
                value = g;
                break;
            default:
                value = b;
                break;
        }
        px::put_gray(out, tbpp, table_[std::size_t(value)], 0);
    }
    return true;
}

std::uint8_t CQB_ImageFilterGrayscale::plain_output(int gray) const {
    return table_[std::size_t(gray)];
}

std::uint8_t CQB_ImageFilterGrayscale::ordered_output(bool bit) const {
    return bit ? table_[255] : table_[0];
}

std::uint8_t CQB_ImageFilterGrayscale::diffused_output(int value) const {
    return table_[std::size_t(value)];
}
