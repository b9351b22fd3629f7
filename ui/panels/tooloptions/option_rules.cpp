// The tool options fields' clamp and length units.
#include "ui/panels/tooloptions/option_rules.h"

#include <algorithm>
#include <cmath>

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

}  // namespace tarnix::ui
