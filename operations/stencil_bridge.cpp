// Stencil bridge: the band built from the drawn line, the objects it touches found, then welded
// with it in one merge or cut by it one by one.
#include "operations/stencil_bridge.h"

#include <algorithm>
#include <cmath>

#include "document/objects/object.h"
#include "document/page/page.h"
#include "geometry/kit/display_units.h"
#include "operations/clipper_adapter.h"
#include "operations/object_services.h"
#include "operations/shape_copy.h"

namespace {

using tarnix::operations::children_of;
using tarnix::operations::has_geometry;

constexpr std::uint32_t kWeldAttributes = kAttrStroke | kAttrFill | kAttrState;
constexpr std::uint32_t kPieceAttributes = kWeldAttributes | kAttrNames;

// Crossing outlines, or an object small enough to lie inside the band's bounds. The object
// model's overlap test only samples outline points, so a band laid straight across an edge
// with no corner on either side is missed; Clipper's intersection settles those.
bool touches(CQB_VemoObject* object, CQB_VemoObject* band) {
    if (band->path_list.subPaths.empty() || !object->GetBounds().meets(band->GetBounds())) {
        return false;
    }
    if (object->OverlapsSubPath(*band->path_list.subPaths[0]) ||
        object->GetBounds().within(band->GetBounds())) {
        return true;
    }
    std::unique_ptr<CQB_VemoObject> common = BooleanTwoObjectsWithClipper(band, object, 1, false);
    return common && !common->path_list.subPaths.empty();
}

// The glyph's plain copy for the group that stands in for a text.
std::unique_ptr<CQB_VemoObject> glyph_copy(CQB_VemoObject* glyph) {
    CQB_VemoObjectUtilsShapeCopy copier;
    copier.tolerance = 5.0;
    copier.scale = 1.0;
    copier.close = 1;
    copier.folders = 1;
    std::unique_ptr<CQB_VemoObject> copy = copier.CopyShape(glyph);
    if (copy) {
        glyph->CopyAttributesTo(copy.get(), kPieceAttributes);
    }
    return copy;
}

// The object minus the band, smoothed; null when nothing remains.
std::unique_ptr<CQB_VemoObject> minus_band(CQB_VemoObject* object, CQB_VemoObject* band) {
    std::unique_ptr<CQB_VemoObject> piece = BooleanTwoObjectsWithClipper(band, object, 2, true);
    return has_geometry(piece) ? std::move(piece) : nullptr;
}

}  // namespace

CQB_VemoObjectUtilsStencilBridge::~CQB_VemoObjectUtilsStencilBridge() = default;

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsStencilBridge::BuildBand(
    const CQB_Point<double>& start, const CQB_Point<double>& end, double width) {
    const double scale = tarnix::geometry::display_unit_scale();
    const double sx = start.x * scale, sy = start.y * scale;
    const double ex = end.x * scale, ey = end.y * scale;
    const double g = width * scale / 2;
    const double dx = ex - sx, dy = ey - sy;
    const double length = std::hypot(dx, dy);
    const double nx = length > 0 ? dy / length : 0.0;
    const double ny = length > 0 ? -dx / length : 0.0;
    std::unique_ptr<CQB_VemoObject> band = tarnix::operations::new_shape();
    band->path_list.MoveTo(sx + g * nx, sy + g * ny, 0);
    band->path_list.LineTo(ex + g * nx, ey + g * ny);
    band->path_list.LineTo(ex - g * nx, ey - g * ny);
    band->path_list.LineTo(sx - g * nx, sy - g * ny);
    band->path_list.FinishOpenSubPath(0);
    band->path_list.subPaths[0]->Close();
    band->path_list.RefreshBoundsAndNotify();
    return band;
}

std::int32_t CQB_VemoObjectUtilsStencilBridge::Bridge(CQB_VemoPage* page,
                                                      const CQB_Point<double>& start,
                                                      const CQB_Point<double>& end, double width,
                                                      bool negative,
                                                      tarnix::document::UndoAction* undo) {
    forget_changes();
    count = 0;
    // A band of no width would weld separate shapes into one object with nothing between them.
    if (!std::isfinite(width) || width <= 0.0) {
        return count;
    }
    std::unique_ptr<CQB_VemoObject> band = BuildBand(start, end, width);
    const ObjectList leaves = leafObjects;
    if (negative) {
        for (CQB_VemoObject* leaf : leaves) {
            CutBridge(leaf, band.get(), true);
        }
        return count;
    }

    // Every touched object of every leaf goes into one weld, so that a band across separate
    // shapes joins them all; the weld takes the first touched leaf's attributes.
    CQB_VemoObject* first_touched = nullptr;
    for (CQB_VemoObject* leaf : leaves) {
        const std::size_t before = pending.size();
        CollectTouched(leaf, band.get());
        if (first_touched == nullptr && pending.size() > before) {
            first_touched = leaf;
        }
    }
    if (pending.empty()) {
        restore();  // texts turned into groups go back: nothing touched, nothing changes
        return 0;
    }
    std::vector<CQB_VemoObject*> weld_list{band.get()};
    for (const auto& object : pending) {
        weld_list.push_back(object.get());
    }
    std::unique_ptr<CQB_VemoObject> weld = MergeObjectsWithClipper(weld_list, true);
    if (!has_geometry(weld) || page == nullptr) {
        restore();
        return 0;
    }
    // The first touched leaf may be a text that the collection replaced; it is still alive.
    first_touched->CopyAttributesTo(weld.get(), kWeldAttributes);
    CQB_VemoObject* raw = weld.get();
    if (!page->AddObject(raw, CQB_VemoPage::kAddToSelectedLayer, undo)) {
        restore();
        return 0;
    }
    weld.release();  // the page holds it now
    forget_changes();
    return count;
}

void CQB_VemoObjectUtilsStencilBridge::forget_changes() {
    pending.clear();
    changes_.clear();
}

void CQB_VemoObjectUtilsStencilBridge::restore() {
    // Newest first, so that every index is the one the object had when it left.
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
        std::unique_ptr<CQB_VemoObject> back;
        if (it->text) {
            if (it->group != nullptr) {
                it->parent->TakeChild(it->group);
            }
            back = std::move(it->text);
        } else {
            auto owned = std::find_if(pending.begin(), pending.end(),
                                      [&](const auto& p) { return p.get() == it->object; });
            if (owned == pending.end()) {
                continue;
            }
            back = std::move(*owned);
        }
        // Detaching folded the ancestors' transforms in; back under them, take them out again.
        CQB_VemoObject* object = back.get();
        CQB_Matrix3x3 unfold = it->folded;
        if (it->parent->AdoptChild(std::move(back), it->index) && InvertAffineMatrix(&unfold)) {
            object->TransformPaths(unfold, kTransformKeep);
        }
    }
    forget_changes();
    count = 0;
}

void CQB_VemoObjectUtilsStencilBridge::CollectTouched(CQB_VemoObject* object,
                                                      CQB_VemoObject* band) {
    if (object == nullptr) {
        return;
    }
    if (object->kind == kKindText) {
        std::unique_ptr<CQB_VemoObject> group = tarnix::operations::new_group();
        for (CQB_VemoObject* glyph : children_of(*object)) {
            if (touches(glyph, band)) {
                changes_.push_back({object, object->IndexOfChild(glyph), glyph, nullptr, nullptr,
                                    glyph->ComputeParentTransform()});
                pending.push_back(object->TakeChild(glyph));
            } else if (std::unique_ptr<CQB_VemoObject> copy = glyph_copy(glyph)) {
                group->AdoptChild(std::move(copy));
            }
        }
        CQB_VemoObject* parent = object->parent;
        if (parent != nullptr) {
            const int index = parent->IndexOfChild(object);
            const CQB_Matrix3x3 folded = object->ComputeParentTransform();
            std::unique_ptr<CQB_VemoObject> text = parent->TakeChild(object);
            CQB_VemoObject* placed = nullptr;
            if (!group->children.empty()) {
                placed = group.get();
                parent->AdoptChild(std::move(group), index);
            }
            changes_.push_back({parent, index, nullptr, std::move(text), placed, folded});
        }
        ++count;
        return;
    }
    if (CQB_VemoObject::IsContainerKind(object->kind)) {
        for (CQB_VemoObject* child : children_of(*object)) {
            CollectTouched(child, band);
        }
        return;
    }
    if (!touches(object, band)) {
        return;
    }
    CQB_VemoObject* parent = object->parent;
    if (parent == nullptr) {
        return;  // not the document's: the caller owns it
    }
    changes_.push_back({parent, parent->IndexOfChild(object), object, nullptr, nullptr,
                        object->ComputeParentTransform()});
    pending.push_back(parent->TakeChild(object));
    ++count;
}

void CQB_VemoObjectUtilsStencilBridge::CutBridge(CQB_VemoObject* object, CQB_VemoObject* band,
                                                 bool negative) {
    if (object == nullptr || !object->visible || object->locked) {
        return;
    }
    CQB_VemoObject* parent = object->parent;
    if (object->kind == kKindText) {
        if (parent == nullptr) {
            return;
        }
        std::unique_ptr<CQB_VemoObject> group = tarnix::operations::new_group();
        for (CQB_VemoObject* glyph : children_of(*object)) {
            std::unique_ptr<CQB_VemoObject> piece;
            if (touches(glyph, band)) {
                piece = minus_band(glyph, band);
                if (piece) {
                    glyph->CopyAttributesTo(piece.get(), kPieceAttributes);
                }
            } else {
                piece = glyph_copy(glyph);
            }
            if (piece) {
                group->AdoptChild(std::move(piece));
            }
        }
        const int index = parent->IndexOfChild(object);
        parent->TakeChild(object);
        parent->AdoptChild(std::move(group), index);
        ++count;
        return;
    }
    if (CQB_VemoObject::IsContainerKind(object->kind)) {
        for (CQB_VemoObject* child : children_of(*object)) {
            CutBridge(child, band, negative);
        }
        return;
    }
    if (parent == nullptr || !touches(object, band)) {
        return;
    }
    std::unique_ptr<CQB_VemoObject> piece = minus_band(object, band);
    if (!piece) {
        return;
    }
    object->CopyAttributesTo(piece.get(), kPieceAttributes);
    const int index = parent->IndexOfChild(object);
    parent->TakeChild(object);
    parent->AdoptChild(std::move(piece), index);
    ++count;
}
