// Defaults of the trace parameter record.
#include "imaging/trace/trace_params.h"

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
