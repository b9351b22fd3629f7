// Sharpen: the 5 x 5 kernel the resampled PNG export also applies.
#pragma once

#include <memory>

#include "imaging/filters/image_filter.h"

class CQB_ImageFilterSharpen : public CQB_ImageFilter {
public:
    CQB_ImageFilterSharpen();

    std::unique_ptr<CQB_ImageFilter> Clone() const override;
    // See SharpenImage5x5; always true.
    bool Apply(CQB_Image& image) override;
};
