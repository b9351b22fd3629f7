// Colour quantisation: a smoothed image's colours reduced through a pruned colour octree to a
// small palette sorted dark to light, every pixel mapped to its nearest palette colour.
#pragma once

#include <memory>

#include "imaging/filters/image_filter.h"

class CQB_ImageFilterQuantize2 : public CQB_ImageFilter {
public:
    // The palette holds at most 256 entries.
    static constexpr int kMinColors = 1;
    static constexpr int kMaxColors = 256;

    CQB_ImageFilterQuantize2();

    std::unique_ptr<CQB_ImageFilter> Clone() const override;
    // The source must be 24 or 32 bits. The target is rebuilt as a 24-bit image of the
    // source's size with the palette attached, transparent pixels in a colour no entry has,
    // and its transparency flag set when any source alpha was not 255. False for a source
    // without pixels, another depth or no memory (target unchanged).
    bool ApplyTo(const CQB_Image& source, CQB_Image& target);

    int ColorCount() const { return color_count_; }
    // Clamped to 1..256; fires `changed` when the stored value differs.
    void SetColorCount(int value);

private:
    int color_count_ = 5;
};
