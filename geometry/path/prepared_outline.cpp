// The banded outline: an edge is listed in every band its y range reaches, so a point or a
// segment meets only the edges of the bands it spans.
#include "geometry/path/prepared_outline.h"

#include <algorithm>
#include <cmath>

#include "geometry/kit/segments.h"
#include "geometry/path/sub_path.h"

namespace tarnix::geometry {

namespace {

constexpr double kBoxSlack = 20;
constexpr double kOnOutline = 1e-9;  // relative cross product of a point on an edge
constexpr double kFlattenStep = 5;
// About two edges a band; a cap keeps the table small for huge outlines.
constexpr std::size_t kMaxBands = 4096;

template <class P>
bool on_edge(double x, double y, const P& a, const P& b) {
    const double min_x = std::min(a.x, b.x), max_x = std::max(a.x, b.x);
    const double min_y = std::min(a.y, b.y), max_y = std::max(a.y, b.y);
    if (x < min_x || x > max_x || y < min_y || y > max_y) {
        return false;
    }
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double cross = dx * (y - a.y) - dy * (x - a.x);
    const double scale = std::max({std::fabs(dx), std::fabs(dy), 1.0});
    return std::fabs(cross) <= kOnOutline * scale * scale;
}

NodeVector flatten(const CQB_VemoSubPath& sub_path) {
    NodeVector points;
    sub_path.FlattenToPoints(&points, kFlattenStep, 1, false);
    return points;
}

}  // namespace

bool PreparedOutline::MayContain(const Box& a, const Box& b) {
    if (a.x1 > b.x1 || b.x2 > a.x2 || a.y1 > b.y1 || b.y2 > a.y2) {
        return a.matches(b, kBoxSlack);
    }
    return true;
}

PreparedOutline::PreparedOutline(const CQB_VemoSubPath& outline)
    : closed_(outline.closed), box_(outline.exactBox) {
    const NodeVector nodes = flatten(outline);
    points_.reserve(nodes.size());
    for (const auto& node : nodes) {
        points_.push_back({node->x, node->y});
    }
    if (points_.empty()) {
        return;
    }
    double bottom = points_.front().y;
    top_ = bottom;
    for (const Point& p : points_) {
        top_ = std::min(top_, p.y);
        bottom = std::max(bottom, p.y);
    }
    const std::size_t count = std::clamp<std::size_t>(points_.size() / 2, 1, kMaxBands);
    band_height_ = bottom > top_ ? (bottom - top_) / static_cast<double>(count) : 1;
    bands_.resize(count);
    const std::size_t n = points_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = points_[i];
        const Point& b = points_[(i + 1) % n];
        const int last = band_of(std::max(a.y, b.y));
        for (int band = band_of(std::min(a.y, b.y)); band <= last; ++band) {
            bands_[static_cast<std::size_t>(band)].push_back(static_cast<std::uint32_t>(i));
        }
    }
}

int PreparedOutline::band_of(double y) const {
    const double band = std::floor((y - top_) / band_height_);
    const double last = static_cast<double>(bands_.size() - 1);
    return static_cast<int>(std::clamp(std::isnan(band) ? 0.0 : band, 0.0, last));
}

bool PreparedOutline::ContainsOrTouches(double x, double y) const {
    if (bands_.empty()) {
        return false;
    }
    const std::size_t n = points_.size();
    bool inside = false;
    for (std::uint32_t edge : bands_[static_cast<std::size_t>(band_of(y))]) {
        const Point& a = points_[(edge + 1) % n];
        const Point& b = points_[edge];
        if (on_edge(x, y, a, b)) {
            return true;
        }
        if (ray_crosses_edge(x, y, a.x, a.y, b.x, b.y)) {
            inside = !inside;
        }
    }
    return inside;
}

bool PreparedOutline::Contains(const CQB_VemoSubPath& other) const {
    if (!closed_ || !MayContain(box_, other.exactBox)) {
        return false;
    }
    const NodeVector points = flatten(other);
    return std::all_of(points.begin(), points.end(), [&](const auto& p) {
        return !points_.empty() && ContainsOrTouches(p->x, p->y);
    });
}

bool PreparedOutline::Intersects(const CQB_VemoSubPath& other) const {
    if (bands_.empty() || !box_.meets(other.exactBox)) {
        return false;
    }
    const NodeVector theirs = flatten(other);
    const std::size_t closing = points_.size() - 1;
    for (std::size_t i = 1; i < theirs.size(); ++i) {
        const CQB_VemoPathNode& p = *theirs[i - 1];
        const CQB_VemoPathNode& q = *theirs[i];
        const int last = band_of(std::max(p.y, q.y));
        for (int band = band_of(std::min(p.y, q.y)); band <= last; ++band) {
            for (std::uint32_t edge : bands_[static_cast<std::size_t>(band)]) {
                if (edge == closing) {
                    continue;
                }
                const Point& r = points_[edge];
                const Point& s = points_[edge + 1];
                if (std::max(r.x, s.x) < std::min(p.x, q.x) ||
                    std::min(r.x, s.x) > std::max(p.x, q.x)) {
                    continue;
                }
                double x = 0, y = 0;
                const int code = IntersectSegments(p.x, p.y, q.x, q.y, r.x, r.y, s.x, s.y, &x, &y);
                // Parallel segments meet only when they really share a point.
                if (code == 1 ||
                    (code == 2 && degenerate_segments_touch(p.x, p.y, q.x, q.y, r.x, r.y, s.x, s.y))) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace tarnix::geometry
