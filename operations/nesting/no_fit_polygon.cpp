// No-fit and inner-fit polygons of nesting parts.
#include "operations/nesting/no_fit_polygon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"

namespace {

using Polygon = CQB_VemoObjectUtilsNest_ObjectClipper;

int truncate_degrees(double angle) {
    if (!std::isfinite(angle) || std::fabs(angle) > 2e9) {
        return 0;
    }
    return static_cast<int>(angle);
}

// The union of closed paths with the non-zero rule; false when Clipper refuses. Clipper also
// refuses an input without area, so an empty side gives the other unchanged.
bool unite(const ClipperLib::Paths& first, const ClipperLib::Paths& second,
           ClipperLib::Paths* united) {
    if (first.empty() || second.empty()) {
        *united = first.empty() ? second : first;
        return true;
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(first, ClipperLib::ptSubject, true);
    clipper.AddPaths(second, ClipperLib::ptSubject, true);
    return clipper.Execute(ClipperLib::ctUnion, *united, ClipperLib::pftNonZero,
                           ClipperLib::pftNonZero);
}

// The Minkowski sum of the closed paths a and b: the quads every edge of a sweeps along every
// edge of b, united. Uniting all n x m quads at once (as ClipperLib::MinkowskiSum does) costs
// about the square of their crossings, minutes for two 100-vertex dented parts; here the quads
// along one edge of b are united first and the strips then merged in pairs, the same region in
// well under a second.
bool minkowski_sum(const ClipperLib::Path& a, const ClipperLib::Path& b,
                   ClipperLib::Paths* united) {
    united->clear();
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    if (n == 0 || m == 0) {
        return true;
    }
    std::vector<ClipperLib::Paths> level;
    level.reserve(m);
    ClipperLib::Paths quads;
    quads.reserve(n);
    for (std::size_t i = 0; i < m; ++i) {
        quads.clear();
        const ClipperLib::IntPoint s = b[i];
        const ClipperLib::IntPoint e = b[(i + 1) % m];
        for (std::size_t j = 0; j < n; ++j) {
            const ClipperLib::IntPoint p = a[j];
            const ClipperLib::IntPoint q = a[(j + 1) % n];
            ClipperLib::Path quad{{s.X + p.X, s.Y + p.Y},
                                  {e.X + p.X, e.Y + p.Y},
                                  {e.X + q.X, e.Y + q.Y},
                                  {s.X + q.X, s.Y + q.Y}};
            // Parallel edges sweep no area and add nothing to the union.
            if (ClipperLib::Area(quad) == 0) {
                continue;
            }
            if (!ClipperLib::Orientation(quad)) {
                ClipperLib::ReversePath(quad);
            }
            quads.push_back(std::move(quad));
        }
        ClipperLib::Paths strip;
        if (!quads.empty()) {
            ClipperLib::Clipper clipper;
            clipper.AddPaths(quads, ClipperLib::ptSubject, true);
            if (!clipper.Execute(ClipperLib::ctUnion, strip, ClipperLib::pftNonZero,
                                 ClipperLib::pftNonZero)) {
                return false;
            }
        }
        level.push_back(std::move(strip));
    }
    while (level.size() > 1) {
        std::vector<ClipperLib::Paths> next;
        next.reserve(level.size() / 2 + 1);
        for (std::size_t k = 0; k + 1 < level.size(); k += 2) {
            ClipperLib::Paths merged;
            if (!unite(level[k], level[k + 1], &merged)) {
                return false;
            }
            next.push_back(std::move(merged));
        }
        if (level.size() % 2 == 1) {
            next.push_back(std::move(level.back()));
        }
        level = std::move(next);
    }
    *united = std::move(level.front());
    return true;
}

}  // namespace

std::string CQB_VemoNestPairKey::Text() const {
    char text[128];
    std::snprintf(text, sizeof text, "A:%d,B:%d,inside:%d,Arotation:%d,Brotation:%d",
                  static_cast<int>(a), static_cast<int>(b), static_cast<int>(inside),
                  truncate_degrees(aRotation), truncate_degrees(bRotation));
    if (CQB_LogFile* log = GetDebugLog()) {
        LogMessage(log, "%s", text);
    }
    return text;
}

bool HasFinitePoints(const Polygon& polygon) {
    if (polygon.points == nullptr || polygon.points->empty()) {
        return false;
    }
    for (const auto& p : *polygon.points) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) {
            return false;
        }
    }
    return true;
}

CQB_VemoNestPolygonList RectangleInnerFitPolygon(const Polygon& a, const Polygon& b) {
    CQB_VemoNestPolygonList out;
    if (!HasFinitePoints(a) || !HasFinitePoints(b)) {
        return out;
    }
    // Point bounds, not GetBounds: a polygon of fewer than three points still has a box here.
    auto box = [](const Polygon& p, double* x1, double* y1, double* x2, double* y2) {
        *x1 = *x2 = p.points->front()->x;
        *y1 = *y2 = p.points->front()->y;
        for (const auto& v : *p.points) {
            *x1 = std::min(*x1, v->x);
            *x2 = std::max(*x2, v->x);
            *y1 = std::min(*y1, v->y);
            *y2 = std::max(*y2, v->y);
        }
    };
    double ax1, ay1, ax2, ay2, bx1, by1, bx2, by2;
    box(a, &ax1, &ay1, &ax2, &ay2);
    box(b, &bx1, &by1, &bx2, &by2);
    if (bx2 - bx1 > ax2 - ax1 || by2 - by1 > ay2 - ay1) {
        return out;
    }
    const double px = b.points->front()->x;
    const double py = b.points->front()->y;
    auto fit = a.NewInstance();
    fit->AddPointList();
    const double xs[4] = {ax1 - bx1 + px, ax2 - bx2 + px, ax2 - bx2 + px, ax1 - bx1 + px};
    const double ys[4] = {ay1 - by1 + py, ay1 - by1 + py, ay2 - by2 + py, ay2 - by2 + py};
    for (int i = 0; i < 4; ++i) {
        auto point = std::make_shared<CQB_VemoNestPoint>();
        point->x = xs[i];
        point->y = ys[i];
        fit->points->push_back(std::move(point));
    }
    out.push_back(std::move(fit));
    return out;
}

CQB_VemoNestPolygonList MinkowskiNoFitPolygon(const Polygon& a, const Polygon& b) {
    CQB_VemoNestPolygonList out;
    if (!HasFinitePoints(a) || !HasFinitePoints(b)) {
        return out;
    }
    ClipperLib::Path a_path;
    ClipperLib::Path b_path;
    a.ToIntPath(&a_path);
    b.ToIntPath(&b_path);
    for (ClipperLib::IntPoint& p : b_path) {
        p.X = -p.X;
        p.Y = -p.Y;
    }
    ClipperLib::Paths united;
    try {
        if (!minkowski_sum(a_path, b_path, &united)) {
            return out;
        }
    } catch (const std::exception&) {
        // Sums beyond Clipper's coordinate range.
        return out;
    }
    std::unique_ptr<Polygon> best;
    double best_area = 0;
    for (const ClipperLib::Path& path : united) {
        auto candidate = a.NewInstance();
        candidate->SetFromIntPath(path);
        const double area = candidate->GetArea();
        if (!best || area < best_area) {
            best = std::move(candidate);
            best_area = area;
        }
    }
    if (!best) {
        return out;
    }
    const double px = b.points->front()->x;
    const double py = b.points->front()->y;
    for (const auto& p : *best->points) {
        p->x += px;
        p->y += py;
    }
    out.push_back(std::move(best));
    return out;
}
