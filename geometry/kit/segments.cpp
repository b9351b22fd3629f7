// Segment intersection and distance, chord crossings of a cubic, simplification, convexity.
#include "geometry/kit/segments.h"

#include <algorithm>
#include <cmath>

#include "geometry/kit/cubic_bezier.h"

using tarnix::geometry::BorrowedPointList;
using tarnix::geometry::PointList;

void PushBackNewPoint(PointList* list, double x, double y) {
    list->push_back(std::make_unique<CQB_Point<double>>(CQB_Point<double>{x, y}));
}

void InsertNewPointAt(PointList* list, double x, double y, int index) {
    auto point = std::make_unique<CQB_Point<double>>(CQB_Point<double>{x, y});
    if (index <= 0) {
        list->insert(list->begin(), std::move(point));
    } else if (static_cast<size_t>(index) < list->size()) {
        list->insert(list->begin() + index, std::move(point));
    } else {
        list->push_back(std::move(point));
    }
}

void AppendPointCopies(PointList* list, const PointList& other) {
    list->reserve(list->size() + other.size());
    for (const auto& p : other) {
        list->push_back(std::make_unique<CQB_Point<double>>(*p));
    }
}

int IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                      double y4, double* x, double* y) {
    double d1x = x2 - x1, d1y = y2 - y1;
    double d2x = x4 - x3, d2y = y4 - y3;
    double den = d1x * d2y - d1y * d2x;
    double na = d2x * (y1 - y3) - d2y * (x1 - x3);
    double nb = d1x * (y1 - y3) - d1y * (x1 - x3);
    if (den != 0) {
        double ua = na / den, ub = nb / den;
        if (ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1) {
            *x = x1 + d1x * ua;
            *y = y1 + d1y * ua;
            return 1;
        }
        return 0;
    }
    return (na == 0 || nb == 0) ? 2 : -1;
}

int IntersectLineCircle(const CQB_Point<double>& centre, double radius, const CQB_Point<double>& p1,
                        const CQB_Point<double>& p2, std::vector<CQB_Point<double>>* out) {
    out->clear();
    CQB_Point<double> dir = p2 - p1;
    double len = std::sqrt(dir.SquaredLength());
    if (!(len > 0) || !std::isfinite(len)) {
        return 0;
    }
    CQB_Point<double> d = dir * (1 / len);
    double t = (centre - p1).Dot(d);
    CQB_Point<double> foot = p1 + d * t;
    double dist = std::sqrt((foot - centre).SquaredLength());
    if (dist < radius) {
        double h = std::sqrt(radius * radius - dist * dist);
        out->push_back(p1 + d * (t - h));
        out->push_back(p1 + d * (t + h));
        return 2;
    }
    if (dist == radius && radius != 0) {
        out->push_back(foot);
        return 1;
    }
    return 0;
}

double DistancePointToSegment(const CQB_Point<double>& p, const CQB_Point<double>& a,
                              const CQB_Point<double>& b, CQB_Point<double>* closest) {
    CQB_Point<double> ab = b - a;
    double len2 = ab.SquaredLength();
    CQB_Point<double> near = a;
    if (len2 != 0) {
        double t = ab.Dot(p - a) / len2;
        if (t < 0) {
            near = a;
        } else if (t > 1) {
            near = b;
        } else {
            near = a + ab * t;
        }
    }
    if (closest) {
        *closest = near;
    }
    return std::sqrt((p - near).SquaredLength());
}

void PointAlongDirection(const CQB_Point<double>& a, const CQB_Point<double>& b,
                         const CQB_Point<double>& base, double distance, CQB_Point<double>* out) {
    CQB_Point<double> d = b - a;
    double len = std::sqrt(d.SquaredLength());
    *out = len != 0 ? base + d * (distance / len) : base;
}

double AngleBetweenVectorsDegrees(double x1, double y1, double x2, double y2, double x3, double y3,
                                  double x4, double y4) {
    constexpr double kDegreesPerRadian = 57.29577951308232;
    return std::atan2(y4 - y3, x4 - x3) * kDegreesPerRadian -
           std::atan2(y2 - y1, x2 - x1) * kDegreesPerRadian;
}

int CQB_VemoCubicBezier::IntersectSegmentByChords(const CQB_Point<double>& start,
                                                  const CQB_Point<double>& end,
                                                  std::vector<CQB_Point<double>>* points,
                                                  std::vector<double>* parameters) {
    points->clear();
    parameters->clear();
    points->reserve(3);
    parameters->reserve(3);
    double chords = ComputeLength() * 0.5;
    if (!(chords >= 1)) {
        return 0;
    }
    // Bounded so that a corrupt huge curve cannot stall the walk.
    int n = static_cast<int>(std::min(chords, 1.0e7));
    double step = 1.0 / n;
    double t = step;
    CQB_Point<double> previous = p0;
    for (int i = 0; i < n; ++i) {
        CQB_Point<double> pt = PointAt(p0, p1, p2, p3, static_cast<float>(t));
        if (PointsDiffer(pt, previous)) {
            double x, y;
            if (IntersectSegments(start.x, start.y, end.x, end.y, previous.x, previous.y, pt.x,
                                  pt.y, &x, &y) == 1) {
                points->push_back({x, y});
                parameters->push_back(t);
            }
        }
        previous = pt;
        t = std::min(t + step, 1.0);
    }
    return static_cast<int>(points->size());
}

namespace {

using tarnix::geometry::BorrowedPointList;
using tarnix::geometry::PointList;

// Douglas-Peucker on the index range [first, last], appending all but the range's last point.
void simplify_range(const PointList& list, size_t first, size_t last, double tolerance,
                    BorrowedPointList* out) {
    if (last - first + 1 <= 2) {
        for (size_t i = first; i < last; ++i) {
            out->push_back(list[i].get());
        }
        return;
    }
    const CQB_Point<double>& f = *list[first];
    const CQB_Point<double>& e = *list[last];
    double dmax = 0;
    size_t index = 0;
    bool vertical = f.x == e.x;
    double m = vertical ? 0 : (e.y - f.y) / (e.x - f.x);
    double root = std::sqrt(m * m + 1);
    for (size_t i = first + 1; i < last; ++i) {
        const CQB_Point<double>& p = *list[i];
        double d =
            vertical ? std::fabs(p.x - f.x) : std::fabs(m * p.x - p.y + (f.y - f.x * m)) / root;
        if (d > dmax) {
            dmax = d;
            index = i;
        }
    }
    if (tolerance < dmax) {
        simplify_range(list, first, index, tolerance, out);
        simplify_range(list, index, last, tolerance, out);
    } else {
        out->push_back(&f);
    }
}

}  // namespace

BorrowedPointList SimplifyPolyline(const PointList& list, double tolerance) {
    BorrowedPointList out;
    if (list.size() <= 2) {
        for (const auto& p : list) {
            out.push_back(p.get());
        }
        return out;
    }
    simplify_range(list, 0, list.size() - 1, tolerance, &out);
    out.push_back(list.back().get());
    return out;
}

namespace {

// Polygon classification after Graphics Gems IV.
struct ConvexityScan {
    CQB_Point<double> current;
    CQB_Point<double> previous_edge;
    int direction = 0;
    int changes = 0;
    int sign = 0;

    static int direction_code(const CQB_Point<double>& d) {
        if (d.x > 0)
            return -1;
        if (d.x < 0)
            return 1;
        if (d.y > 0)
            return -1;
        if (d.y < 0)
            return 1;
        return 0;
    }

    // False when the turn contradicts the recorded sign (not convex).
    bool check(const CQB_Point<double>& e) {
        int code = direction_code(e);
        if (code == -direction) {
            ++changes;
        }
        direction = code;
        double cross = previous_edge.x * e.y - previous_edge.y * e.x;
        if ((cross > 0 && sign == -1) || (cross < 0 && sign == 1)) {
            return false;
        }
        if (cross > 0) {
            sign = 1;
        } else if (cross < 0) {
            sign = -1;
        }
        return true;
    }
};

}  // namespace

int CheckPolygonConvexity(const PointList& list) {
    size_t n = list.size();
    if (n == 0) {
        return 0;
    }
    if (n < 3) {
        return 3;
    }
    const CQB_Point<double> first = *list[0];
    size_t index = 1;
    while (index < n && !PointsDiffer(*list[index], first)) {
        ++index;
    }
    if (index == n) {
        return 3;
    }
    ConvexityScan scan;
    scan.current = *list[index];
    const CQB_Point<double> second = scan.current;
    scan.previous_edge = scan.current - first;
    scan.direction = ConvexityScan::direction_code(scan.previous_edge);
    for (++index; index < n; ++index) {
        CQB_Point<double> e = *list[index] - scan.current;
        if (e.x == 0 && e.y == 0) {
            continue;
        }
        if (!scan.check(e)) {
            return 1;
        }
        scan.current = *list[index];
        scan.previous_edge = e;
    }
    CQB_Point<double> closing = first - scan.current;
    if (closing.x != 0 || closing.y != 0) {
        if (!scan.check(closing)) {
            return 1;
        }
        scan.current = first;
        scan.previous_edge = closing;
    }
    if (!scan.check(second - scan.current)) {
        return 1;
    }
    if (scan.changes > 2) {
        return scan.sign != 0 ? 1 : 2;
    }
    return scan.sign == 1 ? 4 : (scan.sign == -1 ? 5 : 3);
}

namespace tarnix::geometry {

bool degenerate_segments_touch(double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4) {
    CQB_Point<double> a{x1, y1}, b{x2, y2}, c{x3, y3}, d{x4, y4};
    CQB_Point<double> ab = b - a, cd = d - c;
    bool a_point = ab.x == 0 && ab.y == 0;
    bool c_point = cd.x == 0 && cd.y == 0;
    auto on_segment = [](const CQB_Point<double>& p, const CQB_Point<double>& s,
                         const CQB_Point<double>& e) {
        CQB_Point<double> se = e - s;
        CQB_Point<double> sp = p - s;
        if (se.x * sp.y - se.y * sp.x != 0) {
            return false;
        }
        return p.x >= std::min(s.x, e.x) && p.x <= std::max(s.x, e.x) &&
               p.y >= std::min(s.y, e.y) && p.y <= std::max(s.y, e.y);
    };
    if (a_point && c_point) {
        return !PointsDiffer(a, c);
    }
    if (a_point) {
        return on_segment(a, c, d);
    }
    if (c_point) {
        return on_segment(c, a, b);
    }
    // Parallel on one line: the projections onto the first segment's direction overlap.
    double len2 = ab.SquaredLength();
    double tc = ab.Dot(c - a) / len2;
    double td = ab.Dot(d - a) / len2;
    return std::max(tc, td) >= 0 && std::min(tc, td) <= 1;
}

}  // namespace tarnix::geometry
