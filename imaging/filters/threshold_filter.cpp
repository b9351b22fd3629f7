// The one-threshold filters' shared parameter and in-place threshold.
#include "imaging/filters/threshold_filter.h"

#include "core/draw/image.h"
#include "imaging/filters/detail/params.h"
#include "imaging/filters/detail/pixels.h"

namespace px = tarnix::imaging::detail;

CQB_ImageFilterThresholdBase::CQB_ImageFilterThresholdBase(const wchar_t* filter_name,
                                                           int threshold)
    : CQB_ImageFilter(filter_name), threshold_(threshold) {}

void CQB_ImageFilterThresholdBase::SetThreshold(int value) {
    store(threshold_, px::clamp_byte(value));
}

bool CQB_ImageFilterThresholdBase::control_range(int& low, int& high) const {
    low = 0;
    high = 255;
    return true;
}

bool CQB_ImageFilterThresholdBase::Apply(CQB_Image& image) {
    px::threshold_in_place(image, threshold_);
    return true;
}

bool CQB_ImageFilterThresholdBase::ReadParams(const CQB_XmlNode& node) {
    px::read_int_attribute(node, "threshold", 0, 255, threshold_);
    return true;
}

bool CQB_ImageFilterThresholdBase::WriteParams(CQB_XmlWriter& writer) {
    px::write_int_attribute(writer, "threshold", threshold_);
    return true;
}
