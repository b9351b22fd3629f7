// Halftone: an image rendered with its own colours by error diffusion, or black and white by a
// threshold where the depths do not allow diffusion.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/filters/threshold_filter.h"

class CQB_ImageFilterHalftone : public CQB_ImageFilterThresholdBase {
public:
    enum Mode : int { kModeNothing = 0, kModeHalftone = 1 };
    enum Kernel : int { kFloydSteinberg = 0, kStucki = 1, kJarvis = 2 };

    CQB_ImageFilterHalftone();

    std::unique_ptr<CQB_ImageFilter> Clone() const override;

    // Mode 0 writes nothing; a mode or kernel out of range answers false. A 24-bit source into
    // a 24-bit target is diffused over its own colours, which leaves it as it is; other depths
    // take the threshold. The source is not changed.
    bool ApplyTo(const CQB_Image& source, CQB_Image& target);

    int mode = kModeNothing;
    int kernel = kFloydSteinberg;
};
