// Boxes kept current through the tree, and the transform step that folds a matrix into an object.
#include "document/objects/object.h"

#include "document/fills/gradient.h"
#include "document/objects/child_batch.h"
#include "geometry/kit/matrix.h"

namespace {

using tarnix::geometry::Box;

using tarnix::geometry::is_identity;

// The union of the boxes of the children whose node box is not empty; false when none counts.
bool union_of_children(const CQB_VemoObject& holder, Box* nodes, Box* exact) {
    bool any = false;
    for (const auto& child : holder.children) {
        if (child->node_bounds.is_zero()) {
            continue;
        }
        if (!any) {
            *nodes = child->node_bounds;
            *exact = child->bounds;
            any = true;
        } else {
            nodes->widen(child->node_bounds);
            exact->widen(child->bounds);
        }
    }
    if (!any) {
        *nodes = Box{};
        *exact = Box{};
    }
    return any;
}

}  // namespace

void tarnix::document::UniteChildBounds(CQB_VemoObject& container) {
    union_of_children(container, &container.node_bounds, &container.bounds);
}

const Box& CQB_VemoObject::GetBounds() const {
    return bounds;
}

const Box& CQB_VemoObject::GetNodeBounds() const {
    return node_bounds;
}

CQB_Matrix3x3 CQB_VemoObject::ComputeParentTransform() const {
    CQB_Matrix3x3 product;
    for (const CQB_VemoObject* up = parent; up != nullptr; up = up->parent) {
        product.Multiply(up->transform);
    }
    return product;
}

void CQB_VemoObject::TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) {
    if (!is_identity(m)) {
        MarkModified();
    }
    CQB_Matrix3x3 combined;
    CopyMatrix(transform, combined);
    combined.Multiply(m);
    if (flags & kTransformKeep) {
        transform = combined;
    }
    path_list.Transform(combined);
    if (style_outline) {
        style_outline->path_list.Transform(combined);
    }
    if (gradient) {
        gradient->Transform(m, flags);
    }
    const CQB_VemoPathList* shown = GetEffectivePathList(4);
    node_bounds = shown->nodeBoxUnion;
    bounds = shown->exactBoxUnion;
    // A plain object's members are drawn with it, so its box takes theirs in too.
    Box member_nodes;
    Box member_exact;
    if (union_of_children(*this, &member_nodes, &member_exact)) {
        if (node_bounds.is_zero()) {
            node_bounds = member_nodes;
            bounds = member_exact;
        } else {
            node_bounds.widen(member_nodes);
            bounds.widen(member_exact);
        }
    }
    if (rhinestone_object) {
        rhinestone_object->TransformPaths(m, flags);
    }
    if (!(flags & kTransformNoParentBounds)) {
        UpdateParentBounds();
    }
}

void CQB_VemoObject::UpdateBoundsFromPaths() {
    node_bounds = path_list.nodeBoxUnion;
    bounds = path_list.exactBoxUnion;
    UpdateBounds();
}

void CQB_VemoObject::UpdateBounds() {
    UpdateBoundsFromChildren();
    UpdateAncestorBounds();
}

void CQB_VemoObject::UpdateBoundsFromChildren() {
    for (const auto& child : children) {
        child->UpdateBoundsFromChildren();
    }
    if (!children.empty()) {
        union_of_children(*this, &node_bounds, &bounds);
    }
}

void CQB_VemoObject::UpdateParentBounds() {
    if (parent == nullptr) {
        return;
    }
    if (parent->children.empty()) {
        parent->node_bounds = Box{};
        parent->bounds = Box{};
        return;
    }
    if (tarnix::document::DeferBoundsOf(*parent)) {
        return;
    }
    union_of_children(*parent, &parent->node_bounds, &parent->bounds);
    parent->UpdateParentBounds();
}

void CQB_VemoObject::UpdateAncestorBounds() {
    if (parent == nullptr || tarnix::document::DeferBoundsOf(*parent)) {
        return;
    }
    union_of_children(*parent, &parent->node_bounds, &parent->bounds);
    parent->UpdateAncestorBounds();
}
