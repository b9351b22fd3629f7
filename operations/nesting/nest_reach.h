// Where a part about to be placed can still stand, as cells of the material's box that placed
// parts leave open: placed parts that no open spot of the part's size comes near need no no-fit
// polygon with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "operations/nesting/outline_polygon.h"

// A disk inside a polygon (its centre and radius) and the farthest the polygon's points lie
// from that centre; radius 0 when no sampled point lies inside.
struct CQB_VemoNestDisk {
    double x = 0;
    double y = 0;
    double radius = 0;
    double reach = 0;
};

// Sampled on a grid over the polygon's box, the inside point farthest from the edges.
CQB_VemoNestDisk NestInnerDisk(const CQB_VemoObjectUtilsNest_ObjectClipper& polygon);

class CQB_VemoNestReach {
public:
    // Cells over the material's box, at most about this many.
    static constexpr std::size_t kMaxCells = std::size_t{1} << 21;

    // Cells of at least `cell` (internal units; coarser when the box needs more than about
    // kMaxCells). False (and the map stays unusable) for an empty or non-finite box.
    bool Reset(double x1, double y1, double x2, double y2, double cell);
    bool Usable() const { return cols_ > 0 && rows_ > 0; }
    // Lowers each cell's clearance to the polygon moved by (dx, dy) (0 inside it), for the cells
    // within `within` of it: the clearances a later part's disk asks about.
    void Cover(const CQB_VemoObjectUtilsNest_ObjectClipper& polygon, double dx, double dy,
               double within);
    // Open spots for a disk of `radius` (a part's inner disk) within `margin` of the box
    // (x1, y1)-(x2, y2) that holds every placed part: false when the disk is too small for the
    // cells to tell anything (every spot stays open).
    bool Open(double radius, double x1, double y1, double x2, double y2, double margin);
    // After Open: whether a disk centre may stand anywhere in the box, and at the point (true
    // outside the opened window, which no placed part comes near).
    bool AnyOpen(double x1, double y1, double x2, double y2) const;
    bool OpenAt(double x, double y) const;

private:
    double x0_ = 0, y0_ = 0, cell_ = 1;
    int cols_ = 0, rows_ = 0;
    // Per cell, the distance from its centre to the nearest covered polygon (as far as Cover
    // looked; infinite beyond).
    std::vector<float> clearance_;
    // The opened window (cells c1..c2, r1..r2) and the prefix sums of its open cells.
    int c1_ = 0, r1_ = 0, c2_ = -1, r2_ = -1;
    std::vector<std::int32_t> openSums_;
    bool open_ = false;

    int col_of(double x) const;
    int row_of(double y) const;
    std::int32_t open_sum(int c, int r) const;
};
