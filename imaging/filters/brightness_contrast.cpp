// Brightness and contrast: result = floor((v + offset - 127) x factor) + 127, clamped.
#include "imaging/filters/brightness_contrast.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/draw/image.h"
#include "imaging/filters/detail/params.h"
#include "imaging/filters/detail/pixels.h"

namespace px = tarnix::imaging::detail;

CQB_ImageFilterBrightness::CQB_ImageFilterBrightness() : CQB_ImageFilter(L"Brightness/Contrast") {}

std::unique_ptr<CQB_ImageFilter> CQB_ImageFilterBrightness::Clone() const {
    auto copy = std::make_unique<CQB_ImageFilterBrightness>();
    copy->brightness_ = brightness_;
    copy->contrast_ = contrast_;
    return copy;
}

void CQB_ImageFilterBrightness::SetBrightness(int value) {
    store(brightness_, value);
}

void CQB_ImageFilterBrightness::SetContrast(int value) {
    store(contrast_, value);
}

bool CQB_ImageFilterBrightness::ReadParams(const CQB_XmlNode& node) {
    px::read_int_attribute(node, "brightness", kMin, kMax, brightness_);
    px::read_int_attribute(node, "contrast", kMin, kMax, contrast_);
    return true;
}

bool CQB_ImageFilterBrightness::WriteParams(CQB_XmlWriter& writer) {
    px::write_int_attribute(writer, "brightness", brightness_);
    px::write_int_attribute(writer, "contrast", contrast_);
    return true;
}

void CQB_ImageFilterBrightness::run(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels,
                                    int bpp) const {
    const double offset = std::floor(brightness_ * 0.01 * 127);
    const double factor = (contrast_ + 100) * 0.01;
    // Every channel value maps through one table; clamping in double keeps any parameter safe.
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        double r = std::floor((v + offset - kMidpoint) * factor) + kMidpoint;
        r = r < 0 ? 0 : (r > 255 ? 255 : r);
        table[std::size_t(v)] = static_cast<std::uint8_t>(r);
    }
    const int colours = bpp == 1 ? 1 : 3;
    for (std::size_t i = 0; i < pixels; ++i, in += bpp, out += bpp) {
        for (int c = 0; c < colours; ++c) {
            out[c] = table[in[c]];
        }
        if (bpp == 4) {
            out[3] = in[3];
        }
    }
}

bool CQB_ImageFilterBrightness::Apply(CQB_Image& image) {
    if (px::has_pixels(image)) {
        run(image.pixels.get(), image.pixels.get(), px::pixel_count(image),
            px::bytes_per_pixel(image));
    }
    return true;
}

bool CQB_ImageFilterBrightness::ApplyTo(const CQB_Image& source, CQB_Image& target) {
    if (px::bytes_per_pixel(source) == 0) {
        return true;
    }
    if (!px::has_pixels(source) || !px::fits_target(source, target) ||
        target.bits_per_pixel != source.bits_per_pixel) {
        return false;
    }
    run(source.pixels.get(), target.pixels.get(), px::pixel_count(source),
        px::bytes_per_pixel(source));
    return true;
}
