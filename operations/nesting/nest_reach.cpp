// Open cells of the material's box for the part about to be placed.
#include "operations/nesting/nest_reach.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using Polygon = CQB_VemoObjectUtilsNest_ObjectClipper;

// How far (internal units) placed polygons, their regions and the no-fit polygons' grid may lie
// apart: a disk counts as meeting a placed part only past it.
constexpr double kSlack = 0.5;
// Samples per side of a polygon's box when its inner disk is looked for.
constexpr int kDiskSamples = 9;
// Cells times edges one part may cost to cover; a larger part covers nothing (all stays open).
constexpr double kMaxCoverWork = 8e6;
// Finer cells than this (internal units) tell nothing the no-fit polygons' grid would.
constexpr double kMinCell = 0.5;

double segment_distance2(double px, double py, double ax, double ay, double bx, double by) {
    const double ex = bx - ax;
    const double ey = by - ay;
    const double length2 = ex * ex + ey * ey;
    double t = length2 > 0 ? ((px - ax) * ex + (py - ay) * ey) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = ax + t * ex - px;
    const double dy = ay + t * ey - py;
    return dx * dx + dy * dy;
}

// Whether (x, y) lies inside the closed ring of points moved by (dx, dy), and its squared
// distance to the nearest edge.
bool inside_ring(const CQB_VemoNestPointList& points, double dx, double dy, double x, double y,
                 double* distance2) {
    bool inside = false;
    double nearest = std::numeric_limits<double>::infinity();
    const std::size_t n = points.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double ax = points[j]->x + dx, ay = points[j]->y + dy;
        const double bx = points[i]->x + dx, by = points[i]->y + dy;
        if ((by > y) != (ay > y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) {
            inside = !inside;
        }
        nearest = std::min(nearest, segment_distance2(x, y, ax, ay, bx, by));
    }
    *distance2 = nearest;
    return inside;
}

}  // namespace

CQB_VemoNestDisk NestInnerDisk(const Polygon& polygon) {
    CQB_VemoNestDisk disk;
    if (polygon.points == nullptr || polygon.points->size() < 3) {
        return disk;
    }
    double x1, y1, x2, y2;
    polygon.GetBounds(&x1, &y1, &x2, &y2);
    disk.x = (x1 + x2) / 2;
    disk.y = (y1 + y2) / 2;
    double best = -1;
    for (int i = 0; i < kDiskSamples; ++i) {
        for (int j = 0; j < kDiskSamples; ++j) {
            const double x = x1 + (i + 0.5) * (x2 - x1) / kDiskSamples;
            const double y = y1 + (j + 0.5) * (y2 - y1) / kDiskSamples;
            double d2 = 0;
            if (inside_ring(*polygon.points, 0, 0, x, y, &d2) && d2 > best) {
                best = d2;
                disk.x = x;
                disk.y = y;
            }
        }
    }
    disk.radius = best > 0 ? std::sqrt(best) : 0;
    for (const auto& p : *polygon.points) {
        disk.reach = std::max(disk.reach, std::hypot(p->x - disk.x, p->y - disk.y));
    }
    if (!std::isfinite(disk.radius) || !std::isfinite(disk.reach)) {
        disk.radius = 0;
        disk.reach = std::numeric_limits<double>::infinity();
    }
    return disk;
}

bool CQB_VemoNestReach::Reset(double x1, double y1, double x2, double y2, double cell) {
    cols_ = rows_ = 0;
    open_ = false;
    clearance_.clear();
    const double w = x2 - x1;
    const double h = y2 - y1;
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) {
        return false;
    }
    cell_ = std::max({kMinCell, std::isfinite(cell) ? cell : 0.0,
                      std::sqrt(w * h / static_cast<double>(kMaxCells))});
    const double cols = std::ceil(w / cell_);
    const double rows = std::ceil(h / cell_);
    if (cols * rows > 4.0 * static_cast<double>(kMaxCells)) {
        return false;
    }
    x0_ = x1;
    y0_ = y1;
    cols_ = static_cast<int>(cols);
    rows_ = static_cast<int>(rows);
    clearance_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_),
                      std::numeric_limits<float>::infinity());
    return true;
}

int CQB_VemoNestReach::col_of(double x) const {
    const double c = std::floor((x - x0_) / cell_);
    return static_cast<int>(std::clamp(c, -1.0, static_cast<double>(cols_)));
}

int CQB_VemoNestReach::row_of(double y) const {
    const double r = std::floor((y - y0_) / cell_);
    return static_cast<int>(std::clamp(r, -1.0, static_cast<double>(rows_)));
}

void CQB_VemoNestReach::Cover(const Polygon& polygon, double dx, double dy, double within) {
    if (!Usable() || polygon.points == nullptr || polygon.points->size() < 3 ||
        !std::isfinite(within)) {
        return;
    }
    within = std::max(within, 0.0) + cell_;
    double x1, y1, x2, y2;
    polygon.GetBounds(&x1, &y1, &x2, &y2);
    const int c1 = std::max(0, col_of(x1 + dx - within));
    const int c2 = std::min(cols_ - 1, col_of(x2 + dx + within));
    const int r1 = std::max(0, row_of(y1 + dy - within));
    const int r2 = std::min(rows_ - 1, row_of(y2 + dy + within));
    if (c2 < c1 || r2 < r1 ||
        static_cast<double>(c2 - c1 + 1) * (r2 - r1 + 1) *
                static_cast<double>(polygon.points->size()) >
            kMaxCoverWork) {
        return;
    }
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            double d2 = 0;
            const double x = x0_ + (c + 0.5) * cell_;
            const double y = y0_ + (r + 0.5) * cell_;
            const float d = inside_ring(*polygon.points, dx, dy, x, y, &d2)
                                ? 0.0f
                                : static_cast<float>(std::sqrt(d2));
            float& kept = clearance_[static_cast<std::size_t>(r) * cols_ + c];
            kept = std::min(kept, d);
        }
    }
}

bool CQB_VemoNestReach::Open(double radius, double x1, double y1, double x2, double y2,
                             double margin) {
    open_ = false;
    if (!Usable() || !std::isfinite(radius) || !std::isfinite(margin)) {
        return false;
    }
    // A disk centre stands at most half a cell's diagonal from its cell's centre.
    const float least = static_cast<float>(radius - kSlack - cell_ * std::numbers::sqrt2 / 2);
    if (!(least > 0)) {
        return false;
    }
    const double grown = margin + cell_;
    c1_ = std::max(0, col_of(x1 - grown));
    c2_ = std::min(cols_ - 1, col_of(x2 + grown));
    r1_ = std::max(0, row_of(y1 - grown));
    r2_ = std::min(rows_ - 1, row_of(y2 + grown));
    if (c2_ < c1_ || r2_ < r1_) {
        return false;
    }
    const int ww = c2_ - c1_ + 2;
    openSums_.assign(static_cast<std::size_t>(ww) * (r2_ - r1_ + 2), 0);
    for (int r = r1_; r <= r2_; ++r) {
        for (int c = c1_; c <= c2_; ++c) {
            const int open = clearance_[static_cast<std::size_t>(r) * cols_ + c] >= least ? 1 : 0;
            const std::size_t lc = c - c1_ + 1, lr = r - r1_ + 1;
            openSums_[lr * ww + lc] = open + openSums_[lr * ww + lc - 1] +
                                      openSums_[(lr - 1) * ww + lc] -
                                      openSums_[(lr - 1) * ww + lc - 1];
        }
    }
    open_ = true;
    return true;
}

std::int32_t CQB_VemoNestReach::open_sum(int c, int r) const {
    const int ww = c2_ - c1_ + 2;
    return openSums_[static_cast<std::size_t>(r - r1_ + 1) * ww + (c - c1_ + 1)];
}

bool CQB_VemoNestReach::AnyOpen(double x1, double y1, double x2, double y2) const {
    if (!open_) {
        return true;
    }
    // Disk centres stand inside the material's box.
    const int ca = std::max(0, col_of(x1)), cb = std::min(cols_ - 1, col_of(x2));
    const int ra = std::max(0, row_of(y1)), rb = std::min(rows_ - 1, row_of(y2));
    if (cb < ca || rb < ra) {
        return false;
    }
    if (ca < c1_ || cb > c2_ || ra < r1_ || rb > r2_) {
        return true;
    }
    return open_sum(cb, rb) - open_sum(ca - 1, rb) - open_sum(cb, ra - 1) +
               open_sum(ca - 1, ra - 1) >
           0;
}

bool CQB_VemoNestReach::OpenAt(double x, double y) const {
    if (!open_) {
        return true;
    }
    const int c = col_of(x), r = row_of(y);
    if (c < c1_ || c > c2_ || r < r1_ || r > r2_) {
        return true;
    }
    return open_sum(c, r) - open_sum(c - 1, r) - open_sum(c, r - 1) + open_sum(c - 1, r - 1) > 0;
}
