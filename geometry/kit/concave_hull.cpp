// Concave hull: a monotone-chain convex hull, then passes that push each long edge in to the
// inner point that makes the sharpest pair of corners without crossing the ring, found through
// a grid of the inner points.
#include "geometry/kit/concave_hull.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

using tarnix::geometry::Box;
using tarnix::geometry::PointList;

namespace {

using Point = CQB_Point<double>;

bool same(const Point& a, const Point& b) {
    return a.x == b.x && a.y == b.y;
}

int32_t to_int32(double v) {
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::trunc(v), lo, hi));
}

double cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// One half of the monotone chain; the chain's last point belongs to the other half.
std::vector<Point> half_hull(const std::vector<Point>& points) {
    std::vector<Point> chain;
    for (const Point& p : points) {
        while (chain.size() >= 2 && cross(chain[chain.size() - 2], chain.back(), p) <= 0) {
            chain.pop_back();
        }
        chain.push_back(p);
    }
    if (!chain.empty()) {
        chain.pop_back();
    }
    return chain;
}

struct IntPoint {
    int64_t x, y;
};

IntPoint truncated(const Point& p) {
    return {to_int32(p.x), to_int32(p.y)};
}

bool side(IntPoint p, IntPoint q, IntPoint r) {
    __int128 v = static_cast<__int128>(r.y - p.y) * (q.x - p.x) -
                 static_cast<__int128>(q.y - p.y) * (r.x - p.x);
    return !(v < 0);
}

// The crossing test runs on coordinates truncated to whole units.
bool segments_cross(const Point& s0, const Point& s1, const Point& r0, const Point& r1) {
    IntPoint a = truncated(s0), b = truncated(s1), c = truncated(r0), d = truncated(r1);
    return side(a, c, d) != side(b, c, d) && side(a, b, c) != side(a, b, d);
}

// Edges that start or end at s0 are left out: the segment leaves the ring there.
bool crosses_ring(const Point& s0, const Point& s1, const std::vector<Point>& ring) {
    for (size_t j = 0; j + 1 < ring.size(); ++j) {
        if (same(ring[j], s0) || same(ring[j + 1], s0)) {
            continue;
        }
        if (segments_cross(s0, s1, ring[j], ring[j + 1])) {
            return true;
        }
    }
    return false;
}

double corner_cosine(const Point& corner, const Point& p, const Point& q) {
    Point u = p - corner, v = q - corner;
    return u.Dot(v) / std::sqrt(u.SquaredLength() * v.SquaredLength());
}

// The last candidate that sharpens both corners of the edge (a, b) without crossing the ring.
bool choose_mid_point(const Point& a, const Point& b, const PointList& candidates,
                      const std::vector<Point>& ring, double angleLimit, Point* mid) {
    double best_a = angleLimit, best_b = angleLimit;
    bool found = false;
    for (const auto& c : candidates) {
        double cos_a = corner_cosine(a, b, *c);
        double cos_b = corner_cosine(b, a, *c);
        if (cos_a > best_a && cos_b > best_b && !crosses_ring(a, *c, ring) &&
            !crosses_ring(b, *c, ring)) {
            best_a = cos_a;
            best_b = cos_b;
            *mid = *c;
            found = true;
        }
    }
    return found;
}

}  // namespace

int32_t ConcaveHullGrid::cell_of(double v) const {
    return to_int32(v / cellSize_);
}

void ConcaveHullGrid::Build(int32_t cellSize, const PointList& points) {
    cellSize_ = std::max<int32_t>(cellSize, 1);
    cells_.clear();
    for (const auto& p : points) {
        cells_[cell_of(p->x)][cell_of(p->y)].push_back(std::make_unique<Point>(*p));
    }
}

const PointList* ConcaveHullGrid::CellPoints(int32_t column, int32_t row) const {
    auto col = cells_.find(column);
    if (col == cells_.end()) {
        return nullptr;
    }
    auto cell = col->second.find(row);
    return cell == col->second.end() || cell->second.empty() ? nullptr : &cell->second;
}

PointList ConcaveHullGrid::RangePoints(const Box& box) const {
    PointList out;
    int32_t c1 = cell_of(box.x1), c2 = cell_of(box.x2);
    int32_t r1 = cell_of(box.y1), r2 = cell_of(box.y2);
    for (auto col = cells_.lower_bound(c1); col != cells_.end() && col->first <= c2; ++col) {
        for (auto cell = col->second.lower_bound(r1);
             cell != col->second.end() && cell->first <= r2; ++cell) {
            for (const auto& p : cell->second) {
                out.push_back(std::make_unique<Point>(*p));
            }
        }
    }
    return out;
}

void ConcaveHullGrid::RemovePoint(const Point& p) {
    auto col = cells_.find(cell_of(p.x));
    if (col == cells_.end()) {
        return;
    }
    auto cell = col->second.find(cell_of(p.y));
    if (cell == col->second.end()) {
        return;
    }
    PointList& list = cell->second;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& q) { return same(*q, p); });
    if (it != list.end()) {
        list.erase(it);
    }
}

bool ComputeConcaveHull(const ConcaveHullParams& params, PointList* input, int concavity,
                        PointList* output) {
    // 1. Sorted ascending by x, then y, without repeats; points that cannot be ordered go.
    std::erase_if(*input,
                  [](const auto& p) { return !p || !std::isfinite(p->x) || !std::isfinite(p->y); });
    std::sort(input->begin(), input->end(), [](const auto& a, const auto& b) {
        return a->x < b->x || (a->x == b->x && a->y < b->y);
    });
    input->erase(std::unique(input->begin(), input->end(),
                             [](const auto& a, const auto& b) { return same(*a, *b); }),
                 input->end());
    output->clear();
    const size_t n = input->size();
    if (n == 0) {
        return false;
    }

    // 2. The cloud's box and how far a search may reach.
    Box cloud;
    cloud.set_point((*input)[0]->x, (*input)[0]->y);
    for (const auto& p : *input) {
        cloud.widen(p->x, p->y);
    }
    const double width = cloud.x2 - cloud.x1, height = cloud.y2 - cloud.y1;
    const double limit_x = width * params.searchFraction;
    const double limit_y = height * params.searchFraction;

    // 3. Convex hull: the backward chain, the forward chain, and the greatest point to close.
    std::vector<Point> sorted;
    sorted.reserve(n);
    for (const auto& p : *input) {
        sorted.push_back(*p);
    }
    std::vector<Point> forward = half_hull(sorted);
    std::reverse(sorted.begin(), sorted.end());
    std::vector<Point> ring = half_hull(sorted);
    std::reverse(input->begin(), input->end());
    ring.insert(ring.end(), forward.begin(), forward.end());
    ring.push_back(*(*input)[0]);

    // 4, 5. The inner points go into cells whose side is the box area per point, at least 1
    // (a zero side would never let a search box grow).
    PointList inner;
    for (const auto& p : *input) {
        if (std::none_of(ring.begin(), ring.end(), [&](const Point& r) { return same(r, *p); })) {
            inner.push_back(std::make_unique<Point>(*p));
        }
    }
    double side_length = 1 / (static_cast<double>(n) / (width * height)) + 0.5;
    int32_t cell_size = side_length >= 1 ? to_int32(side_length) : 1;
    ConcaveHullGrid grid;
    grid.Build(cell_size, inner);

    // 6, 7. Passes over the ring until none refines an edge.
    const double limit_sq = static_cast<double>(concavity) * concavity;
    std::set<std::array<double, 4>> settled;
    bool changed = std::isfinite(limit_x) && std::isfinite(limit_y);
    while (changed) {
        changed = false;
        for (size_t i = 0; i + 1 < ring.size(); ++i) {
            const Point a = ring[i], b = ring[i + 1];
            const std::array<double, 4> key{a.x, a.y, b.x, b.y};
            if ((b - a).SquaredLength() < limit_sq || settled.count(key)) {
                continue;
            }
            Box box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
            Point mid;
            bool found = false;
            double w = 0, h = 0;
            for (int k = 0;; ++k) {
                double grow = static_cast<double>(grid.CellSize()) * k;
                box = {box.x1 - grow, box.y1 - grow, box.x2 + grow, box.y2 + grow};
                w = box.x2 - box.x1;
                h = box.y2 - box.y1;
                PointList candidates = grid.RangePoints(box);
                found = choose_mid_point(a, b, candidates, ring, params.angleLimit, &mid);
                if (found || !(limit_x > w || limit_y > h)) {
                    break;
                }
            }
            if (w >= limit_x && h >= limit_y) {
                settled.insert(key);
            }
            if (found) {
                ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(i) + 1, mid);
                grid.RemovePoint(mid);
                changed = true;
            }
        }
    }

    // 10. The ring, closed, as new points.
    output->reserve(ring.size());
    for (const Point& p : ring) {
        output->push_back(std::make_unique<Point>(p));
    }
    return true;
}
