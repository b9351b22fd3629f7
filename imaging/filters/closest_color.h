// Closest colour: the pixels near one chosen colour become black, all others white.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/filters/image_filter.h"

class CQB_ImageFilterClosestColor : public CQB_ImageFilter {
public:
    CQB_ImageFilterClosestColor();

    std::unique_ptr<CQB_ImageFilter> Clone() const override;
    // Threshold on the mean of the colour bytes, keeping alpha; the target colour is not used.
    bool Apply(CQB_Image& image) override;
    bool ReadParams(const CQB_XmlNode& node) override;
    bool WriteParams(CQB_XmlWriter& writer) override;

    // Black where the weighted distance to the target colour is within the threshold.
    bool ApplyTo(const CQB_Image& source, CQB_Image& target);

    int Threshold() const { return threshold_; }
    // Clamped to 0..255; fires `changed` when the stored value differs.
    void SetThreshold(int value);

    // Red in the low byte, then green and blue; callers set it directly.
    std::uint32_t target_color = 0;

protected:
    bool control_range(int& low, int& high) const override;
    int control_value() const override { return threshold_; }
    void set_control_value(int value) override { SetThreshold(value); }

private:
    int threshold_ = 100;
};
