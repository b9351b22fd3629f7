// The distort tool's envelope without a window: the projective map that carries a rectangle onto
// a four-corner quadrilateral, the convexity that keeps that map finite, and the clamp of a
// dragged corner against the diagonal and the extended sides.
#pragma once

#include "geometry/kit/matrix.h"

namespace tarnix::ui {

// A corner in inches.
struct EnvelopeCorner {
    double x = 0;
    double y = 0;
};

// C1..C4: top-left, top-right, bottom-right, bottom-left when reset.
using EnvelopeCorners = EnvelopeCorner[4];

// The rectangle the map starts from, in inches.
struct EnvelopeOrigin {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The map in 1/96 inch (row vectors, the projective column m02, m12, m22) carrying the origin's
// corners onto C1..C4. False, `out` untouched, when the origin is flat or the corners give no
// finite map (the determinant of the C1 frame or the projective sum under 1e-9).
bool envelope_matrix(const EnvelopeCorners& corners, const EnvelopeOrigin& origin,
                     CQB_Matrix3x3* out);

// Convex in the sense of CheckPolygonConvexity (either turning direction, collinear corners
// allowed).
bool envelope_convex(const EnvelopeCorners& corners);

// Convex with a margin: every turn's cross product of one sign and above 1e-6 of the square of
// the corners' larger extent, so no three corners are collinear.
bool envelope_strictly_convex(const EnvelopeCorners& corners);

// Where corner `index` (0 for C1 .. 3 for C4) moving from `from` to its present place first
// crosses the opposite diagonal or one of the two far sides extended (a crossing inside both
// segments); false when it crosses none.
bool envelope_corner_crossing(const EnvelopeCorners& corners, int index, EnvelopeCorner from,
                              EnvelopeCorner* crossing);

// Corner `index` moved towards `wanted` from its present, strictly convex place: the clamp at a
// crossing when the envelope would turn non-convex, then as far along the motion as keeps the
// envelope strictly convex. False, the corner left where it was, when it cannot move at all.
bool move_envelope_corner(EnvelopeCorners& corners, int index, EnvelopeCorner wanted);

}  // namespace tarnix::ui
