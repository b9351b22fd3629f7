// Smoothing through the scan-line engine's path: polyline, even resampling, curve refit.
#include "operations/path_smoothing.h"

#include <cmath>

#include "document/objects/object.h"
#include "geometry/kit/segments.h"
#include "geometry/scanline/path.h"
#include "operations/object_services.h"

namespace {

using tarnix::geometry::EnginePoint;

constexpr double kPolylineThreshold = 0.03;
constexpr double kSkippedCubic = 0.1;
constexpr double kStraightControl = 0.01;
constexpr double kSmallestTolerance = 0.01;

bool within(const CQB_VemoPathNode* a, const CQB_VemoPathNode* b) {
    return std::fabs(a->x0 - b->x0) <= kSkippedCubic && std::fabs(a->y0 - b->y0) <= kSkippedCubic;
}

// The sub-path's base positions as engine commands; a cubic that collapses to a point is left out.
void read_sub_path(const CQB_VemoSubPath& sub_path, tarnix::geometry::Path* path) {
    const auto& nodes = sub_path.nodes;
    size_t i = 0;
    while (i < nodes.size() && nodes[i]->IsControl()) {
        ++i;
    }
    if (i >= nodes.size()) {
        return;
    }
    const CQB_VemoPathNode* from = nodes[i].get();
    path->MoveTo({from->x0, from->y0});
    for (++i; i < nodes.size();) {
        const CQB_VemoPathNode* node = nodes[i].get();
        if (!node->IsControl()) {
            path->LineTo({node->x0, node->y0});
            from = node;
            ++i;
            continue;
        }
        if (i + 2 >= nodes.size()) {
            break;
        }
        const CQB_VemoPathNode* c2 = nodes[i + 1].get();
        const CQB_VemoPathNode* end = nodes[i + 2].get();
        if (!(within(end, from) && within(node, from) && within(c2, from))) {
            const EnginePoint start{from->x0, from->y0};
            const EnginePoint p{end->x0, end->y0};
            path->CubicTo(p, (EnginePoint{node->x0, node->y0} - start) * 3,
                          (p - EnginePoint{c2->x0, c2->y0}) * 3);
            from = end;
        }
        i += 3;
    }
    if (sub_path.closed) {
        path->Close();
    }
}

// The engine path's commands as one sub-path; near-straight cubics become lines.
std::unique_ptr<CQB_VemoSubPath> to_sub_path(const tarnix::geometry::Path& path) {
    auto sub_path = std::make_unique<CQB_VemoSubPath>();
    EnginePoint current;
    bool closed = false;
    for (const auto& command : path.commands()) {
        switch (command->kind()) {
            case tarnix::geometry::kPathMoveTo: {
                const auto& move = static_cast<const tarnix::geometry::PathDescrMoveTo&>(*command);
                if (sub_path->nodes.empty()) {
                    sub_path->MoveTo(move.p.x, move.p.y);
                } else {
                    sub_path->LineTo(move.p.x, move.p.y);
                }
                current = move.p;
                break;
            }
            case tarnix::geometry::kPathLineTo: {
                const auto& line = static_cast<const tarnix::geometry::PathDescrLineTo&>(*command);
                sub_path->LineTo(line.p.x, line.p.y);
                current = line.p;
                break;
            }
            case tarnix::geometry::kPathCubicTo: {
                const auto& cubic =
                    static_cast<const tarnix::geometry::PathDescrCubicTo&>(*command);
                const EnginePoint c1 = cubic.FirstControl(current);
                const EnginePoint c2 = cubic.SecondControl();
                const CQB_Point<double> a{current.x, current.y}, b{cubic.p.x, cubic.p.y};
                if (DistancePointToSegment({c1.x, c1.y}, a, b) <= kStraightControl &&
                    DistancePointToSegment({c2.x, c2.y}, a, b) <= kStraightControl) {
                    sub_path->LineTo(cubic.p.x, cubic.p.y);
                } else {
                    sub_path->CurveTo(c1.x, c1.y, c2.x, c2.y, cubic.p.x, cubic.p.y);
                }
                current = cubic.p;
                break;
            }
            case tarnix::geometry::kPathClose:
                closed = true;
                break;
            default:
                break;
        }
    }
    if (sub_path->nodes.empty()) {
        return nullptr;
    }
    if (closed) {
        sub_path->Close();
    }
    return sub_path;
}

std::unique_ptr<CQB_VemoSubPath> smooth_sub_path(const CQB_VemoSubPath& sub_path,
                                                 double tolerance) {
    tarnix::geometry::Path path;
    read_sub_path(sub_path, &path);
    path.ConvertToPolyline(kPolylineThreshold);
    path.ConvertEvenly(tolerance);
    path.Simplify(tolerance);
    return to_sub_path(path);
}

}  // namespace

std::unique_ptr<CQB_VemoObject> MakeSmoothedOutlineCopy(CQB_VemoObject* object, double tolerance) {
    if (object == nullptr) {
        return nullptr;
    }
    if (!(tolerance > 0)) {
        tolerance = kSmallestTolerance;
    }
    auto shape = tarnix::operations::new_shape();
    CQB_VemoPathList* list = object->GetEffectivePathList(kEffectiveAll);
    const bool skip_holes = tarnix::operations::closes_for_style(*object);
    if (skip_holes) {
        list->ClassifyNesting();
    }
    for (const auto& sub_path : list->subPaths) {
        if (skip_holes && sub_path->nestingState == kNestingInner) {
            continue;
        }
        if (std::unique_ptr<CQB_VemoSubPath> smoothed = smooth_sub_path(*sub_path, tolerance)) {
            shape->path_list.AddSubPath(std::move(smoothed));
        }
    }
    shape->transform = CQB_Matrix3x3{};
    shape->path_list.RefreshBoundsAndNotify();
    return shape;
}

namespace tarnix::operations {

std::unique_ptr<CQB_VemoPathList> smoothed_path_list(const CQB_VemoPathList& list,
                                                     double tolerance) {
    if (!(tolerance > 0)) {
        tolerance = kSmallestTolerance;
    }
    auto out = std::make_unique<CQB_VemoPathList>();
    for (const auto& sub_path : list.subPaths) {
        if (!sub_path) {
            continue;
        }
        if (std::unique_ptr<CQB_VemoSubPath> smoothed = smooth_sub_path(*sub_path, tolerance)) {
            out->AddSubPath(std::move(smoothed));
        }
    }
    return out;
}

void smooth_in_place(CQB_VemoObject* object, double tolerance) {
    if (object == nullptr) {
        return;
    }
    if (!object->children.empty()) {
        for (const auto& child : object->children) {
            smooth_in_place(child.get(), tolerance);
        }
        return;
    }
    if (object->kind == kKindPath) {
        return;
    }
    std::unique_ptr<CQB_VemoObject> smoothed = MakeSmoothedOutlineCopy(object, tolerance);
    object->SetPathsFrom(smoothed->path_list, CQB_VemoSubPath::kCloneResetBase);
    if (CQB_VemoObject* top = root_child(object)) {
        top->TransformPaths(CQB_Matrix3x3{}, 0);
    }
}

}  // namespace tarnix::operations
