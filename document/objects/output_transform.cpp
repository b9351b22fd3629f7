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

CQB_Point<double> CQB_VemoOutputTransform::TurnedPosition(double x, double y, double w,
                                                          double h) const {
    return {height - y - h, x};
}

namespace tarnix::document {

TurnedForPrint::TurnedForPrint(CQB_VemoObject& object, const CQB_VemoOutputTransform& output)
    : object_(object) {
    if (output.rotation == 0) {
        return;
    }
    object_.GetPosition(&x_, &y_);
    double w = 0, h = 0;
    object_.GetSize(&w, &h);
    object_.SetRotationCenter(x_ + w / 2, y_ + h / 2);
    object_.Rotate(-90);
    const CQB_Point<double> spot = output.TurnedPosition(x_, y_, w, h);
    object_.SetPosition(spot.x, spot.y);
    turned_ = true;
}

TurnedForPrint::~TurnedForPrint() {
    if (!turned_) {
        return;
    }
    double cx = 0, cy = 0;
    object_.GetCenter(&cx, &cy);
    object_.SetRotationCenter(cx, cy);
    object_.Rotate(90);
    object_.SetPosition(x_, y_);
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
