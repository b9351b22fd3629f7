// Segment, polyline and polygon routines and the point lists they exchange.
#pragma once

#include <memory>
#include <vector>

#include "geometry/kit/point.h"

// A point list owns its points; a borrowed list only points at points owned elsewhere.
namespace tarnix::geometry {
using PointList = std::vector<std::unique_ptr<CQB_Point<double>>>;
using BorrowedPointList = std::vector<const CQB_Point<double>*>;
}  // namespace tarnix::geometry

void PushBackNewPoint(tarnix::geometry::PointList* list, double x, double y);
void InsertNewPointAt(tarnix::geometry::PointList* list, double x, double y, int index);
void AppendPointCopies(tarnix::geometry::PointList* list, const tarnix::geometry::PointList& other);

// 1 crossing (written to x, y), 0 none, -1 parallel and distinct, 2 collinear or zero length.
int IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                      double y4, double* x, double* y);
// Crossings of the infinite line through p1 and p2 with a circle, written to `out` (emptied
// first): 2 for a secant, 1 for a tangent of a circle of positive radius, 0 otherwise (also when
// p1 and p2 coincide, which gives no direction).
int IntersectLineCircle(const CQB_Point<double>& centre, double radius, const CQB_Point<double>& p1,
                        const CQB_Point<double>& p2, std::vector<CQB_Point<double>>* out);
double DistancePointToSegment(const CQB_Point<double>& p, const CQB_Point<double>& a,
                              const CQB_Point<double>& b, CQB_Point<double>* closest = nullptr);
void PointAlongDirection(const CQB_Point<double>& a, const CQB_Point<double>& b,
                         const CQB_Point<double>& base, double distance, CQB_Point<double>* out);
double AngleBetweenVectorsDegrees(double x1, double y1, double x2, double y2, double x3, double y3,
                                  double x4, double y4);

tarnix::geometry::BorrowedPointList SimplifyPolyline(const tarnix::geometry::PointList& list,
                                                     double tolerance);

// 0 empty, 1 not convex, 2 not convex and degenerate, 3 convex and degenerate,
// 4 convex with positive turns, 5 convex with negative turns.
int CheckPolygonConvexity(const tarnix::geometry::PointList& list);

namespace tarnix::geometry {

// For a result of 2 from IntersectSegments: whether the two segments share at least one point.
bool degenerate_segments_touch(double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4);

}  // namespace tarnix::geometry
