// Defaults of the trace parameter record.
#include "imaging/trace/trace_params.h"

#include <algorithm>

CQB_TraceParams::CQB_TraceParams() {
    colourEnabled.fill(1);
}

void SetTraceParamDefaults(CQB_TraceParams& params) {
    const CQB_TraceParams defaults;
    const std::int32_t left = params.cropLeft;
    const std::int32_t top = params.cropTop;
    const std::int32_t right = params.cropRight;
    const std::int32_t bottom = params.cropBottom;
    const std::uint8_t unset = params.dialogUnset;
    params = defaults;
    params.cropLeft = left;
    params.cropTop = top;
    params.cropRight = right;
    params.cropBottom = bottom;
    params.dialogUnset = unset;
}

tarnix::imaging::PixelRect tarnix::imaging::trace_crop(const CQB_TraceParams& params, int width,
                                                       int height) {
    PixelRect crop{0, 0, width, height};
    if (params.cropRight > params.cropLeft && params.cropBottom > params.cropTop) {
        crop.left = std::clamp(params.cropLeft, 0, width);
        crop.top = std::clamp(params.cropTop, 0, height);
        crop.right = std::clamp(params.cropRight, crop.left, width);
        crop.bottom = std::clamp(params.cropBottom, crop.top, height);
    }
    return crop;
}
