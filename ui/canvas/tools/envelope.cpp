// The projective envelope map and the convexity guards of its corners.
#include "ui/canvas/tools/envelope.h"

#include <algorithm>
#include <cmath>

#include "document/objects/length_units.h"
#include "geometry/kit/segments.h"

namespace tarnix::ui {

namespace {

constexpr double kSingular = 1e-9;
constexpr double kConvexMargin = 1e-6;
constexpr double kRayLength = 9000.0;  // inches
constexpr int kBackOffSteps = 60;

double cross(const EnvelopeCorner& a, const EnvelopeCorner& b, const EnvelopeCorner& c) {
    return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

// A clamp segment: from corner `start` to corner `end`, or with `ray_from` set to the point
// kRayLength beyond `end` on the ray from `ray_from` through `end`.
struct ClampSegment {
    int start;
    int end;
    int ray_from;
};

// For each dragged corner: the opposite diagonal, then the two far sides extended.
constexpr ClampSegment kClamps[4][3] = {
    {{3, 1, -1}, {1, 1, 2}, {2, 3, 2}},
    {{0, 2, -1}, {0, 0, 3}, {2, 2, 3}},
    {{3, 1, -1}, {0, 3, 0}, {1, 1, 0}},
    {{0, 2, -1}, {1, 2, 1}, {0, 0, 1}},
};

EnvelopeCorner segment_end(const EnvelopeCorners& c, const ClampSegment& s) {
    const EnvelopeCorner& through = c[s.end];
    if (s.ray_from < 0) {
        return through;
    }
    const double dx = through.x - c[s.ray_from].x;
    const double dy = through.y - c[s.ray_from].y;
    const double length = std::hypot(dx, dy);
    if (length == 0) {
        return through;
    }
    return {through.x + dx / length * kRayLength, through.y + dy / length * kRayLength};
}

}  // namespace

bool envelope_matrix(const EnvelopeCorners& corners, const EnvelopeOrigin& origin,
                     CQB_Matrix3x3* out) {
    const double W = origin.width * kInternalUnitsPerInch;
    const double H = origin.height * kInternalUnitsPerInch;
    if (!(W > 0) || !(H > 0)) {
        return false;
    }
    const double L = origin.left * kInternalUnitsPerInch;
    const double T = origin.top * kInternalUnitsPerInch;
    const double x1 = corners[0].x * kInternalUnitsPerInch,
                 y1 = corners[0].y * kInternalUnitsPerInch;
    const double x2 = corners[1].x * kInternalUnitsPerInch,
                 y2 = corners[1].y * kInternalUnitsPerInch;
    const double x3 = corners[2].x * kInternalUnitsPerInch,
                 y3 = corners[2].y * kInternalUnitsPerInch;
    const double x4 = corners[3].x * kInternalUnitsPerInch,
                 y4 = corners[3].y * kInternalUnitsPerInch;
    const double a = x2 - x1, d = y2 - y1;
    const double b = x4 - x1, e = y4 - y1;
    const double den = e * a - b * d;
    if (!(std::fabs(den) >= kSingular)) {
        return false;
    }
    // C3 in the affine frame of C1, C2, C4; the projective sum k is 0 when C3 lies on C2-C4.
    const double g0 = (e * x3 - b * y3 + b * y1 - e * x1) / den;
    const double h0 = (a * y3 - d * x3 + d * x1 - a * y1) / den;
    const double k = g0 + h0 - 1;
    if (!(std::fabs(k) >= kSingular)) {
        return false;
    }
    const double g = g0 / k;
    const double h = h0 / k;
    const CQB_Matrix3x3 N{{1 / W, 0, 0, 0, 1 / H, 0, -L / W, -T / H, 1}};
    const CQB_Matrix3x3 S{{g, 0, g - 1, 0, h, h - 1, 0, 0, 1}};
    const CQB_Matrix3x3 A{{a, d, 0, b, e, 0, x1, y1, 1}};
    CQB_Matrix3x3 NS;
    N.MultiplyTo(S, NS);
    CQB_Matrix3x3 M;
    NS.MultiplyTo(A, M);
    if (!std::all_of(M.m.begin(), M.m.end(), [](double v) { return std::isfinite(v); })) {
        return false;
    }
    *out = M;
    return true;
}

bool envelope_convex(const EnvelopeCorners& corners) {
    geometry::PointList list;
    for (const EnvelopeCorner& c : corners) {
        PushBackNewPoint(&list, c.x, c.y);
    }
    const int kind = CheckPolygonConvexity(list);
    return kind == 4 || kind == 5;
}

bool envelope_strictly_convex(const EnvelopeCorners& corners) {
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const EnvelopeCorner& c : corners) {
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) {
            return false;
        }
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    const double size = std::max(right - left, bottom - top);
    const double margin = kConvexMargin * size * size;
    if (!(margin > 0)) {
        return false;
    }
    int positive = 0;
    int negative = 0;
    for (int i = 0; i < 4; ++i) {
        const double turn = cross(corners[i], corners[(i + 1) % 4], corners[(i + 2) % 4]);
        positive += turn > margin ? 1 : 0;
        negative += turn < -margin ? 1 : 0;
    }
    return positive == 4 || negative == 4;
}

bool envelope_corner_crossing(const EnvelopeCorners& corners, int index, EnvelopeCorner from,
                              EnvelopeCorner* crossing) {
    const EnvelopeCorner to = corners[index];
    for (const ClampSegment& s : kClamps[index]) {
        const EnvelopeCorner& p = corners[s.start];
        const EnvelopeCorner q = segment_end(corners, s);
        double x = 0;
        double y = 0;
        if (IntersectSegments(from.x, from.y, to.x, to.y, p.x, p.y, q.x, q.y, &x, &y) == 1) {
            *crossing = {x, y};
            return true;
        }
    }
    return false;
}

bool move_envelope_corner(EnvelopeCorners& corners, int index, EnvelopeCorner wanted) {
    const EnvelopeCorner old = corners[index];
    corners[index] = wanted;
    if (!envelope_convex(corners)) {
        EnvelopeCorner crossing;
        if (!envelope_corner_crossing(corners, index, old, &crossing)) {
            corners[index] = old;
            return false;
        }
        corners[index] = crossing;
    }
    if (envelope_strictly_convex(corners)) {
        return true;
    }
    // The clamp leaves three corners collinear, which has no finite map: back off along the
    // motion to the last place that keeps a margin (the places that do form a convex set).
    const EnvelopeCorner target = corners[index];
    double accepted = 0;
    double refused = 1;
    for (int step = 0; step < kBackOffSteps; ++step) {
        const double t = (accepted + refused) / 2;
        corners[index] = {old.x + (target.x - old.x) * t, old.y + (target.y - old.y) * t};
        (envelope_strictly_convex(corners) ? accepted : refused) = t;
    }
    corners[index] = {old.x + (target.x - old.x) * accepted,
                      old.y + (target.y - old.y) * accepted};
    if (accepted == 0 || !envelope_strictly_convex(corners)) {
        corners[index] = old;
        return false;
    }
    return true;
}

}  // namespace tarnix::ui
