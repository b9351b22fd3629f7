// What a hit test or nearest-point search found on a sub-path.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/kit/cubic_bezier.h"

struct CQB_VemoPathNode;

struct CQB_VemoPathHit {
    enum Kind : int32_t { kStraight = 0, kCubic = 1 };

    int32_t hitKind = kStraight;
    CQB_VemoPathNode* startNode = nullptr;
    CQB_VemoPathNode* endNode = nullptr;
    CQB_VemoPathNode* control1 = nullptr;
    CQB_VemoPathNode* control2 = nullptr;
    CQB_Point<double> point;
    double parameter = 0;
    std::unique_ptr<CQB_VemoCubicBezier> curve;
    CQB_Point<double> dragStart;

    void FreeCurve() { curve.reset(); }

    // Segment drag, pointer positions in display units.
    void BeginDrag(double x, double y);
    void Drag(double x, double y);
    // The hit cubic's four positions; false unless both of its controls are in place.
    bool GetCubic(CQB_VemoCubicBezier* cubic) const;
    void Assign(const CQB_VemoPathHit& other);
};
