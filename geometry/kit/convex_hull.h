// Convex hull of a point list on packed integer points.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/kit/segments.h"

struct CQB_PackedPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const CQB_PackedPoint&) const = default;
};

struct CQB_ConvexHullBuilder {
    std::vector<CQB_PackedPoint> result;
    std::vector<CQB_PackedPoint> input;
    CQB_PackedPoint left;
    CQB_PackedPoint right;
    std::vector<CQB_PackedPoint> setA;
    std::vector<CQB_PackedPoint> setB;
    std::vector<CQB_PackedPoint> chain1;
    std::vector<CQB_PackedPoint> chain2;

    void SplitPoints();
    // Consumes its copy of the set; direction is +1 or -1.
    void BuildChain(std::vector<CQB_PackedPoint> set, std::vector<CQB_PackedPoint>* chain,
                    int direction);
};

// Joins two chains that both run from the left extreme to the right extreme into a closed ring.
void AppendForwardAndReversedRanges(const std::vector<CQB_PackedPoint>& forward,
                                    const std::vector<CQB_PackedPoint>& backward,
                                    std::vector<CQB_PackedPoint>* ring);

// False below three points (the output is then untouched); the ring is appended to the output.
bool ComputeConvexHull(const CQB_PointList& input, CQB_PointList* output);
