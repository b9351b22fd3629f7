// Hull: one closed polygon around a design object, convex or following its outer boundary.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/kit/segments.h"
#include "operations/object_utils_base.h"

class CQB_VemoObject;

class CQB_VemoObjectUtilsHull : public CQB_VemoObjectUtilsBase {
public:
    CQB_VemoObjectUtilsHull();
    ~CQB_VemoObjectUtilsHull() override;

    // A new plain shape with one closed sub-path around every leaf object's points; null when
    // no point was collected. The caller owns the result.
    std::unique_ptr<CQB_VemoObject> ConvexHull();
    std::unique_ptr<CQB_VemoObject> ConcaveHull();
    // Appends the flattened points of the object and its descendants to `hullPoints`.
    void CollectPoints(CQB_VemoObject* object);

    tarnix::geometry::PointList hullPoints;
    // Distance limit of the concave hull.
    std::int32_t concavity = 20;

private:
    std::unique_ptr<CQB_VemoObject> build(bool concave);
};
