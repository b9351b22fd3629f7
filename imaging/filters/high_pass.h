// High pass: the source minus a recursively smoothed copy, around mid-grey.
#pragma once

#include <memory>

#include "imaging/filters/image_filter.h"

class CQB_ImageFilterHighPass : public CQB_ImageFilter {
public:
    CQB_ImageFilterHighPass();

    std::unique_ptr<CQB_ImageFilter> Clone() const override;
    // The target becomes a copy of the source's size, depth and pixels, then each colour byte
    // (source - smoothed + 128) modulo 256; alpha is kept. False when the source has no full
    // pixels or the copy cannot be made.
    bool ApplyTo(const CQB_Image& source, CQB_Image& target);

    // The spread of the smoothing; 0 or less (or not a number) smooths nothing.
    double radius = 4.0;
};
