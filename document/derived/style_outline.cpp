// Style outlines: the shadow outline around an object, blackout holes, and making either
// permanent.
#include <memory>

#include "document/derived/derived_geometry.h"
#include "document/derived/outline_object.h"
#include "document/objects/object.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "geometry/scanline/shape.h"

namespace {

int join_of(std::uint32_t shadow_type) {
    switch (shadow_type) {
        case kShadowStraight:
            return 0;
        case kShadowRounded:
            return 1;
        default:
            return 2;
    }
}

bool has_nodes(CQB_VemoObject& object) {
    const CQB_VemoPathList* list = object.GetEffectivePathList(4);
    return list != nullptr && CountPathListNodes(*list) > 0;
}

// Rebuilds after a shadow setting changed, as every shadow setter does.
void rebuild_shadow(CQB_VemoObject& object) {
    object.style_outline.reset();
    if (object.style == kStyleShadow) {
        object.BuildStyleOutline();
    } else if (object.style == kStyleShadowBlackout) {
        object.BuildStyleOutline();
        object.holes_marked = 0;
        object.MarkBlackoutHoles(true);
    }
    object.SetStyle(object.style, true);
}

}  // namespace

void CQB_VemoObject::SetStyle(std::uint32_t new_style, bool rebuild) {
    if (style == kStyleMixed || new_style == kStyleMixed) {
        return;
    }
    if (new_style != style) {
        style = new_style;
        MarkModified();
    }
    if (!rebuild) {
        return;
    }
    switch (style) {
        case kStyleNormal:
            if (!style_outline) {
                return;
            }
            style_outline.reset();
            break;
        case kStyleShadow:
            BuildStyleOutline();
            break;
        case kStyleBlackout:
            MarkBlackoutHoles(false);
            return;
        case kStyleShadowBlackout:
            BuildStyleOutline();
            MarkBlackoutHoles(true);
            break;
        default:
            return;
    }
    SetTransform(transform, 0);
}

void CQB_VemoObject::SetShadowSize(double size) {
    if (size == shadow_size) {
        return;
    }
    shadow_size = size;
    MarkModified();
    rebuild_shadow(*this);
}

void CQB_VemoObject::SetShadowMiterLimit(double limit) {
    if (limit < 0) {
        return;
    }
    shadow_miter = limit;
    MarkModified();
    rebuild_shadow(*this);
}

void CQB_VemoObject::SetShadowType(std::uint32_t type, bool rebuild) {
    // 3 is the mixed value of several objects' shadow types.
    if (type > kShadowPointed) {
        return;
    }
    if (type != shadow_type) {
        shadow_type = type;
        ++g_change_counter;
    }
    if (!rebuild) {
        return;
    }
    style_outline.reset();
    if (style == kStyleShadowBlackout) {
        holes_marked = 0;
        MarkBlackoutHoles(true);
    }
    SetStyle(style, true);
}

void CQB_VemoObject::BuildStyleOutline() {
    tarnix::document::DerivedGeometry* geometry = tarnix::document::derived_geometry();
    if (style_outline || geometry == nullptr || !has_nodes(*this)) {
        return;
    }
    const int join = join_of(shadow_type);
    const double miter = shadow_type == kShadowPointed ? shadow_miter : 8.0;
    style_outline = geometry->Offset(*this, GetShadowDistance(), join, miter);
    if (style_outline) {
        style_outline->TransformPaths(ComputeParentTransform(), 1);
    }
}

void CQB_VemoObject::BuildStyleOutlineStepwise() {
    if (style_outline || !has_nodes(*this)) {
        return;
    }
    CQB_VemoObject* source = this;
    for (double step = 5; shadow_size / 100 * 1024 > step; step += 5) {
        CQB_VemoObjectLivarot reader;
        reader.InitFromObject(source, 1);
        std::unique_ptr<tarnix::geometry::Shape> grown =
            reader.MakeOffsetShape(5, join_of(shadow_type));
        auto outline = std::make_unique<CQB_VemoObjectLivarot>();
        outline->SetFromShape(grown.get());
        style_outline = std::move(outline);
        source = style_outline.get();
    }
    if (style_outline) {
        CQB_VemoPathList* list = style_outline->GetEffectivePathList(4);
        if (list != nullptr) {
            MarkClosedSubPaths(list);
        }
    }
}

void CQB_VemoObject::MarkBlackoutHoles(bool use_outline) {
    if (holes_marked) {
        return;
    }
    if (!use_outline) {
        path_list.ClassifyNesting();
        return;
    }
    if (!style_outline) {
        BuildStyleOutline();
    }
    if (style_outline) {
        style_outline->path_list.ClassifyNesting();
    }
}

void CQB_VemoObject::ApplyStyleToPaths() {
    if (style == kStyleNormal) {
        return;
    }
    if (style_outline) {
        path_list.Clear();
        path_list.AppendCopiesFrom(&style_outline->path_list, 0);
        if (IsBlackoutStyle(style)) {
            path_list.ClassifyNesting();
            path_list.RemoveInnerSubPaths();
        }
        path_list.UpdateBounds();
        style_outline.reset();
    }
    style = kStyleNormal;
    MarkModified();
}

void CQB_VemoObject::RemoveInnerSubPaths() {
    path_list.RemoveInnerSubPaths();
}
