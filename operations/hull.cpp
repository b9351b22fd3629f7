// Hull: the leaf objects' outlines flattened into a point cloud and wrapped in one polygon.
#include "operations/hull.h"

#include "document/objects/object.h"
#include "geometry/kit/concave_hull.h"
#include "geometry/kit/convex_hull.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "operations/object_services.h"

namespace {

// Small objects are flattened finer so that their hull keeps their shape.
constexpr double kSmallAreaLimit = 100.0;
constexpr double kSmallStep = 2.0;
constexpr double kStep = 5.0;

}  // namespace

CQB_VemoObjectUtilsHull::CQB_VemoObjectUtilsHull() = default;

CQB_VemoObjectUtilsHull::~CQB_VemoObjectUtilsHull() = default;

void CQB_VemoObjectUtilsHull::CollectPoints(CQB_VemoObject* object) {
    if (object == nullptr) {
        return;
    }
    for (const auto& child : object->children) {
        CollectPoints(child.get());
    }
    const CQB_VemoPathList* list = object->GetEffectivePathList(tarnix::operations::kSelectNormal);
    if (list == nullptr) {
        return;
    }
    tarnix::geometry::Box box;
    list->ComputeExactBounds(&box);
    const double area = (box.x2 - box.x1) * (box.y2 - box.y1);
    const double step = area < kSmallAreaLimit ? kSmallStep : kStep;
    for (const auto& sub_path : list->subPaths) {
        if (!sub_path) {
            continue;
        }
        std::unique_ptr<CQB_VemoSubPath> lines = sub_path->FlattenToLines(step, 1.0, true);
        if (!lines) {
            continue;
        }
        for (const auto& node : lines->nodes) {
            if (!node->IsControl()) {
                PushBackNewPoint(&hullPoints, node->x, node->y);
            }
        }
    }
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsHull::ConvexHull() {
    return build(false);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsHull::ConcaveHull() {
    return build(true);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsHull::build(bool concave) {
    std::unique_ptr<CQB_VemoObject> shape = tarnix::operations::new_shape();
    for (CQB_VemoObject* object : leafObjects) {
        CollectPoints(object);
    }
    if (hullPoints.empty()) {
        return nullptr;
    }
    tarnix::geometry::PointList hull;
    if (concave) {
        const ConcaveHullParams params;
        ComputeConcaveHull(params, &hullPoints, concavity, &hull);
    } else {
        ComputeConvexHull(hullPoints, &hull);
    }
    if (!hull.empty()) {
        CQB_VemoPathList& paths = shape->path_list;
        paths.MoveTo(hull.front()->x, hull.front()->y, 0);
        for (size_t i = 1; i < hull.size(); ++i) {
            paths.LineTo(hull[i]->x, hull[i]->y);
        }
        paths.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
        shape->UpdateBoundsFromPaths();
    }
    return shape;
}
