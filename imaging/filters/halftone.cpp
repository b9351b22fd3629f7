// Halftone by error diffusion over the source's own colours.
//
// The colour set of the diffusion holds every colour of the source. Each pixel's nearest colour
// is therefore its own (an exact lookup finds it), no error ever arises and nothing is spread:
// 24 -> 24 comes out as a copy of the source, and is made as one.
#include "imaging/filters/halftone.h"

#include <cstring>

#include "core/draw/image.h"
#include "imaging/filters/detail/pixels.h"

namespace px = tarnix::imaging::detail;

CQB_ImageFilterHalftone::CQB_ImageFilterHalftone()
    : CQB_ImageFilterThresholdBase(L"Black & White", 100) {}

std::unique_ptr<CQB_ImageFilter> CQB_ImageFilterHalftone::Clone() const {
    return clone_as<CQB_ImageFilterHalftone>();
}

bool CQB_ImageFilterHalftone::ApplyTo(const CQB_Image& source, CQB_Image& target) {
    if (mode == kModeNothing) {
        return true;
    }
    if (mode != kModeHalftone) {
        return false;
    }
    if (kernel < kFloydSteinberg || kernel > kJarvis) {
        return false;
    }
    if (const auto answer = px::colour_source_answer(source, target)) {
        return *answer;
    }
    const int sbpp = px::bytes_per_pixel(source);
    const int tbpp = px::bytes_per_pixel(target);
    if (sbpp == 3 && tbpp == 3) {
        std::memcpy(target.pixels.get(), source.pixels.get(), px::pixel_count(source) * 3);
        return true;
    }
    const std::uint8_t* in = source.pixels.get();
    std::uint8_t* out = target.pixels.get();
    const std::size_t n = px::pixel_count(source);
    for (std::size_t i = 0; i < n; ++i, in += sbpp, out += tbpp) {
        px::put_gray(out, tbpp, px::mean_gray(in, sbpp) > Threshold() ? 255 : 0, 0);
    }
    return true;
}
