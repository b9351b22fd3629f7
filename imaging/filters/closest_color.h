// Closest colour: the pixels near one chosen colour become black, all others white.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/filters/threshold_filter.h"

class CQB_ImageFilterClosestColor : public CQB_ImageFilterThresholdBase {
public:
    CQB_ImageFilterClosestColor();

    // Apply (in place) takes no account of the target colour.
    std::unique_ptr<CQB_ImageFilter> Clone() const override;

    // Black where the weighted distance to the target colour is within the threshold.
    bool ApplyTo(const CQB_Image& source, CQB_Image& target);

    // Red in the low byte, then green and blue; callers set it directly.
    std::uint32_t target_color = 0;
};
