// Orbiting no-fit polygon: traces where a part's first vertex may go by sliding the part
// along another polygon, with the predicates the trace is built on.
#pragma once

#include <atomic>
#include <optional>

#include "operations/nesting/no_fit_polygon.h"

struct CQB_VemoNestVector {
    double x = 0;
    double y = 0;
};

// Two values are almost equal when they differ by less than the outline polygons' tolerance.
constexpr double kNestTolerance = 1e-9;

// Strictly between the ends of segment AB.
bool IsOnSegment(CQB_VemoNestVector a, CQB_VemoNestVector b, CQB_VemoNestVector p);
// 1 inside, 0 outside, -1 undecided (on a vertex or an edge, or fewer than 3 points).
int PointInPolygon(double x, double y, const CQB_VemoObjectUtilsNest_ObjectClipper* polygon);
std::optional<CQB_VemoNestVector> LineIntersection(CQB_VemoNestVector a, CQB_VemoNestVector b,
                                                   CQB_VemoNestVector e, CQB_VemoNestVector f);
// Whether the two placed polygons (offsets added) cross.
bool Intersects(const CQB_VemoObjectUtilsNest_ObjectClipper& a,
                const CQB_VemoObjectUtilsNest_ObjectClipper& b);
CQB_VemoNestVector NormalizeVector(CQB_VemoNestVector v);
std::optional<double> PointDistance(CQB_VemoNestVector p, CQB_VemoNestVector s1,
                                    CQB_VemoNestVector s2, CQB_VemoNestVector normal);
std::optional<double> PointDistanceAlong(CQB_VemoNestVector p, CQB_VemoNestVector s1,
                                         CQB_VemoNestVector s2, CQB_VemoNestVector normal,
                                         bool infinite);
std::optional<double> ProjectionDistance(const CQB_VemoObjectUtilsNest_ObjectClipper& a,
                                         const CQB_VemoObjectUtilsNest_ObjectClipper& b,
                                         CQB_VemoNestVector direction);
// How far the moving segment E1 E2 may go along the direction before touching A1 A2.
std::optional<double> SegmentDistance(CQB_VemoNestVector a1, CQB_VemoNestVector a2,
                                      CQB_VemoNestVector e1, CQB_VemoNestVector e2,
                                      CQB_VemoNestVector direction);
std::optional<double> SlideDistance(const CQB_VemoObjectUtilsNest_ObjectClipper& a,
                                    const CQB_VemoObjectUtilsNest_ObjectClipper& b,
                                    CQB_VemoNestVector direction);
// A start offset for B touching A without crossing it, inside or outside as asked, that is
// none of the given polygons' points (`polygons` may be null).
bool FindStartPosition(const CQB_VemoObjectUtilsNest_ObjectClipper& a,
                       const CQB_VemoObjectUtilsNest_ObjectClipper& b, bool inside,
                       const CQB_VemoNestPolygonList* polygons, CQB_VemoNestVector* out);
// At most one polygon: the path of B's first vertex around A (inside it when asked), bounded
// to 10 x (|A| + |B|) steps; a set stop flag ends the trace with nothing.
CQB_VemoNestPolygonList OrbitNoFitPolygon(const CQB_VemoObjectUtilsNest_ObjectClipper& a,
                                          const CQB_VemoObjectUtilsNest_ObjectClipper& b,
                                          bool inside, const std::atomic<bool>* stop = nullptr);
