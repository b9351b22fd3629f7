// Flattening of one cubic segment into the straight moves plot files and G-code are made of.
#pragma once

#include "geometry/kit/point.h"

namespace tarnix::formats::detail {

// The cubic from the current position `p0`, in the writer's own units.
struct CubicPoints {
    CQB_Point<double> p0, p1, p2, p3;
};

// The number of segments: the chord-sum length over 50 steps divided by `step`, truncated, at
// least 3; a length that is not finite or very large is capped so no file grows without end.
int cubic_step_count(const CubicPoints& curve, double step);
// The point at `t` of B(t) = (1-t)^3 p0 + 3t(1-t)^2 p1 + 3t^2(1-t) p2 + t^3 p3; t = 1 is p3.
CQB_Point<double> cubic_point_at(const CubicPoints& curve, double t);

}  // namespace tarnix::formats::detail
