// Angle units.
#pragma once

namespace tarnix::geometry {

inline constexpr double kRadiansPerDegree = 0.017453292519943295;

}  // namespace tarnix::geometry
