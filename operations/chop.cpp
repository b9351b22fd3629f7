// Chop to a rectangle: targets sorted by their bounds, crossing ones intersected through Clipper.
#include "operations/chop.h"

#include <algorithm>
#include <memory>

#include "document/objects/object.h"
#include "geometry/kit/display_units.h"
#include "operations/clipper_adapter.h"
#include "operations/object_services.h"

namespace {

using tarnix::operations::delete_from_parent;
using tarnix::operations::has_geometry;

constexpr int kIntersection = 1;
constexpr std::uint32_t kPieceAttributes = kAttrNames | kAttrState | kAttrFill | kAttrStroke;

void collect_targets(CQB_VemoObject* object, CQB_VemoObjectUtilsBase::ObjectList* out,
                     bool skip_hidden_locked) {
    if (object == nullptr ||
        (skip_hidden_locked && (!object->IsVisible() || object->locked != 0))) {
        return;
    }
    if (tarnix::operations::is_text_kind(*object) || object->children.empty()) {
        out->push_back(object);
        return;
    }
    for (const auto& child : object->children) {
        collect_targets(child.get(), out, skip_hidden_locked);
    }
}

// A text becomes a group of its glyphs' pieces inside the rectangle, in the text's place; false
// (the text deleted) when no glyph left a piece.
bool chop_text(CQB_VemoObject* text, CQB_VemoObject* rectangle, const tarnix::geometry::Box& r) {
    auto group = tarnix::operations::new_group();
    for (const auto& glyph : text->children) {
        const auto& b = glyph->GetBounds();
        if (!b.meets(r)) {
            continue;
        }
        auto piece = BooleanTwoObjectsWithClipper(rectangle, glyph.get(), kIntersection, true);
        if (!has_geometry(piece)) {
            continue;
        }
        glyph->CopyAttributesTo(piece.get(), kPieceAttributes);
        group->AdoptChild(std::move(piece));
    }
    CQB_VemoObject* parent = text->parent;
    if (group->children.empty() || parent == nullptr) {
        delete_from_parent(text);
        return false;
    }
    if (!parent->AdoptChild(std::move(group), parent->IndexOfChild(text))) {
        return false;
    }
    delete_from_parent(text);
    return true;
}

// The object keeps its identity and place with the intersection as its outline; false (the
// object deleted) when the intersection is empty.
bool chop_object(CQB_VemoObject* object, CQB_VemoObject* rectangle) {
    auto piece = BooleanTwoObjectsWithClipper(rectangle, object, kIntersection, true);
    if (!has_geometry(piece)) {
        delete_from_parent(object);
        return false;
    }
    object->path_list.Clear();
    object->SetStyle(kStyleNormal, true);
    object->path_list.AppendCopiesFrom(&piece->path_list, 0);
    object->UpdateBoundsFromPaths();
    return true;
}

}  // namespace

void CollectChopTargets(const CQB_VemoObjectUtilsBase::ObjectList& objects,
                        CQB_VemoObjectUtilsBase::ObjectList* out, bool skip_hidden_locked) {
    if (out == nullptr) {
        return;
    }
    for (CQB_VemoObject* object : objects) {
        collect_targets(object, out, skip_hidden_locked);
    }
}

std::int32_t CQB_VemoObjectUtilsChop::SplitByRectangle(const double rectangle[4]) {
    ObjectList targets;
    CollectChopTargets(sources, &targets, skipHiddenAndLocked);
    const double scale = tarnix::geometry::display_unit_scale();
    // A rectangle drawn from right to left or bottom to top means the same rectangle.
    const tarnix::geometry::Box r{std::min(rectangle[0], rectangle[2]) * scale,
                                  std::min(rectangle[1], rectangle[3]) * scale,
                                  std::max(rectangle[0], rectangle[2]) * scale,
                                  std::max(rectangle[1], rectangle[3]) * scale};

    ObjectList outside;
    ObjectList crossing;
    for (CQB_VemoObject* target : targets) {
        const auto& b = target->GetBounds();
        const bool out = !b.meets(r);
        (out ? outside : crossing).push_back(target);
    }

    std::int32_t kept = 0;
    if (!crossing.empty()) {
        auto shape = tarnix::operations::new_shape();
        shape->path_list.AddRectangle(r.x1, r.y1, r.x2, r.y2);
        BakeContainerTransforms(crossing);
        for (CQB_VemoObject* target : crossing) {
            const bool has_piece = tarnix::operations::is_text_kind(*target)
                                       ? chop_text(target, shape.get(), r)
                                       : chop_object(target, shape.get());
            kept += has_piece ? 1 : 0;
        }
    }
    for (auto it = outside.rbegin(); it != outside.rend(); ++it) {
        delete_from_parent(*it);
    }
    return kept;
}
