// The symmetrical mirror: the part of each outline on one side of an axis is kept and its
// mirror image replaces the other side, joined into closed outlines.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/kit/box.h"
#include "geometry/kit/point.h"
#include "operations/object_utils_base.h"

class CQB_VemoObjectShape;
struct CQB_VemoSubPath;

class CQB_VemoObjectUtilsSymmetricalMirror : public CQB_VemoObjectUtilsBase {
public:
    using Pt = CQB_Point<double>;

    enum Mode : std::int32_t {
        kLeftToRight = 0,
        kRightToLeft = 1,
        kTopToBottom = 2,
        kBottomToTop = 3
    };

    struct Settings {
        std::int32_t mode = kLeftToRight;
        bool centerLine = false;
        CQB_VemoPage* page = nullptr;
    };

    ~CQB_VemoObjectUtilsSymmetricalMirror() override;

    // Axis points in display units. Mirrors every source; the number of mirrored pieces.
    int Build(const Pt& axisStart, const Pt& axisEnd, const Settings& settings);
    // Mirrors one object and what it holds; the pieces mirrored in it.
    int MirrorObject(CQB_VemoObject* object);
    // A line along the axis through the shape's outline; null when none can be made.
    std::unique_ptr<CQB_VemoObjectShape> MakeCenterLine(CQB_VemoObject* shape);

    // Builds both side polygons over the bounds widened by the margin (internal units): the
    // first left of (for a horizontal axis: above) the axis, the second on the other side.
    void BuildSidePolygons(const Pt& p1, const Pt& p2, const tarnix::geometry::Box& bounds);
    // Whether a point (internal units) lies in the second side polygon.
    bool IsOnSecondSide(const Pt& point) const;

    std::unique_ptr<CQB_VemoSubPath> firstSide;
    std::unique_ptr<CQB_VemoSubPath> secondSide;
    std::int32_t count = 0;
    std::int32_t total = 0;
    std::int32_t mode = kLeftToRight;
    std::uint8_t centerLine = 0;
    CQB_VemoPage* page = nullptr;
    // Internal units; the axis as given and the cut reaching across the widened bounds.
    Pt axisStart, axisEnd;
    Pt cutStart, cutEnd;

private:
    int mirror_shape(CQB_VemoObject* object);
};
