// Concave hull of a point cloud: the convex hull with long edges pushed in to inner points.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "geometry/kit/box.h"
#include "geometry/kit/point_raster.h"
#include "geometry/kit/segments.h"

struct ConcaveHullParams {
    // Both corner cosines of a new hull point must exceed this: corners below 90 degrees.
    double angleLimit = 6.123233995736766e-17;  // cos(pi/2) in doubles
    int32_t edgeHint = 5;                       // not read by the computation
    // Search boxes stop growing at this share of the cloud's width and height.
    double searchFraction = 0.6;
};

// The inner points in square cells, by column and then by row.
class ConcaveHullGrid {
public:
    // Copies the points into their cells; a cell size below 1 is taken as 1.
    void Build(int32_t cellSize, const tarnix::geometry::PointList& points);
    int32_t CellSize() const { return cellSize_; }
    // The cell's points, or null for an empty cell.
    const tarnix::geometry::PointList* CellPoints(int32_t column, int32_t row) const;
    // Copies of every point in the cells the box touches.
    tarnix::geometry::PointList RangePoints(const tarnix::geometry::Box& box) const;
    // Deletes the first point of p's cell at exactly p's coordinates.
    void RemovePoint(const CQB_Point<double>& p);

private:
    int32_t cell_of(double v) const;

    int32_t cellSize_ = 1;
    std::map<int32_t, std::map<int32_t, tarnix::geometry::PointList>> cells_;
};

// The ring (its last point repeats its first) replaces the output's points. The input is sorted
// into descending order and loses duplicate and non-finite points. False for an input without
// points (the output is then emptied).
bool ComputeConcaveHull(const ConcaveHullParams& params, tarnix::geometry::PointList* input,
                        int concavity, tarnix::geometry::PointList* output);
// The same ring for a cloud held by value; a cloud already sorted ascending by x, then y, is
// not sorted again.
bool ComputeConcaveHull(const ConcaveHullParams& params, std::vector<CQB_Point<double>> points,
                        int concavity, tarnix::geometry::PointList* output);
// The same ring for the raster's points, without listing them: the hull is searched for in the
// raster itself, which loses the points the ring takes.
bool ComputeConcaveHull(const ConcaveHullParams& params, tarnix::geometry::PointRaster cloud,
                        int concavity, tarnix::geometry::PointList* output);
