// Median filter, every byte of a pixel a channel: networks for small windows, histograms above.
#pragma once

#include <memory>

#include "imaging/filters/image_filter.h"

class CQB_ImageFilterMedian2 : public CQB_ImageFilter {
public:
    // 16-bit histogram counts hold at most 255 x 255 window values.
    static constexpr int kMaxRadius = 127;
    // Column histograms per stripe: 512 KiB over 544 bytes each.
    static constexpr int kStripeHistograms = 963;

    CQB_ImageFilterMedian2();

    std::unique_ptr<CQB_ImageFilter> Clone() const override;
    // Each byte becomes the median of its (2r + 1)^2 window, edges replicated.
    bool Apply(CQB_Image& image) override;

    int Radius() const { return radius_; }
    // Clamped to 0..127; fires `changed` when the stored value differs.
    void SetRadius(int value);

protected:
    bool control_range(int& low, int& high) const override;
    int control_value() const override { return radius_; }
    void set_control_value(int value) override { SetRadius(value); }

private:
    int radius_ = 2;
};
