// The highlight box that every glyph owns.
#include "document/objects/box_object.h"

namespace {

// The glyph outline scale of a box: glyph outlines come in 1024 units to the em.
constexpr double kBoxGlyphScale = 96.0 / 1024.0;

}  // namespace

CQB_VemoObjectHiliteBox::CQB_VemoObjectHiliteBox() {
    kind = kKindHiliteBox;
    glyph_size_factor = kBoxGlyphScale;
}

CQB_VemoObjectHiliteBox::~CQB_VemoObjectHiliteBox() = default;

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectHiliteBox::NewInstance() const {
    return std::make_unique<CQB_VemoObjectHiliteBox>();
}

void CQB_VemoObjectHiliteBox::ResetGlyphSizeFactor() {
    glyph_size_factor = kBoxGlyphScale;
}

void CQB_VemoObjectHiliteBox::CopyMatrix(const CQB_Matrix3x3& from, CQB_Matrix3x3& to) {
    to = from;
    to.Multiply(transform_d);
}

void CQB_VemoObjectHiliteBox::SetBox(double width, double height) {
    ClearContents();
    auto outline = std::make_unique<CQB_VemoSubPath>();
    outline->MoveTo(0, 0);
    outline->LineTo(width, 0);
    outline->LineTo(width, height);
    outline->LineTo(0, height);
    outline->closed = 1;
    outline->UpdateBounds();
    top_left = outline->nodes[0].get();
    top_right = outline->nodes[1].get();
    bottom_right = outline->nodes[2].get();
    bottom_left = outline->nodes[3].get();
    path_list.AddSubPath(std::move(outline));
    UpdateBoundsFromPaths();
}

void CQB_VemoObjectHiliteBox::BindCorners() {
    const bool skip_holes = IsBlackoutStyle(style);
    CQB_VemoPathList* outlines = GetEffectivePathList(4);
    if (skip_holes && outlines->nestingStale) {
        outlines->ClassifyNesting();
    }
    for (const auto& sub_path : outlines->subPaths) {
        if ((skip_holes && sub_path->nestingState == kNestingInner) || sub_path->nodes.size() < 4) {
            continue;
        }
        top_left = sub_path->nodes[0].get();
        top_right = sub_path->nodes[1].get();
        bottom_right = sub_path->nodes[2].get();
        bottom_left = sub_path->nodes[3].get();
    }
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectHiliteBox::Duplicate(std::uint32_t copy_flags,
                                                                   std::uint32_t) const {
    auto copy = std::make_unique<CQB_VemoObjectHiliteBox>();
    if (copy_flags & kCopyId) {
        copy->id = id;
    }
    if (copy_flags & kCopyGeometry) {
        copy->path_list.AppendCopiesFrom(&path_list, 0);
    }
    copy->BindCorners();
    copy->bounds = bounds;
    copy->node_bounds = node_bounds;
    if (copy_flags & kCopyGeometry) {
        copy->SetTransform(transform, kTransformKeep);
    }
    return copy;
}
