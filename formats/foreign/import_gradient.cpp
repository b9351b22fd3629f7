// Shadings of imported files as design gradients.
#include "formats/foreign/import_gradient.h"

#include "document/fills/gradient.h"

namespace tarnix::formats {

std::unique_ptr<CQB_VemoGradient> make_import_gradient(
    std::int32_t kind, const std::vector<ImportGradientStop>& stops) {
    auto gradient = std::make_unique<CQB_VemoGradient>(false);
    gradient->type = kind == 3 ? CQB_VemoGradient::kRadial : CQB_VemoGradient::kLinear;
    gradient->ClearStops();
    for (const ImportGradientStop& stop : stops) {
        gradient->SetStop(static_cast<float>(stop.offset), stop.color, 1.0f);
    }
    return gradient;
}

void place_import_gradient(CQB_VemoGradient& gradient, std::int32_t kind, const double coords[6],
                           double x1, double y1, double x2, double y2) {
    gradient.FitToBounds(x1, y1, x2, y2);
    if (kind == 3) {
        gradient.SetEndpointsAndRadii(coords[0], coords[1], coords[2], coords[3], coords[4],
                                      coords[5]);
    } else if (kind == 2) {
        gradient.SetEndpointsAndRadii(coords[0], coords[1], 0, coords[2], coords[3], 0);
    }
}

}  // namespace tarnix::formats
