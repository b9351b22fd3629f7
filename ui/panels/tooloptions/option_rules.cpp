// The tool options fields' clamp and length units.
#include "ui/panels/tooloptions/option_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>

#include "core/settings/app_settings.h"
#include "document/objects/length_units.h"
#include "framework/controls/controls.h"

namespace tarnix::ui {

std::optional<double> ClampToSpin(double value, const SpinRange& range) {
    if (std::isnan(value)) {
        return std::nullopt;
    }
    return std::clamp(value, range.minimum, range.maximum);
}

bool ZoomAccepted(double zoom) {
    return zoom > kZoomLowest && zoom < kZoomHighest;
}

int ClampZoomPercent(int percent) {
    // The whole percentages just inside the canvas's open range.
    constexpr int kLowest = static_cast<int>(kZoomLowest * 100) + 1;
    constexpr int kHighest = static_cast<int>(kZoomHighest * 100) - 1;
    return percent <= 0 ? percent : std::clamp(percent, kLowest, kHighest);
}

int ZoomPercentOf(double zoom) {
    // 0.29 x 100 is 28.999...: a hair more keeps the percentage that was set.
    return static_cast<int>(zoom * 100 + 1e-9);
}

namespace {

const wchar_t* unit_text(int unit) {
    switch (unit) {
        case 1: return L"mm";
        case 2: return L"cm";
        default: return L"in.";
    }
}

double unit_factor(int unit) {
    switch (unit) {
        case 1: return 25.4;
        case 2: return 2.54;
        default: return 1.0;
    }
}

std::wstring printed(const wchar_t* format, double a, double b, const wchar_t* unit) {
    wchar_t text[96];
    std::swprintf(text, std::size(text), format, a, b, unit);
    return text;
}

}  // namespace

MeasureTexts format_measure(double x1, double y1, double x2, double y2, int unit) {
    const double k = unit_factor(unit);
    const wchar_t* u = unit_text(unit);
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    MeasureTexts texts;
    texts.position = printed(L"%.2f, %.2f %ls", x1 * k, y1 * k, u);
    texts.extent = printed(L"%.2f x %.2f %ls", std::fabs(dx) * k, std::fabs(dy) * k, u);
    wchar_t text[64];
    std::swprintf(text, std::size(text), L"%.2f %ls", std::hypot(dx, dy) * k, u);
    texts.distance = text;
    std::swprintf(text, std::size(text), L"%.2f", std::atan2(dy, dx) * 180 / std::numbers::pi);
    texts.angle = text;
    return texts;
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
    const CQB_AppSettingsValues defaults;
    clamp_stored(settings.freehand_smooth, kFreehandSmoothingRange.minimum,
                 kFreehandSmoothingRange.maximum, defaults.freehand_smooth);
    for (double CQB_AppSettingsValues::*size :
         {&CQB_AppSettingsValues::brush_thick, &CQB_AppSettingsValues::erase_thick,
          &CQB_AppSettingsValues::stencil_width}) {
        clamp_stored(settings.*size, kSizeRange.minimum / kMillimetresPerInch, kSizeRange.maximum,
                     defaults.*size);
    }
    clamp_stored(settings.shape_rrect_radius, kCornerRadiusRange.minimum / kMillimetresPerInch,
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
