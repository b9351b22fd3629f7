// Elliptical arcs given by their end points, radii and flags, as cubic Bézier pieces.
#pragma once

#include <vector>

namespace tarnix::geometry {

struct ArcCubic {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

// Pieces of at most a quarter turn (a hair more) are appended to `out`, the last one ending
// exactly at (x, y). Radii too small to reach are grown until they do. False, with nothing
// appended, when no arc can be fitted (radii grown past double range); the chord is then all
// that is left. Both radii must be positive and every value finite.
bool endpoint_arc_cubics(double x0, double y0, double rx, double ry, double rotation_degrees,
                         bool large_arc, bool sweep, double x, double y,
                         std::vector<ArcCubic>& out);

}  // namespace tarnix::geometry
