// Building one cubic Bezier segment from its four points, for the generators that make paths.
#pragma once

#include "geometry/kit/cubic_bezier.h"

namespace tarnix::operations::detail {

// The segment from p0 to p3 pulled towards p1 and p2.
inline CQB_VemoCubicBezier cubic(CQB_Point<double> p0, CQB_Point<double> p1, CQB_Point<double> p2,
                                 CQB_Point<double> p3) {
    CQB_VemoCubicBezier c;
    c.p0 = p0;
    c.p1 = p1;
    c.p2 = p2;
    c.p3 = p3;
    return c;
}

}  // namespace tarnix::operations::detail
