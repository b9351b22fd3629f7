// Knockout: back minus front per back object, then the front intersected with the union of the
// backs, with an optional offset of the front.
#include "operations/knockout.h"

#include "document/objects/object.h"
#include "document/objects/object_order.h"
#include "geometry/kit/display_units.h"
#include "operations/boolean_operations.h"
#include "operations/object_services.h"
#include "operations/offset.h"

namespace {

constexpr std::uint32_t kFrontCopy = kAttrStroke | kAttrFill | kAttrState;
// Ranks that make an offset copy count as the front (or the back) in a two-object boolean.
constexpr std::int32_t kFrontOrder = 9999999;
constexpr std::int32_t kBackOrder = -999;

CQB_VemoOffsetSettings knockout_settings(double offset) {
    CQB_VemoOffsetSettings settings;
    settings.join = 2;
    settings.distance = offset * tarnix::geometry::display_unit_scale();
    settings.miterLimit = 8.0;
    settings.tolerance = 0.1;
    settings.smooth = 1;
    settings.outerOutlinesOnly = 0;
    settings.traceImages = 0;
    settings.threshold = 128;
    settings.corner = 75;
    settings.speckle = 2;
    settings.skipLocked = 0;
    settings.skipHidden = 0;
    return settings;
}

std::unique_ptr<CQB_VemoObject> offset_of(CQB_VemoObject* object, double offset) {
    CQB_VemoObjectUtilsOffset operation;
    operation.AddObject(object, 0);
    return operation.BuildOffsetOutlines(knockout_settings(offset));
}

// The intersection of two objects as a group (a layer result gives its pieces to a group).
std::unique_ptr<CQB_VemoObject> intersect_as_group(CQB_VemoObject* a, CQB_VemoObject* b) {
    CQB_VemoObjectUtilsBoolOp operation;
    operation.AddObject(a, 0);
    operation.AddObject(b, 0);
    std::unique_ptr<CQB_VemoObject> result =
        operation.Intersect(CQB_VemoObjectUtilsBoolOp::kSmooth | 0x4).take();
    if (!result || result->kind != kKindLayer) {
        return result;
    }
    std::unique_ptr<CQB_VemoObject> group = tarnix::operations::new_group();
    while (!result->children.empty()) {
        group->AdoptChild(result->TakeChild(result->GetChild(0)));
    }
    return group;
}

}  // namespace

CQB_VemoObjectUtilsKnockout::~CQB_VemoObjectUtilsKnockout() = default;

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsKnockout::Knockout(double offset) {
    if (sources.size() < 2) {
        return nullptr;
    }
    ObjectList ordered = sources;
    SortObjectsByOrder(ordered);
    CQB_VemoObject* front = ordered.back();
    ordered.pop_back();
    const ObjectList& backs = ordered;

    std::unique_ptr<CQB_VemoObject> layer = tarnix::operations::new_layer();
    layer->name.Set(L"<Knockout>");

    std::unique_ptr<CQB_VemoObject> grown;
    if (offset > 0) {
        grown = offset_of(front, offset);
        if (grown) {
            grown->order = kFrontOrder;
        }
    }
    for (CQB_VemoObject* back : backs) {
        CQB_VemoObjectUtilsBoolOp operation;
        operation.AddObject(back, 0);
        operation.AddObject(grown ? grown.get() : front, 0);
        std::unique_ptr<CQB_VemoObject> piece =
            operation
                .BackMinusFront(CQB_VemoObjectUtilsBoolOp::kGroupPieces |
                                CQB_VemoObjectUtilsBoolOp::kSmooth | 0x4)
                .take();
        if (piece) {
            piece->name.Set(L"Back");
            layer->AdoptChild(std::move(piece));
        }
    }
    grown.reset();

    CQB_VemoObjectUtilsBoolOp union_operation;
    for (CQB_VemoObject* back : backs) {
        union_operation.AddObject(back, 0);
    }
    std::unique_ptr<CQB_VemoObject> united =
        union_operation.Union(CQB_VemoObjectUtilsBoolOp::kSmooth).take();
    CQB_VemoObject* all_backs = united ? united.get() : backs.front();

    std::unique_ptr<CQB_VemoObject> over_backs = intersect_as_group(all_backs, front);
    if (!over_backs) {
        return layer;
    }
    if (offset < 0) {
        std::unique_ptr<CQB_VemoObject> shrunk = offset_of(front, offset);
        if (shrunk && !shrunk->path_list.subPaths.empty()) {
            shrunk->order = kBackOrder;
            std::unique_ptr<CQB_VemoObject> piece =
                intersect_as_group(shrunk.get(), over_backs.get());
            if (piece) {
                front->CopyAttributesTo(piece.get(), kFrontCopy);
                piece->name.Set(L"Front");
                layer->AdoptChild(std::move(piece));
            }
        }
    } else {
        front->CopyAttributesTo(over_backs.get(), kFrontCopy);
        over_backs->name.Set(L"Front");
        layer->AdoptChild(std::move(over_backs));
    }
    return layer;
}
