// Convex hull by splitting at the extremes and building an upper and a lower chain.
#include "geometry/kit/convex_hull.h"

#include <algorithm>
#include <cmath>

namespace {

using tarnix::geometry::PackedPoint;

// Coordinates are clamped to +-2^30 so that differences fit 31 bits and products 62 bits;
// the cross products are then exact in 64-bit integers.
constexpr double kPackLimit = 1073741824.0;

int32_t pack_coordinate(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(v, -kPackLimit, kPackLimit));
}

int64_t turn(const PackedPoint& a, const PackedPoint& b, const PackedPoint& c) {
    // (c.x - a.x)(b.y - a.y) - (b.x - a.x)(c.y - a.y)
    return (int64_t{c.x} - a.x) * (int64_t{b.y} - a.y) -
           (int64_t{b.x} - a.x) * (int64_t{c.y} - a.y);
}

}  // namespace

void CQB_ConvexHullBuilder::SplitPoints() {
    std::sort(input.begin(), input.end(), [](const PackedPoint& a, const PackedPoint& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    if (input.empty()) {
        return;
    }
    left = input.front();
    right = input.back();
    input.erase(input.begin());
    if (!input.empty()) {
        input.pop_back();
    }
    for (const PackedPoint& p : input) {
        int64_t side = (int64_t{left.x} - right.x) * (int64_t{p.y} - right.y) -
                       (int64_t{p.x} - right.x) * (int64_t{left.y} - right.y);
        (side < 0 ? setA : setB).push_back(p);
    }
}

void CQB_ConvexHullBuilder::BuildChain(std::vector<PackedPoint> set,
                                       std::vector<PackedPoint>* chain, int direction) {
    set.push_back(right);
    chain->push_back(left);
    for (const PackedPoint& p : set) {
        chain->push_back(p);
        while (chain->size() >= 3) {
            size_t n = chain->size();
            const PackedPoint& c1 = (*chain)[n - 1];
            const PackedPoint& c2 = (*chain)[n - 2];
            const PackedPoint& c3 = (*chain)[n - 3];
            if (direction * turn(c1, c2, c3) > 0) {
                break;
            }
            chain->erase(chain->end() - 2);
        }
    }
}

void AppendForwardAndReversedRanges(const std::vector<PackedPoint>& forward,
                                    const std::vector<PackedPoint>& backward,
                                    std::vector<PackedPoint>* ring) {
    ring->insert(ring->end(), forward.begin(), forward.end());
    if (backward.size() >= 2) {
        ring->insert(ring->end(), backward.rbegin() + 1, backward.rend());
    }
}

bool ComputeConvexHull(const tarnix::geometry::PointList& input,
                       tarnix::geometry::PointList* output) {
    if (input.size() < 3) {
        return false;
    }
    CQB_ConvexHullBuilder builder;
    builder.input.reserve(input.size());
    for (const auto& p : input) {
        builder.input.push_back({pack_coordinate(p->x), pack_coordinate(p->y)});
    }
    builder.SplitPoints();
    builder.BuildChain(builder.setB, &builder.chain1, +1);
    builder.BuildChain(builder.setA, &builder.chain2, -1);
    AppendForwardAndReversedRanges(builder.chain1, builder.chain2, &builder.result);
    for (const PackedPoint& p : builder.result) {
        PushBackNewPoint(output, p.x, p.y);
    }
    return true;
}
