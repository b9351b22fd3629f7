// Nesting outline polygon: a part's or the material's simple outline in double coordinates,
// built from a shape through Clipper's integer grid and grown by half the spacing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

class CQB_VemoObject;

// A polygon point; `marked` is set by the orbiting no-fit computation.
struct CQB_VemoNestPoint {
    double x = 0;
    double y = 0;
    std::uint8_t marked = 0;
};

// Point records are shared between a polygon and its clones, so that a mark made through a
// clone shows in the polygon it was cloned from.
using CQB_VemoNestPointList = std::vector<std::shared_ptr<CQB_VemoNestPoint>>;

// A plain record rather than a design object: nesting builds these on a worker thread, where
// taking an object id from the global counter would race the interface thread.
class CQB_VemoObjectUtilsNest_ObjectClipper {
public:
    // Integer grid steps per internal unit.
    static constexpr double kIntScale = 10.0;

    CQB_VemoObjectUtilsNest_ObjectClipper();
    ~CQB_VemoObjectUtilsNest_ObjectClipper();
    CQB_VemoObjectUtilsNest_ObjectClipper(const CQB_VemoObjectUtilsNest_ObjectClipper&) = delete;
    CQB_VemoObjectUtilsNest_ObjectClipper& operator=(const CQB_VemoObjectUtilsNest_ObjectClipper&) =
        delete;

    std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper> NewInstance() const;

    // Appends a new empty point list; the current list stays the first one.
    void AddPointList();
    // The current points as (floor(x * 10 + 0.5), floor(y * 10 + 0.5)), saturated to the range
    // Clipper accepts; a NaN coordinate becomes 0.
    void ToIntPath(ClipperLib::Path* path) const;
    // Replaces the current points (making a list when there is none) with the path's points / 10.
    void SetFromIntPath(const ClipperLib::Path& path);
    // The outer outline of the shape grown by `growth` inches; false, with an empty polygon,
    // when no closed outline survives or when a coordinate or the growth is not finite or lies
    // outside the integer grid.
    bool BuildFromShape(const CQB_VemoObject* shape, double growth);
    // The two stages of BuildFromShape: reading the shape's paths (the thread that owns the
    // design objects) and simplifying and growing them (any thread; reads no object).
    bool CollectPaths(const CQB_VemoObject* shape);
    bool BuildFromPaths(double growth);
    // Builds again from the shape the other polygon was built from.
    bool BuildFromShape(const CQB_VemoObjectUtilsNest_ObjectClipper& polygon, double growth);

    // Replaces the current points with new ones at the other polygon's points moved by (dx, dy).
    void SetMovedPoints(const CQB_VemoObjectUtilsNest_ObjectClipper& other, double dx, double dy);
    std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper> Rotated(double angle) const;
    void Rotate(double angle);
    // The points' box; all zero below three points.
    void GetBounds(double* x1, double* y1, double* x2, double* y2) const;
    // Signed area; the square (0,0), (1,0), (1,1), (0,1) has area -1.
    double GetArea() const;
    bool IsRectangle() const;
    std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper> Clone() const;

    double rotation = 0;
    double tolerance = 1e-9;
    double minX = 0;
    double minY = 0;
    double width = 0;
    double height = 0;
    double offsetX = 0;
    double offsetY = 0;
    std::int32_t id = -100;
    const CQB_VemoObject* source = nullptr;  // not owned
    ClipperLib::Paths closedPaths;
    ClipperLib::Paths openPaths;
    std::vector<std::unique_ptr<CQB_VemoNestPointList>> pointLists;
    CQB_VemoNestPointList* points = nullptr;  // always pointLists' first entry

private:
    bool convert_shape(const CQB_VemoObject& shape);
    void update_bounds();
    void clear_build();
};
