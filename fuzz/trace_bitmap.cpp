// Fuzz target: a picture of at most 512 x 512 grey bytes traced into outlines and SVG text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/files/file_path.h"
#include "geometry/path/path_list.h"
#include "imaging/trace/trace_bitmap.h"
#include "imaging/trace/trace_params.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) {
        return 0;
    }
    // Width and height 1..512, then settings, then the pixels (short input reads as white).
    const int width = 1 + ((data[0] | (data[1] << 8)) % 512);
    const int height = 1 + ((data[2] | (data[3] << 8)) % 512);
    const std::uint8_t flags = data[4];
    const std::uint8_t extra = data[5];
    std::vector<std::uint8_t> pixels(std::size_t(width) * height, 255);
    std::copy_n(data + 6, std::min(pixels.size(), size - 6), pixels.begin());

    CQB_TraceParams params;
    SetTraceParamDefaults(params);
    params.maskInput = flags & 1;
    params.turdSize = (flags >> 1) & 7;
    params.turnPolicy = (flags >> 4) & 7;
    params.optimizeCurves = (flags >> 7) & 1;
    params.alphaMax = (extra & 15) / 10.0;
    params.resolution = 72.0 * (1 + (extra >> 6));
    if (extra & 0x20) {
        params.cropLeft = width / 4;
        params.cropTop = height / 3;
        params.cropRight = width - width / 5;
        params.cropBottom = height;
    }
    // The outline mode's concave hull is kept to small pictures.
    if ((extra & 0x10) && width * height <= 64 * 64) {
        params.mode = 3;
    }
    CQB_TraceBitmap4 tracer;
    tracer.Trace(pixels.data(), width, height, 8, width, CQB_FilePath(), params);
    return 0;
}
