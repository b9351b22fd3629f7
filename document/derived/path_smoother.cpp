// Smoothing whole selections: leaves collected past text-on-path guides, each outline smoothed
// through the path engine and copied back.
#include "document/derived/path_smoother.h"

#include "document/derived/outline_object.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/undo/undo_links.h"
#include "geometry/kit/matrix.h"

namespace {

void collect_leaves(CQB_VemoObject* object, std::vector<CQB_VemoObject*>& leaves) {
    if (object == nullptr) {
        return;
    }
    if (object->children.empty()) {
        if (object->kind != kKindPath) {
            leaves.push_back(object);
        }
        return;
    }
    if (object->children.size() == 2) {
        for (const auto& child : object->children) {
            if (IsPathText(child.get())) {
                collect_leaves(child.get(), leaves);
                return;
            }
        }
    }
    for (const auto& child : object->children) {
        collect_leaves(child.get(), leaves);
    }
}

CQB_VemoObject* top_below_root(CQB_VemoObject* leaf) {
    CQB_VemoObject* parent = leaf->parent;
    if (parent == nullptr || parent->kind == kKindRoot) {
        return leaf;
    }
    if (parent->parent == nullptr || parent->parent->kind == kKindRoot) {
        return parent;
    }
    CQB_VemoObject* up = parent;
    while (up->parent != nullptr && up->parent->kind != kKindRoot) {
        up = up->parent;
    }
    return up;
}

}  // namespace

std::unique_ptr<CQB_VemoObject> MakeSmoothedOutline(CQB_VemoObject* object, double tolerance) {
    auto outline = std::make_unique<CQB_VemoObjectLivarot>();
    outline->use_base_positions = 1;
    outline->SmoothFrom(object, tolerance);
    return outline;
}

CQB_VemoPathSmoother::CQB_VemoPathSmoother() = default;

CQB_VemoPathSmoother::~CQB_VemoPathSmoother() = default;

void CQB_VemoPathSmoother::Reset() {
    pairs.clear();
    smoothed.clear();
}

void CQB_VemoPathSmoother::Run(const std::vector<CQB_VemoObject*>& objects, double tolerance,
                               tarnix::document::UndoAction* undo) {
    leaves.clear();
    Reset();
    if (undo != nullptr) {
        undo->SnapshotPageBefore(1);
    }
    for (CQB_VemoObject* object : objects) {
        collect_leaves(object, leaves);
    }
    for (CQB_VemoObject* leaf : leaves) {
        smoothed.push_back(MakeSmoothedOutline(leaf, tolerance));
        pairs.push_back({leaf, smoothed.back().get()});
    }
    for (const Pair& pair : pairs) {
        pair.leaf->SetPathsFrom(pair.smoothed->path_list, 2);
        top_below_root(pair.leaf)->TransformPaths(CQB_Matrix3x3{}, 0);
    }
    if (undo != nullptr) {
        undo->SnapshotPageAfter(1);
    }
}
