// Step counts and points of a flattened cubic.
#include "formats/foreign/detail/cubic_steps.h"

#include <cmath>

#include "geometry/kit/cubic_bezier.h"

namespace tarnix::formats::detail {

namespace {

// More segments than any curve of a cutter's media needs, even at 1016 units per inch.
constexpr double kMaxSteps = 1000000.0;

}  // namespace

int cubic_step_count(const CubicPoints& curve, double step) {
    CQB_VemoCubicBezier bezier{curve.p0, curve.p1, curve.p2, curve.p3};
    const double steps = std::trunc(bezier.ComputeLength() / step);
    if (!(steps >= 3.0)) {
        return 3;
    }
    return steps > kMaxSteps ? static_cast<int>(kMaxSteps) : static_cast<int>(steps);
}

CQB_Point<double> cubic_point_at(const CubicPoints& curve, double t) {
    if (t >= 1.0) {
        return curve.p3;
    }
    const double s = 1.0 - t;
    const double a = s * s * s;
    const double b = 3.0 * t * s * s;
    const double c = 3.0 * t * t * s;
    const double d = t * t * t;
    return {a * curve.p0.x + b * curve.p1.x + c * curve.p2.x + d * curve.p3.x,
            a * curve.p0.y + b * curve.p1.y + c * curve.p2.y + d * curve.p3.y};
}

}  // namespace tarnix::formats::detail
