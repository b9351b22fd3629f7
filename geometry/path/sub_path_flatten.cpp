// Sub-path flattening into points or lines, the point and outline tests, nesting and crossing.
#include <algorithm>
#include <cmath>

#include "geometry/kit/cubic_bezier.h"
#include "geometry/kit/segments.h"
#include "geometry/path/path_hit.h"
#include "geometry/path/prepared_outline.h"
#include "geometry/path/segment_walk.h"
#include "geometry/path/sub_path.h"

using tarnix::geometry::first_point_index;
using tarnix::geometry::make_node;
using tarnix::geometry::walk_segments;

namespace {

using tarnix::geometry::NodeVector;
using tarnix::geometry::PreparedOutline;
using tarnix::geometry::ray_crosses_edge;

constexpr double kSameSpot = 0.5;           // flattened points closer than this in both axes merge
constexpr double kBaseSameSpot = 0.1;       // the same for the fine base-position flattening
constexpr double kContainsFlatness = 0.01;  // chord deviation of the outline ContainsPoint tests
constexpr int kMaxContainsChords = 4096;
constexpr double kMaxCurveSteps = 4194304.0;  // bounds the points one segment can produce
constexpr double kNoHit = 999999;
constexpr double kNoNearest = 999999999;

struct Pt {
    double x, y;
};

bool differs_by_more(Pt a, Pt b, double d) {
    return std::fabs(a.x - b.x) > d || std::fabs(a.y - b.y) > d;
}

bool differs(Pt a, Pt b) {
    return a.x != b.x || a.y != b.y;
}

// Position readers, as function objects so that the walks inline them.
struct CurrentPos {
    Pt operator()(const CQB_VemoPathNode* n) const { return {n->x, n->y}; }
};
struct BasePos {
    Pt operator()(const CQB_VemoPathNode* n) const { return {n->x0, n->y0}; }
};
constexpr CurrentPos current;
constexpr BasePos base;

CQB_VemoCubicBezier make_cubic(Pt a, Pt b, Pt c, Pt d) {
    return {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {d.x, d.y}};
}

// Steps of a curve of the given length; zero for a step that is not positive or a broken length.
int curve_steps(double length, double step) {
    if (!(step > 0)) {
        return 0;
    }
    double n = std::floor(length / step);
    if (!(n >= 0)) {
        return 0;
    }
    return static_cast<int>(std::min(n, kMaxCurveSteps));
}

// Interior points of a cubic at t_k = min(t_(k-1) + 1/n, 1) held in single precision, k < n;
// the caller emits the exact end point itself so that no segment loses its end.
template <class Emit>
void curve_interior(const CQB_VemoCubicBezier& c, int n, Emit&& emit) {
    double t = 0;
    double inc = 1.0 / n;
    for (int k = 1; k < n; ++k) {
        t = static_cast<float>(std::min(t + inc, 1.0));
        if (t >= 1.0) {
            return;
        }
        CQB_Point<double> p =
            CQB_VemoCubicBezier::PointAt(c.p0, c.p1, c.p2, c.p3, static_cast<float>(t));
        emit(Pt{p.x, p.y});
    }
}

// Points R + k * step strictly before E, for a segment longer than the step.
template <class Emit>
void split_points(Pt r, Pt e, double length, double step, Emit&& emit) {
    double steps = std::min(std::ceil(length / step), kMaxCurveSteps);
    for (int k = 1; k < steps && k * step < length; ++k) {
        double f = k * step / length;
        emit(Pt{r.x + (e.x - r.x) * f, r.y + (e.y - r.y) * f});
    }
}

// The point walk shared by FlattenToPoints and FlattenBaseToPoints.
template <class Pos>
double flatten_points(const NodeVector& nodes, Pos pos, NodeVector* out, double step, double scale,
                      bool split, bool retracted_shortcut) {
    size_t start = first_point_index(nodes);
    if (start >= nodes.size()) {
        return 0;
    }
    Pt r = pos(nodes[start].get());
    auto emit = [&](Pt p) { out->push_back(make_node(p.x * scale, p.y * scale)); };
    emit(r);
    double total = 0;
    walk_segments(
        nodes, start,
        [&](CQB_VemoPathNode*, CQB_VemoPathNode* end) {
            Pt e = pos(end);
            if (!differs_by_more(e, r, kSameSpot)) {
                return;
            }
            double d = std::hypot(e.x - r.x, e.y - r.y);
            total += d;
            if (split && step > 0 && d > step) {
                Pt last = r;
                split_points(r, e, d, step, [&](Pt p) {
                    emit(p);
                    last = p;
                });
                if (differs(last, e)) {
                    emit(e);
                }
            } else {
                emit(e);
            }
            r = e;
        },
        [&](CQB_VemoPathNode*, CQB_VemoPathNode* n1, CQB_VemoPathNode* n2, CQB_VemoPathNode* end) {
            Pt c1 = pos(n1), c2 = pos(n2), e = pos(end);
            if (retracted_shortcut && !differs(c1, r) && !differs(c2, e)) {
                if (differs_by_more(e, r, kSameSpot)) {
                    total += std::hypot(e.x - r.x, e.y - r.y);
                    emit(e);
                    r = e;
                }
                return;
            }
            CQB_VemoCubicBezier curve = make_cubic(r, c1, c2, e);
            double length = curve.ComputeLength();
            total += length;
            curve_interior(curve, curve_steps(length, step), [&](Pt p) {
                if (differs_by_more(p, r, kSameSpot)) {
                    emit(p);
                    r = p;
                }
            });
            if (differs_by_more(e, r, kSameSpot)) {
                emit(e);
                r = e;
            }
        });
    return total;
}

// The line walk shared by FlattenToLines and FlattenBaseToLines.
template <class Pos>
std::unique_ptr<CQB_VemoSubPath> flatten_lines(const CQB_VemoSubPath& source, Pos pos, double step,
                                               double scale, bool split, double curve_merge) {
    const NodeVector& nodes = source.nodes;
    if (nodes.empty()) {
        return nullptr;
    }
    auto result = std::make_unique<CQB_VemoSubPath>();
    Pt start = pos(nodes[0].get());
    result->StartWithNode(make_node(start.x * scale, start.y * scale));
    Pt last = start;  // last point added, unscaled
    auto add = [&](Pt p) {
        result->AppendNodeWithBounds(make_node(p.x * scale, p.y * scale));
        last = p;
    };
    walk_segments(
        nodes, 0,
        [&](CQB_VemoPathNode* from, CQB_VemoPathNode* end) {
            Pt p = pos(from), e = pos(end);
            double d = std::hypot(e.x - p.x, e.y - p.y);
            if (split && step > 0 && d > step) {
                split_points(p, e, d, step, add);
                if (differs(last, e)) {
                    add(e);
                }
            } else {
                add(e);
            }
        },
        [&](CQB_VemoPathNode* from, CQB_VemoPathNode* n1, CQB_VemoPathNode* n2,
            CQB_VemoPathNode* end) {
            CQB_VemoCubicBezier curve = make_cubic(pos(from), pos(n1), pos(n2), pos(end));
            double length = curve.ComputeLength();
            curve_interior(curve, curve_steps(length, step), [&](Pt p) {
                bool keep =
                    curve_merge > 0 ? differs_by_more(p, last, curve_merge) : differs(p, last);
                if (keep) {
                    add(p);
                }
            });
            Pt e = pos(end);
            if (differs(e, last)) {
                add(e);
            }
        });
    result->closed = source.closed;
    result->nestingState = source.nestingState;
    return result;
}

// Parity of the crossings of the ray from (x, y) towards +x with a cubic's flattened chords.
bool cubic_parity(double x, double y, Pt p0, Pt p1, Pt p2, Pt p3) {
    double min_y = std::min({p0.y, p1.y, p2.y, p3.y});
    double max_y = std::max({p0.y, p1.y, p2.y, p3.y});
    if (y < min_y || y >= max_y) {
        return false;  // every chord lies wholly on one side of the ray's line
    }
    double max_x = std::max({p0.x, p1.x, p2.x, p3.x});
    if (max_x <= x) {
        return false;  // every chord meets the line at or left of the point
    }
    double min_x = std::min({p0.x, p1.x, p2.x, p3.x});
    if (min_x > x) {
        return (p0.y <= y) != (p3.y <= y);  // every crossing counts: parity of the end sides
    }
    // Uniform steps flat to within kContainsFlatness (Wang's bound for cubics).
    double ax = p0.x - 2 * p1.x + p2.x, ay = p0.y - 2 * p1.y + p2.y;
    double bx = p1.x - 2 * p2.x + p3.x, by = p1.y - 2 * p2.y + p3.y;
    double m = std::sqrt(std::max(ax * ax + ay * ay, bx * bx + by * by));
    double chords = std::ceil(std::sqrt(0.75 * m / kContainsFlatness));
    int n = chords >= 1 ? static_cast<int>(std::min<double>(chords, kMaxContainsChords)) : 1;
    // Power form: p(t) = p0 + t (c + t (b + t a)).
    double cx = 3 * (p1.x - p0.x), cy = 3 * (p1.y - p0.y);
    double bxx = 3 * (p2.x - 2 * p1.x + p0.x), byy = 3 * (p2.y - 2 * p1.y + p0.y);
    double axx = p3.x - 3 * p2.x + 3 * p1.x - p0.x, ayy = p3.y - 3 * p2.y + 3 * p1.y - p0.y;
    bool parity = false;
    Pt prev = p0;
    for (int k = 1; k <= n; ++k) {
        Pt cur = p3;
        if (k < n) {
            double t = static_cast<double>(k) / n;
            cur = {p0.x + t * (cx + t * (bxx + t * axx)), p0.y + t * (cy + t * (byy + t * ayy))};
        }
        if (ray_crosses_edge(x, y, cur.x, cur.y, prev.x, prev.y)) {
            parity = !parity;
        }
        prev = cur;
    }
    return parity;
}

// Distance from q to the segment as the outline hit test measures it (from the end point back).
double hit_distance_to_segment(Pt s, Pt e, Pt q) {
    double dx = s.x - e.x, dy = s.y - e.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 != 0 ? (dx * (q.x - e.x) + dy * (q.y - e.y)) / len2 : -1;
    Pt near = e;
    if (len2 != 0 && t > 1) {
        near = s;
    } else if (len2 != 0 && t >= 0) {
        near = {e.x + t * dx, e.y + t * dy};
    }
    return std::hypot(q.x - near.x, q.y - near.y);
}

}  // namespace

double CQB_VemoSubPath::FlattenToPoints(NodeVector* out, double step, double scale,
                                        bool split) const {
    return flatten_points(nodes, current, out, step, scale, split, true);
}

void CQB_VemoSubPath::FlattenBaseToPoints(NodeVector* out, double step, double scale) const {
    flatten_points(nodes, base, out, step, scale, false, false);
}

std::unique_ptr<CQB_VemoSubPath> CQB_VemoSubPath::FlattenToLines(double step, double scale,
                                                                 bool split) const {
    return flatten_lines(*this, current, step, scale, split, 0);
}

std::unique_ptr<CQB_VemoSubPath> CQB_VemoSubPath::FlattenBaseToLines(double step,
                                                                     double scale) const {
    return flatten_lines(*this, base, step, scale, true, kBaseSameSpot);
}

void CQB_VemoSubPath::ResampleFreehand(double step, double scale, bool split) {
    NodeVector points;
    double total = FlattenToPoints(&points, step, scale, split);
    DeleteNodes();
    nodes.reserve(points.size());
    for (auto& point : points) {
        AppendNode(std::move(point));
    }
    UpdateBounds();
    length = total;
}

bool CQB_VemoSubPath::ContainsPoint(double x, double y) const {
    if (x < nodeBox.x1 || x > nodeBox.x2 || y < nodeBox.y1 || y > nodeBox.y2) {
        return false;
    }
    size_t start = first_point_index(nodes);
    if (start >= nodes.size()) {
        return false;
    }
    bool inside = false;
    CQB_VemoPathNode* last = nodes[start].get();
    walk_segments(
        nodes, start,
        [&](CQB_VemoPathNode* from, CQB_VemoPathNode* end) {
            if (ray_crosses_edge(x, y, end->x, end->y, from->x, from->y)) {
                inside = !inside;
            }
            last = end;
        },
        [&](CQB_VemoPathNode* from, CQB_VemoPathNode* c1, CQB_VemoPathNode* c2,
            CQB_VemoPathNode* end) {
            if (cubic_parity(x, y, current(from), current(c1), current(c2), current(end))) {
                inside = !inside;
            }
            last = end;
        });
    const CQB_VemoPathNode* first = nodes[start].get();
    if (ray_crosses_edge(x, y, first->x, first->y, last->x, last->y)) {
        inside = !inside;
    }
    return inside;
}

bool CQB_VemoSubPath::FindNearestPoint(double x, double y, CQB_VemoPathHit* hit, double tolerance,
                                       double* distance) const {
    size_t start = first_point_index(nodes);
    if (start + 1 >= nodes.size()) {
        return false;
    }
    const CQB_Point<double> query{x, y};
    double best = kNoNearest;
    bool any = false;
    bool found_close = false;
    auto consider = [&](double d, const CQB_Point<double>& point, int kind, CQB_VemoPathNode* from,
                        CQB_VemoPathNode* c1, CQB_VemoPathNode* c2, CQB_VemoPathNode* end) {
        any = true;
        if (found_close || !(d < best)) {
            return;
        }
        if (hit) {
            hit->hitKind = kind;
            hit->startNode = from;
            hit->endNode = end;
            hit->control1 = c1;
            hit->control2 = c2;
            hit->point = point;
        }
        if (distance) {
            *distance = d;
        }
        if (d < tolerance) {
            found_close = true;
        }
        best = d;
    };
    walk_segments(
        nodes, start,
        [&](CQB_VemoPathNode* from, CQB_VemoPathNode* end) {
            if (found_close) {
                return;
            }
            CQB_Point<double> closest;
            double d =
                DistancePointToSegment(query, {from->x, from->y}, {end->x, end->y}, &closest);
            consider(d, closest, CQB_VemoPathHit::kStraight, from, nullptr, nullptr, end);
        },
        [&](CQB_VemoPathNode* from, CQB_VemoPathNode* c1, CQB_VemoPathNode* c2,
            CQB_VemoPathNode* end) {
            if (found_close) {
                return;
            }
            CQB_VemoCubicBezier curve =
                make_cubic(current(from), current(c1), current(c2), current(end));
            CQB_Point<double> closest;
            NearestPointOnCubic(curve, query, &closest);
            double d = std::hypot(closest.x - x, closest.y - y);
            consider(d, closest, CQB_VemoPathHit::kCubic, from, c1, c2, end);
        });
    if (found_close) {
        return true;
    }
    if (!any) {
        return false;
    }
    if (distance) {
        *distance = best;
    }
    return true;
}

bool CQB_VemoSubPath::HitTestOutline(double x, double y, double zoom, CQB_VemoPathHit* hit,
                                     double tolerance, int options) const {
    if ((options & kHitSkipInner) && nestingState == kNestingInner) {
        return false;
    }
    const CQB_VemoPathNode* last_node = LastNode();
    bool ignore_last = (options & kHitIgnoreLastSegment) != 0;
    double best = kNoHit;
    bool hit_now = false;
    auto consider = [&](double d, CQB_VemoPathNode* from, CQB_VemoPathNode* end) {
        if (hit_now || !(d < best) || (ignore_last && end == last_node)) {
            return;
        }
        if (hit) {
            hit->startNode = from;
            hit->endNode = end;
        }
        if (d < tolerance) {
            hit_now = true;
        }
        best = d;
    };
    walk_segments(
        nodes, first_point_index(nodes),
        [&](CQB_VemoPathNode* from, CQB_VemoPathNode* end) {
            if (!hit_now) {
                consider(hit_distance_to_segment(current(from), current(end), {x, y}), from, end);
            }
        },
        [&](CQB_VemoPathNode* from, CQB_VemoPathNode* c1, CQB_VemoPathNode* c2,
            CQB_VemoPathNode* end) {
            if (hit_now) {
                return;
            }
            CQB_Point<double> closest;
            NearestPointOnCubic(make_cubic(current(from), current(c1), current(c2), current(end)),
                                {x, y}, &closest);
            consider(std::hypot(closest.x - x, closest.y - y), from, end);
        });
    if (hit_now) {
        return true;
    }
    if (zoom < 1) {
        tolerance *= 2 - zoom;
    }
    return tolerance > best;
}

bool CQB_VemoSubPath::ContainsSubPath(CQB_VemoSubPath* other) const {
    if (!closed || !PreparedOutline::MayContain(exactBox, other->exactBox) ||
        !PreparedOutline(*this).Contains(*other)) {
        return false;
    }
    other->nestingState = kNestingInner;
    return true;
}

bool CQB_VemoSubPath::IntersectsSubPath(const CQB_VemoSubPath& other) const {
    return exactBox.meets(other.exactBox) && PreparedOutline(*this).Intersects(other);
}
