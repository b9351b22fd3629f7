// Gaussian blur approximated by a stack blur: a triangle-weighted running sum per row, then per
// column, in constant steps per pixel whatever the radius.
#pragma once

#include <memory>

#include "imaging/filters/image_filter.h"

class CQB_ImageFilterGaussianBlur : public CQB_ImageFilter {
public:
    // The running sums hold at most 2 x 24 + 1 entries; larger radii are stored as 24.
    static constexpr double kMaxRadius = 24.0;

    CQB_ImageFilterGaussianBlur();

    std::unique_ptr<CQB_ImageFilter> Clone() const override;
    // Blurs the three colour bytes of 24- and 32-bit pixels; alpha and other depths stay.
    bool Apply(CQB_Image& image) override;
    bool ReadParams(const CQB_XmlNode& node) override;
    bool WriteParams(CQB_XmlWriter& writer) override;

    double Radius() const { return radius_; }
    // Clamped to 0..24; fires `changed` when the stored value differs.
    void SetRadius(double value);

protected:
    bool control_range(int& low, int& high) const override;
    int control_value() const override { return static_cast<int>(radius_); }
    void set_control_value(int value) override { SetRadius(value); }

private:
    double radius_ = 5.0;
};
