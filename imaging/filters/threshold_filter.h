// The filters steered by one threshold (closest colour, halftone): the parameter, its controls
// and its attribute, and the threshold applied in place.
#pragma once

#include <memory>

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
    // For Clone: a new filter of the class with this threshold, set without firing `changed`.
    template <typename Filter>
    std::unique_ptr<CQB_ImageFilter> clone_as() const {
        auto copy = std::make_unique<Filter>();
        static_cast<CQB_ImageFilterThresholdBase&>(*copy).threshold_ = threshold_;
        return copy;
    }

private:
    int threshold_;
};
