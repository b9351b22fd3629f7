// Halftone: an image rendered with its own colours by error diffusion, or black and white by a
// threshold where the depths do not allow diffusion.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/filters/image_filter.h"

class CQB_ImageFilterHalftone : public CQB_ImageFilter {
public:
    enum Mode : int { kModeNothing = 0, kModeHalftone = 1 };
    enum Kernel : int { kFloydSteinberg = 0, kStucki = 1, kJarvis = 2 };

    CQB_ImageFilterHalftone();

    std::unique_ptr<CQB_ImageFilter> Clone() const override;
    // Threshold on the mean of the colour bytes, keeping alpha.
    bool Apply(CQB_Image& image) override;
    bool ReadParams(const CQB_XmlNode& node) override;
    bool WriteParams(CQB_XmlWriter& writer) override;

    // Mode 0 writes nothing; a mode or kernel out of range answers false. A 24-bit source into
    // a 24-bit target is diffused over its own colours, which leaves it as it is; other depths
    // take the threshold. The source is not changed.
    bool ApplyTo(const CQB_Image& source, CQB_Image& target);

    int Threshold() const { return threshold_; }
    // Clamped to 0..255; fires `changed` when the stored value differs.
    void SetThreshold(int value);

    int mode = kModeNothing;
    int kernel = kFloydSteinberg;

protected:
    bool control_range(int& low, int& high) const override;
    int control_value() const override { return threshold_; }
    void set_control_value(int value) override { SetThreshold(value); }

private:
    int threshold_ = 100;
};
