// No-fit and inner-fit polygons of nesting parts.
#include "operations/nesting/no_fit_polygon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace {

using Polygon = CQB_VemoObjectUtilsNest_ObjectClipper;

int truncate_degrees(double angle) {
    if (!std::isfinite(angle) || std::fabs(angle) > 2e9) {
        return 0;
    }
    return static_cast<int>(angle);
}

}  // namespace

std::string CQB_VemoNestPairKey::Text() const {
    char text[128];
    std::snprintf(text, sizeof text, "A:%d,B:%d,inside:%d,Arotation:%d,Brotation:%d",
                  static_cast<int>(a), static_cast<int>(b), static_cast<int>(inside),
                  truncate_degrees(aRotation), truncate_degrees(bRotation));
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
        ClipperLib::Paths sum;
        ClipperLib::MinkowskiSum(a_path, b_path, sum, true);
        ClipperLib::Clipper clipper;
        clipper.AddPaths(sum, ClipperLib::ptSubject, true);
        if (!clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero,
                             ClipperLib::pftNonZero)) {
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
