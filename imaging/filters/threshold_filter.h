// The filters steered by one threshold (closest colour, halftone): the parameter, its controls
// and its attribute, and the threshold applied in place.
#pragma once

#include "imaging/filters/image_filter.h"

class CQB_ImageFilterThresholdBase : public CQB_ImageFilter {
public:
    CQB_ImageFilterThresholdBase(const wchar_t* filter_name, int threshold);

    // Threshold on the mean of the colour bytes, keeping alpha.
    bool Apply(CQB_Image& image) override;
    // "threshold", bounded to 0..255.
    bool ReadParams(const CQB_XmlNode& node) override;
    bool WriteParams(CQB_XmlWriter& writer) override;

    int Threshold() const { return threshold_; }
    // Clamped to 0..255; fires `changed` when the stored value differs.
    void SetThreshold(int value);

protected:
    bool control_range(int& low, int& high) const override;
    int control_value() const override { return threshold_; }
    void set_control_value(int value) override { SetThreshold(value); }
    // For Clone: the value without firing `changed`.
    void copy_threshold_from(const CQB_ImageFilterThresholdBase& other) {
        threshold_ = other.threshold_;
    }

private:
    int threshold_;
};
