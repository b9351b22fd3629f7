// The tool options fields' clamp and length units.
#include "ui/panels/tooloptions/option_rules.h"

#include <algorithm>
#include <cmath>

#include "core/settings/app_settings.h"
#include "framework/controls/controls.h"

namespace tarnix::ui {

std::optional<double> ClampToSpin(double value, const SpinRange& range) {
    if (std::isnan(value)) {
        return std::nullopt;
    }
    return std::clamp(value, range.minimum, range.maximum);
}

LengthUnit LengthUnitOf(int document_units) {
    switch (document_units) {
        case 1:
            return {CQB_ControlEditBoxMeasure::kMillimetre, 25.4};
        case 2:
            return {CQB_ControlEditBoxMeasure::kCentimetre, 2.54};
        default:
            return {CQB_ControlEditBoxMeasure::kInch, 1.0};
    }
}

namespace {

// A value read from outside: not-a-number takes the field's default.
template <class T>
void clamp_stored(T& value, double minimum, double maximum, T fallback) {
    const double v = static_cast<double>(value);
    value = std::isnan(v) ? fallback : static_cast<T>(std::clamp(v, minimum, maximum));
}

}  // namespace

void ClampStoredOptions(CQB_AppSettingsValues& settings) {
    // The smallest length a field accepts is its minimum in millimetres.
    constexpr double kMm = 25.4;
    const CQB_AppSettingsValues defaults;
    clamp_stored(settings.freehand_smooth, kFreehandSmoothingRange.minimum,
                 kFreehandSmoothingRange.maximum, defaults.freehand_smooth);
    for (double CQB_AppSettingsValues::*size :
         {&CQB_AppSettingsValues::brush_thick, &CQB_AppSettingsValues::erase_thick,
          &CQB_AppSettingsValues::stencil_width}) {
        clamp_stored(settings.*size, kSizeRange.minimum / kMm, kSizeRange.maximum,
                     defaults.*size);
    }
    clamp_stored(settings.shape_rrect_radius, kCornerRadiusRange.minimum / kMm,
                 kCornerRadiusRange.maximum, defaults.shape_rrect_radius);
    clamp_stored(settings.shape_star_pts, kCornerCountRange.minimum, kCornerCountRange.maximum,
                 defaults.shape_star_pts);
    clamp_stored(settings.shape_poly_corners, kCornerCountRange.minimum,
                 kCornerCountRange.maximum, defaults.shape_poly_corners);
    clamp_stored(settings.shape_star_radius, kStarRadiusRange.minimum / 100.0,
                 kStarRadiusRange.maximum / 100.0, defaults.shape_star_radius);
    clamp_stored(settings.erase_shape, 0.0, 1.0, defaults.erase_shape);
}

}  // namespace tarnix::ui
