// The window-free arithmetic of the canvas's drag steps.
#include "ui/canvas/drag_math.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/settings/app_settings.h"
#include "document/page/preview_snap.h"

namespace tarnix::ui {

double usable_angle_step(double step) {
    return std::isfinite(step) && step >= 1.0 ? step : kDefaultAngleStep;
}

double constrain_angle(double angle, double step) {
    step = usable_angle_step(step);
    if (!std::isfinite(angle)) {
        return 0;
    }
    return std::trunc(std::trunc(angle) / std::trunc(step)) * step;
}

int round_to_45(double degrees) {
    const int whole = static_cast<int>(std::trunc(degrees));
    int turns = whole / 45;
    const int rest = whole % 45;
    if (rest >= 23) {
        ++turns;
    } else if (rest < -22) {
        --turns;
    }
    return turns * 45;
}

void constrain_to_45(double cx, double cy, double* x, double* y) {
    const double dx = *x - cx;
    const double dy = *y - cy;
    const double distance = std::hypot(dx, dy);
    if (!(distance > 0)) {
        return;
    }
    const double angle = round_to_45(std::atan2(dy, dx) * 180 / std::numbers::pi) *
                         std::numbers::pi / 180;
    *x = cx + distance * std::cos(angle);
    *y = cy + distance * std::sin(angle);
}

double rotation_readout(double angle) {
    double value = std::fmod(360.0 - angle, 360.0);
    if (value < 0) {
        value += 360.0;
    }
    // fmod of a value just below 0 can round up to 360.
    return value >= 360.0 ? 0.0 : value;
}

std::wstring bounds_readout(const geometry::Box& units, double factor) {
    const double k = factor / 96.0;
    wchar_t text[160];
    std::swprintf(text, 160, L"%.2f,%.2f (%.2f x %.2f)", units.x1 * k, units.y1 * k,
                  (units.x2 - units.x1) * k, (units.y2 - units.y1) * k);
    return text;
}

std::wstring rotation_text(double angle) {
    wchar_t text[64];
    std::swprintf(text, 64, L"Rotate (%.2f)", rotation_readout(angle));
    return text;
}

void apply_snap_settings(CQB_AppSettings& settings) {
    settings.angle_constrain = usable_angle_step(settings.angle_constrain);
    g_snap_to_grid = settings.snap_grid ? 1 : 0;
    g_snap_to_guides = settings.snap_guide ? 1 : 0;
    g_snap_to_centers = settings.snap_objc ? 1 : 0;
    g_snap_into_groups = settings.snap_objl ? 1 : 0;
}

}  // namespace tarnix::ui
