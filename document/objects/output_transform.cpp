// The output transform record and the quarter turn of objects printed on a turned page.
#include "document/objects/output_transform.h"

#include "document/objects/object.h"

CQB_VemoOutputTransform CQB_VemoOutputTransform::ForPrintPage(std::int32_t media_width,
                                                              std::int32_t media_height,
                                                              bool turned) {
    CQB_VemoOutputTransform output;
    output.rotation = turned ? 90 : 0;
    output.width = media_width / 1000.0;
    output.height = media_height / 1000.0;
    return output;
}

CQB_VemoOutputTransform CQB_VemoOutputTransform::AtResolution(double dpi) {
    CQB_VemoOutputTransform output;
    output.resolution_x = dpi;
    output.resolution_y = dpi;
    return output;
}

CQB_Point<double> CQB_VemoOutputTransform::ToDevice(double x, double y) const {
    return {x / kInternalUnitsPerInch * resolution_x - offset_x,
            y / kInternalUnitsPerInch * resolution_y - offset_y};
}

CQB_Matrix3x3 CQB_VemoOutputTransform::DeviceMatrix() const {
    return CQB_Matrix3x3{{resolution_x / kInternalUnitsPerInch, 0, 0, 0,
                          resolution_y / kInternalUnitsPerInch, 0, -offset_x, -offset_y, 1}};
}

CQB_Point<double> CQB_VemoOutputTransform::TurnedPosition(double x, double y, double w,
                                                          double h) const {
    return {height - y - h, x};
}

namespace tarnix::document {

CQB_Matrix3x3 print_turn_matrix(const CQB_VemoObject& object,
                                const CQB_VemoOutputTransform& output) {
    if (output.rotation == 0) {
        return CQB_Matrix3x3{};
    }
    double x = 0, y = 0, w = 0, h = 0;
    object.GetPosition(&x, &y);
    object.GetSize(&w, &h);
    const double u = kInternalUnitsPerInch;
    const double cx = (x + w / 2) * u, cy = (y + h / 2) * u;
    // Turned by -90 degrees about the centre: (dx, dy) -> (-dy, dx); the box becomes h x w.
    CQB_Matrix3x3 m = tarnix::geometry::translation(-cx, -cy);
    m.Multiply(CQB_Matrix3x3{{0, 1, 0, -1, 0, 0, 0, 0, 1}});
    m.Multiply(tarnix::geometry::translation(cx, cy));
    const CQB_Point<double> spot = output.TurnedPosition(x, y, w, h);
    m.Multiply(tarnix::geometry::translation(spot.x * u - (cx - h / 2 * u),
                                             spot.y * u - (cy - w / 2 * u)));
    return m;
}

int print_raster_list(const std::vector<CQB_VemoObject*>& objects, CQB_DrawContext* ctx,
                      std::uint32_t flags, const CQB_VemoOutputTransform& output) {
    int printed = 0;
    for (CQB_VemoObject* object : objects) {
        if (object != nullptr && object->PrintRaster(ctx, flags, output)) {
            ++printed;
        }
    }
    return printed;
}

}  // namespace tarnix::document
