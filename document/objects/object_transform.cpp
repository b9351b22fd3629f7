// Placing a design object: position and size, the transform steps and the saved transform state.
#include <cmath>
#include <numbers>

#include "document/objects/object.h"

#include "document/fills/gradient.h"
#include "geometry/kit/matrix.h"

namespace {

using tarnix::geometry::is_identity;
using tarnix::geometry::product;
using tarnix::geometry::scaling;
using tarnix::geometry::translation;

void reset_matrices(CQB_VemoObject& object) {
    object.transform = CQB_Matrix3x3{};
    object.transform_b = CQB_Matrix3x3{};
    object.transform_c = CQB_Matrix3x3{};
    object.transform_d = CQB_Matrix3x3{};
    object.transform_e = CQB_Matrix3x3{};
}

}  // namespace

// Position and size.

void CQB_VemoObject::GetPosition(double* x, double* y) const {
    *x = bounds.x1 / kInternalUnitsPerInch;
    *y = bounds.y1 / kInternalUnitsPerInch;
}

double CQB_VemoObject::GetLeft() const {
    return bounds.x1 / kInternalUnitsPerInch;
}

double CQB_VemoObject::GetTop() const {
    return bounds.y1 / kInternalUnitsPerInch;
}

bool CQB_VemoObject::SetPosition(double x, double y) {
    TranslateBy(x - GetLeft(), y - GetTop(), kTransformKeep | kTransformNoParentBounds);
    UpdateBounds();
    return true;
}

void CQB_VemoObject::SetLeft(double x) {
    SetPosition(x, GetTop());
}

void CQB_VemoObject::SetTop(double y) {
    SetPosition(GetLeft(), y);
}

void CQB_VemoObject::GetCenter(double* x, double* y) const {
    *x = (bounds.x1 + (bounds.x2 - bounds.x1) / 2) / kInternalUnitsPerInch;
    *y = (bounds.y1 + (bounds.y2 - bounds.y1) / 2) / kInternalUnitsPerInch;
}

double CQB_VemoObject::GetWidth() const {
    return (bounds.x2 - bounds.x1) / kInternalUnitsPerInch;
}

double CQB_VemoObject::GetHeight() const {
    return (bounds.y2 - bounds.y1) / kInternalUnitsPerInch;
}

void CQB_VemoObject::GetSize(double* w, double* h) const {
    *w = GetWidth();
    *h = GetHeight();
}

bool CQB_VemoObject::SetWidth(double w) {
    return SetSize(w, GetHeight());
}

bool CQB_VemoObject::SetHeight(double h) {
    return SetSize(GetWidth(), h);
}

bool CQB_VemoObject::SetSize(double w, double h) {
    const double cw = GetWidth();
    const double ch = GetHeight();
    const bool mirror_x = w < 0;
    const bool mirror_y = h < 0;
    w = std::fabs(w);
    h = std::fabs(h);
    if (keep_aspect_ratio && cw != 0 && ch != 0) {
        // A side given as 0 follows the other one, as any changed side does.
        if (h == 0 || (w != 0 && w != cw)) {
            h = ch / cw * w;
        } else if (w == 0 || w == cw) {
            w = cw / ch * h;
        }
    }
    // A zero size on either side would divide by zero: that side keeps its scale.
    double sx = (w == 0 || cw == 0) ? 1 : w / cw;
    double sy = (h == 0 || ch == 0) ? 1 : h / ch;
    if (mirror_x) {
        sx = -sx;
    }
    if (mirror_y) {
        sy = -sy;
    }
    StretchBy(sx, sy, kTransformKeep | kTransformNoParentBounds);
    UpdateBounds();
    return true;
}

const CQB_VemoObject::Box& CQB_VemoObject::GetStrokeBounds() {
    stroke_bounds = {bounds.x1 - stroke_width, bounds.y1 - stroke_width, bounds.x2 + stroke_width,
                     bounds.y2 + stroke_width};
    return stroke_bounds;
}

// Transform steps.

void CQB_VemoObject::TranslateBy(double dx, double dy, std::uint32_t flags) {
    if (dx != 0 || dy != 0) {
        MarkModified();
    }
    TransformPaths(translation(dx * kInternalUnitsPerInch, dy * kInternalUnitsPerInch), flags);
}

void CQB_VemoObject::StretchBy(double sx, double sy, std::uint32_t flags) {
    if (sx != 1 || sy != 1) {
        MarkModified();
    }
    TransformPaths(scaling(sx, sy), flags);
}

void CQB_VemoObject::RotateSkew(double angle_a, double angle_b, double, double,
                                std::uint32_t flags) {
    if (angle_a != 0 || angle_b != 0) {
        MarkModified();
    }
    const double cx = rotation_center.x * kInternalUnitsPerInch;
    const double cy = rotation_center.y * kInternalUnitsPerInch;
    const double ra = angle_a * std::numbers::pi / 180;
    const double rb = angle_b * std::numbers::pi / 180;
    const CQB_Matrix3x3 turn{
        {std::cos(ra), -std::sin(rb), 0, std::sin(ra), std::cos(rb), 0, 0, 0, 1}};
    CQB_Matrix3x3 m = translation(-cx, -cy);
    m.Multiply(turn);
    m.Multiply(translation(cx, cy));
    TransformPaths(m, flags);
}

bool CQB_VemoObject::Rotate(double angle) {
    RotateSkew(angle, rotate_type == kRotateSkew ? 0 : angle, 0, 0,
               kTransformKeep | kTransformNoParentBounds);
    UpdateBounds();
    return true;
}

bool CQB_VemoObject::Skew(double angle_a, double angle_b) {
    RotateSkew(angle_a, angle_b, 0, 0, kTransformKeep | kTransformNoParentBounds);
    UpdateBounds();
    return true;
}

void CQB_VemoObject::FlipHorizontal(bool about_x, double x) {
    const double left = GetLeft();
    const double top = GetTop();
    const double w = GetWidth();
    const double h = GetHeight();
    const double new_left = about_x ? 2 * x - left - w : left;
    SetSize(-w, h);
    SetPosition(new_left, top);
    MarkModified();
}

void CQB_VemoObject::FlipVertical(bool about_y, double y) {
    const double left = GetLeft();
    const double top = GetTop();
    const double w = GetWidth();
    const double h = GetHeight();
    const double new_top = about_y ? 2 * y - top - h : top;
    SetSize(w, -h);
    SetPosition(left, new_top);
    MarkModified();
}

void CQB_VemoObject::ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t flags) {
    if (!is_identity(m)) {
        MarkModified();
    }
    CQB_Matrix3x3 combined;
    CopyMatrix(transform, combined);
    combined.Multiply(m);
    if (flags & kTransformBake) {
        if (!(flags & kTransformLeaveNodes)) {
            if (flags & kTransformBakeBefore) {
                path_list.RefreshNodes();
            }
            path_list.Transform(combined);
            path_list.RefreshNodes();
            if (style_outline) {
                style_outline->path_list.RefreshNodes();
            }
        }
        reset_matrices(*this);
    } else {
        if (!(flags & kTransformLeaveNodes)) {
            path_list.Transform(combined);
            if (style_outline) {
                style_outline->path_list.Transform(combined);
            }
        }
        transform = combined;
    }
    if (gradient) {
        gradient->SyncControlPoints();
    }
}

void CQB_VemoObject::ApplyMatrixToChildren(const CQB_Matrix3x3& m, std::uint32_t flags) {
    CQB_Matrix3x3 product = transform;
    product.Multiply(m);
    for (const auto& child : children) {
        child->ApplyMatrix(product, flags);
    }
    transform = transform_b = transform_c = transform_d = CQB_Matrix3x3{};
}

void CQB_VemoObject::ApplyIdentity(std::uint32_t flags) {
    ApplyMatrix(CQB_Matrix3x3{}, flags);
}

void CQB_VemoObject::ApplyIdentityToTopContainer(std::uint32_t flags) {
    GetRootChild(this)->ApplyIdentity(flags);
}

void CQB_VemoObject::SetTransform(const CQB_Matrix3x3& m, std::uint32_t flags) {
    if (flags & kTransformKeep) {
        transform = m;
    }
    if (flags & kTransformLeaveNodes) {
        return;
    }
    path_list.Transform(m);
    if (style_outline) {
        style_outline->TransformPaths(m, 0);
    }
    SetBoundsFromPathList(*GetEffectivePathList(4));
}

void CQB_VemoObject::ComposeAndApply(const CQB_Matrix3x3& m, std::uint32_t flags) {
    if (!is_identity(m)) {
        MarkModified();
    }
    CQB_Matrix3x3 combined;
    CopyMatrix(transform, combined);
    combined.Multiply(m);
    // The glyph layout matrices wrap the edit: b and c before it, e after it.
    CQB_Matrix3x3 shown = transform_b;
    shown.Multiply(transform_c);
    shown.Multiply(combined);
    shown.Multiply(transform_e);
    if (flags & kTransformKeep) {
        transform = combined;
    }
    if (flags & kTransformLeaveNodes) {
        return;
    }
    path_list.Transform(shown);
    if (style_outline) {
        style_outline->path_list.Transform(shown);
    }
    const CQB_VemoPathList* effective = GetEffectivePathList(4);
    node_bounds = effective->nodeBoxUnion;
    bounds = effective->exactBoxUnion;
    UpdateParentBounds();
}

void CQB_VemoObject::TranslateRaw(double dx, double dy, std::uint32_t flags) {
    if (dx != 0 || dy != 0) {
        MarkModified();
    }
    ComposeAndApply(translation(dx * kInternalUnitsPerInch, dy * kInternalUnitsPerInch), flags);
}

void CQB_VemoObject::StretchRaw(double sx, double sy, std::uint32_t flags) {
    if (sx != 1 || sy != 1) {
        MarkModified();
    }
    ComposeAndApply(scaling(sx, sy), flags);
}

void CQB_VemoObject::ApplyPerspective(const CQB_Matrix3x3& m, std::uint32_t flags) {
    MarkModified();
    CQB_VemoPathList* effective = GetEffectivePathList(4);
    effective->ProjectFromBase(m);
    if (flags & kTransformBakeAfter) {
        effective->RefreshNodes();
    }
    node_bounds = effective->nodeBoxUnion;
    bounds = effective->exactBoxUnion;
    UpdateParentBounds();
}

void CQB_VemoObject::RefreshGeometry(std::uint32_t flags) {
    TransformPaths(CQB_Matrix3x3{}, flags);
}

void CQB_VemoObject::RefreshTopContainer() {
    if (parent == nullptr || parent->kind == kKindRoot) {
        return;
    }
    GetRootChild(this)->TransformPaths(CQB_Matrix3x3{}, 0);
}

void CQB_VemoObject::CommitTransform(const CQB_Matrix3x3& m, std::uint32_t flags) {
    const CQB_Matrix3x3 combined = product(transform, m);
    if (flags & 1) {
        GetEffectivePathList(kEffectiveAll)->RefreshNodes();
    } else {
        if (flags & 2) {
            path_list.RefreshNodes();
        }
        if ((flags & 4) && style_outline) {
            style_outline->path_list.RefreshNodes();
        }
    }
    for (const auto& child : children) {
        child->CommitTransform(combined, flags);
    }
    reset_matrices(*this);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObject::CopyFromChildren() {
    return nullptr;
}

void CQB_VemoObject::ResetTransforms() {
    path_list.RefreshNodes();
    if (style_outline) {
        style_outline->path_list.RefreshNodes();
    }
    for (const auto& child : children) {
        child->ResetTransforms();
    }
    reset_matrices(*this);
}

void CQB_VemoObject::PushTransformToChildren() {
    if (!IsGroupOrLayer()) {
        return;
    }
    for (const auto& child : children) {
        child->ApplyTransformFromParent(transform);
    }
    transform = CQB_Matrix3x3{};
}

void CQB_VemoObject::ApplyTransformFromParent(const CQB_Matrix3x3& m) {
    if (!IsGroupOrLayer()) {
        TransformPaths(m, kTransformKeep | kTransformNoParentBounds);
        return;
    }
    const CQB_Matrix3x3 combined = product(transform, m);
    for (const auto& child : children) {
        child->ApplyTransformFromParent(combined);
    }
    transform = CQB_Matrix3x3{};
}

void CQB_VemoObject::PushTransformPreview() {
    if (children.empty()) {
        return;
    }
    TransformPaths(transform, 1);
    for (const auto& child : children) {
        child->PushTransformPreview();
    }
    transform = CQB_Matrix3x3{};
}

void CQB_VemoObject::ApplyTransformOf(const CQB_VemoObject* other, bool up_the_tree) {
    if (other == nullptr) {
        return;
    }
    // One product for the whole chain: each step shown from the base positions on its own would
    // leave only the outermost visible.
    CQB_Matrix3x3 chain = other->transform;
    if (up_the_tree) {
        for (const CQB_VemoObject* up = other->parent; up != nullptr; up = up->parent) {
            chain.Multiply(up->transform);
        }
    }
    TransformPaths(chain, 1);
}

void CQB_VemoObject::TransformNodeLists(const std::vector<std::vector<CQB_VemoPathNode*>>& lists) {
    const auto& m = transform.m;
    for (const auto& list : lists) {
        for (CQB_VemoPathNode* node : list) {
            if (node == nullptr) {
                continue;
            }
            const double x = node->x0 * m[0] + node->y0 * m[3] + m[6];
            const double y = node->x0 * m[1] + node->y0 * m[4] + m[7];
            node->x0 = node->x = x;
            node->y0 = node->y = y;
        }
    }
}

// The saved state of an interactive edit.

void CQB_VemoObject::SaveTransformState() {
    saved_transform = transform;
    saved_stroke_width = stroke_width;
    saved_rotation_center = rotation_center;
    for (const auto& child : children) {
        child->SaveTransformState();
    }
    if (gradient) {
        gradient->SavePlacement();
    }
    if (rhinestone_object) {
        rhinestone_object->SaveTransformState();
    }
}

void CQB_VemoObject::RestoreStrokeWidth() {
    stroke_width = saved_stroke_width;
    for (const auto& child : children) {
        child->RestoreStrokeWidth();
    }
}

void CQB_VemoObject::RestoreTransformState() {
    RestoreStrokeWidth();
    rotation_center = saved_rotation_center;
    SetTransform(saved_transform, kTransformKeep | kTransformNoParentBounds);
    UpdateBounds();
    if (gradient) {
        gradient->RestoreSavedPlacement();
    }
    if (rhinestone_object) {
        rhinestone_object->RestoreTransformState();
    }
}

// Matrices up the tree.

void CQB_VemoObject::GetParentTransform(CQB_Matrix3x3* out) const {
    *out = ComputeParentTransform();
}

void CQB_VemoObject::GetFullTransform(CQB_Matrix3x3* out) const {
    *out = product(transform, ComputeParentTransform());
}

void CQB_VemoObject::AccumulateTransforms(const CQB_VemoObject* object, CQB_Matrix3x3* m) {
    if (object == nullptr) {
        return;
    }
    std::vector<const CQB_VemoObject*> chain;
    for (const CQB_VemoObject* up = object->parent; up != nullptr; up = up->parent) {
        chain.push_back(up);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        m->Multiply((*it)->transform);
    }
    m->Multiply(object->transform);
}

CQB_VemoObject* CQB_VemoObject::GetRootChild(CQB_VemoObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    while (object->parent != nullptr && object->parent->kind != kKindRoot) {
        object = object->parent;
    }
    return object;
}

CQB_VemoObject* CQB_VemoObject::GetContainingLayer() const {
    if (parent == nullptr || parent->kind == kKindRoot) {
        return nullptr;
    }
    return GetRootChild(parent);
}

bool CQB_VemoObject::PrintRaster(CQB_DrawContext*, std::uint32_t, const CQB_VemoOutputTransform&) {
    return false;
}
