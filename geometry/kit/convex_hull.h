// Convex hull of a point list on packed integer points.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/kit/segments.h"

namespace tarnix::geometry {

struct PackedPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const PackedPoint&) const = default;
};

}  // namespace tarnix::geometry

struct CQB_ConvexHullBuilder {
    using Point = tarnix::geometry::PackedPoint;

    std::vector<Point> result;
    std::vector<Point> input;
    Point left;
    Point right;
    std::vector<Point> setA;
    std::vector<Point> setB;
    std::vector<Point> chain1;
    std::vector<Point> chain2;

    void SplitPoints();
    // Consumes its copy of the set; direction is +1 or -1.
    void BuildChain(std::vector<Point> set, std::vector<Point>* chain, int direction);
};

// Joins two chains that both run from the left extreme to the right extreme into a closed ring.
void AppendForwardAndReversedRanges(const std::vector<tarnix::geometry::PackedPoint>& forward,
                                    const std::vector<tarnix::geometry::PackedPoint>& backward,
                                    std::vector<tarnix::geometry::PackedPoint>* ring);

// False below three points (the output is then untouched); the ring is appended to the output.
bool ComputeConvexHull(const tarnix::geometry::PointList& input,
                       tarnix::geometry::PointList* output);
