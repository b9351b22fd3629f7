// The mask and outline of a traced picture.
#include "ui/mainwindow/traced_png.h"

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "document/objects/length_units.h"
#include "document/objects/shape_object.h"
#include "geometry/kit/matrix.h"
#include "imaging/trace/trace_bitmap.h"
#include "imaging/trace/trace_params.h"

namespace tarnix::ui {

namespace {

double units_per_pixel(double resolution) {
    return resolution > 0 ? kInternalUnitsPerInch / resolution : 1.0;
}

}  // namespace

bool MakeTracedPngMask(const CQB_Image& picture, CQB_Image& mask) {
    // An 8-bit picture's byte would be read as alpha; its grey levels say nothing of coverage.
    if (picture.bits_per_pixel != 24 && picture.bits_per_pixel != 32) {
        return false;
    }
    if (!picture.MakeAlphaMask(8, mask, kTracedPngMaskLimit)) {
        return false;
    }
    mask.resolution_x = picture.resolution_x;
    mask.resolution_y = picture.resolution_y;
    return true;
}

std::unique_ptr<CQB_VemoObjectShape> TraceMaskOutline(const CQB_Image& mask, double resolution_x,
                                                      double resolution_y) {
    if (mask.bits_per_pixel != 8 || !mask.pixels ||
        static_cast<std::uint64_t>(mask.width) * mask.height > mask.byte_size) {
        return nullptr;
    }
    CQB_TraceParams params;
    SetTraceParamDefaults(params);
    params.writeSvg = 0;
    CQB_TraceBitmap4 tracer;
    if (tracer.TraceImage(mask, CQB_FilePath(), params) != 0 || tracer.ResultPaths() == nullptr ||
        tracer.ResultPaths()->subPaths.empty()) {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoObjectShape> outline = tracer.TakeShape();
    if (!outline) {
        return nullptr;
    }
    // Kept in the shape's transform: a group that moves it later recomputes its paths from there.
    outline->TransformPaths(
        tarnix::geometry::scaling(units_per_pixel(resolution_x), units_per_pixel(resolution_y)),
        kTransformKeep);
    outline->UpdateBounds();
    return outline;
}

}  // namespace tarnix::ui
