// A closed outline flattened once, its edges sorted into horizontal bands, so that many points
// and paths can be asked cheaply whether they lie inside it or cross it (a lasso over a page).
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/kit/box.h"

struct CQB_VemoSubPath;

namespace tarnix::geometry {

// Even-odd parity flip of the edge (xi, yi)-(xj, yj) for the ray from (x, y) towards +x,
// half-open in y.
inline bool ray_crosses_edge(double x, double y, double xi, double yi, double xj, double yj) {
    if ((y >= yi && y < yj) || (y >= yj && y < yi)) {
        return x < xi + (xj - xi) * (y - yi) / (yj - yi);
    }
    return false;
}

class PreparedOutline {
public:
    explicit PreparedOutline(const CQB_VemoSubPath& outline);

    // Even-odd rule; a point on the outline counts as inside.
    bool ContainsOrTouches(double x, double y) const;
    // The outline is closed and every point of the other's flattened outline lies inside or on
    // it; an outline nests in an identical one.
    bool Contains(const CQB_VemoSubPath& other) const;
    // Some edge of the other's flattened outline meets an edge of this one (the closing edge of
    // this one left out).
    bool Intersects(const CQB_VemoSubPath& other) const;
    // The outline's exact box.
    const Box& Bounds() const { return box_; }

    // The box test that comes first: whether `inner` can lie in `outer` (a little slack lets
    // an outline nest in its own copy).
    static bool MayContain(const Box& outer, const Box& inner);

private:
    struct Point {
        double x, y;
    };
    int band_of(double y) const;

    std::vector<Point> points_;
    // Edge i runs from point i to point i + 1; the last edge closes the loop.
    std::vector<std::vector<std::uint32_t>> bands_;
    double top_ = 0;
    double band_height_ = 1;
    bool closed_ = false;
    Box box_;
};

}  // namespace tarnix::geometry
