// Segment, polyline and polygon routines and the point lists they exchange.
#pragma once

#include <memory>
#include <vector>

#include "geometry/kit/point.h"

// A point list owns its points; a borrowed list only points at points owned elsewhere.
using CQB_PointList = std::vector<std::unique_ptr<CQB_PointD>>;
using CQB_BorrowedPointList = std::vector<const CQB_PointD*>;

void PushBackNewPoint(CQB_PointList* list, double x, double y);
void InsertNewPointAt(CQB_PointList* list, double x, double y, int index);
void AppendPointCopies(CQB_PointList* list, const CQB_PointList& other);

// 1 crossing (written to x, y), 0 none, -1 parallel and distinct, 2 collinear or zero length.
int IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                      double y4, double* x, double* y);
double DistancePointToSegment(const CQB_PointD& p, const CQB_PointD& a, const CQB_PointD& b,
                              CQB_PointD* closest = nullptr);
void PointAlongDirection(const CQB_PointD& a, const CQB_PointD& b, const CQB_PointD& base,
                         double distance, CQB_PointD* out);
double AngleBetweenVectorsDegrees(double x1, double y1, double x2, double y2, double x3, double y3,
                                  double x4, double y4);

CQB_BorrowedPointList SimplifyPolyline(const CQB_PointList& list, double tolerance);

// 0 empty, 1 not convex, 2 not convex and degenerate, 3 convex and degenerate,
// 4 convex with positive turns, 5 convex with negative turns.
int CheckPolygonConvexity(const CQB_PointList& list);

namespace tarnix::geometry {

// For a result of 2 from IntersectSegments: whether the two segments share at least one point.
bool degenerate_segments_touch(double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4);

}  // namespace tarnix::geometry
