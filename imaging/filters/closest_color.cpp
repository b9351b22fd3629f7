// Closest colour by a luma-weighted distance to the target colour.
#include "imaging/filters/closest_color.h"

#include "core/draw/image.h"
#include "imaging/filters/detail/pixels.h"

namespace px = tarnix::imaging::detail;

CQB_ImageFilterClosestColor::CQB_ImageFilterClosestColor()
    : CQB_ImageFilterThresholdBase(L"Closest Color", 100) {}

std::unique_ptr<CQB_ImageFilter> CQB_ImageFilterClosestColor::Clone() const {
    return clone_as<CQB_ImageFilterClosestColor>();
}

bool CQB_ImageFilterClosestColor::ApplyTo(const CQB_Image& source, CQB_Image& target) {
    if (const auto answer = px::colour_source_answer(source, target)) {
        return *answer;
    }
    const int sbpp = px::bytes_per_pixel(source);
    const int tbpp = px::bytes_per_pixel(target);
    const int r0 = int(target_color & 0xFF);
    const int g0 = int((target_color >> 8) & 0xFF);
    const int b0 = int((target_color >> 16) & 0xFF);
    const double limit = double(Threshold()) * Threshold();
    const std::uint8_t* in = source.pixels.get();
    std::uint8_t* out = target.pixels.get();
    const std::size_t n = px::pixel_count(source);
    for (std::size_t i = 0; i < n; ++i, in += sbpp, out += tbpp) {
        const double dr = 0.299 * (in[0] - r0);
        const double dg = 0.587 * (in[1] - g0);
        const double db = 0.114 * (in[2] - b0);
        const bool match = limit >= dr * dr + dg * dg + db * db;
        px::put_gray(out, tbpp, match ? 0 : 255, 0);
    }
    return true;
}
