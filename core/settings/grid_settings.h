// The grid of the settings as drawn and snapped to: a spacing that is not above 0 falls back to
// the default and fewer than one subdivision count as one, so no step is ever zero.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/settings/app_settings.h"

namespace tarnix::core {

inline constexpr double kDefaultGridSpacing = 6.0;

inline double GridSpacing(const CQB_AppSettingsValues& settings) {
    const double spacing = settings.user_grid_hdistance;
    return std::isfinite(spacing) && spacing > 0 ? spacing : kDefaultGridSpacing;
}

inline std::int32_t GridSubdivisions(const CQB_AppSettingsValues& settings) {
    return std::max<std::int32_t>(1, settings.user_grid_hsubdivisions);
}

// The snapping step between two grid lines.
inline double GridStep(const CQB_AppSettingsValues& settings) {
    return GridSpacing(settings) / GridSubdivisions(settings);
}

}  // namespace tarnix::core
