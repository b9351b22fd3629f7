// No-fit and inner-fit polygons of nesting parts: the pair key, the pair job, the polygon cache
// and the rectangle and Minkowski constructions.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "operations/nesting/outline_polygon.h"

using CQB_VemoNestPolygonList = std::vector<std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper>>;

// Names one computed polygon list of a pass; the material's id is -1.
struct CQB_VemoNestPairKey {
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::uint8_t inside = 0;
    double aRotation = 0;
    double bRotation = 0;

    // Rotations are written as whole degrees, truncated toward zero.
    std::string Text() const;
};

struct CQB_VemoNestPairJob {
    const CQB_VemoObjectUtilsNest_ObjectClipper* a = nullptr;  // not owned
    const CQB_VemoObjectUtilsNest_ObjectClipper* b = nullptr;  // not owned
    std::unique_ptr<CQB_VemoNestPairKey> key;
};

// Key text to polygon list; a list may be empty (no inner-fit position exists).
using CQB_VemoNestPolygonCache = std::map<std::string, CQB_VemoNestPolygonList>;

// True when the polygon has points and every coordinate is finite.
bool HasFinitePoints(const CQB_VemoObjectUtilsNest_ObjectClipper& polygon);

// Positions of B's first vertex with B inside the rectangle A's bounds; empty when B is larger.
CQB_VemoNestPolygonList RectangleInnerFitPolygon(const CQB_VemoObjectUtilsNest_ObjectClipper& a,
                                                 const CQB_VemoObjectUtilsNest_ObjectClipper& b);

// Positions of B's first vertex with B touching A from outside: the outer boundary of A's path
// summed with B's negated path, on Clipper's integer grid. Empty when Clipper gives nothing,
// throws, or a point is not finite.
CQB_VemoNestPolygonList MinkowskiNoFitPolygon(const CQB_VemoObjectUtilsNest_ObjectClipper& a,
                                              const CQB_VemoObjectUtilsNest_ObjectClipper& b);
