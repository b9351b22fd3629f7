// Hit tests of the canvas tools: the object tree search and the node and segment search.
#include "operations/hit_test.h"

#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/text/text_object.h"
#include "geometry/path/path_list.h"

namespace {

using namespace tarnix::operations;

constexpr double kNoHitYet = 99999;

bool is_text_on_path(const CQB_VemoObject& object) {
    const CQB_VemoObjectGroupText* text = AsText(const_cast<CQB_VemoObject*>(&object));
    return text != nullptr && text->layoutKind == CQB_VemoObjectGroupText::kOnPath;
}

// The node tool edits the path of a text on a path, not its letters.
CQB_VemoObject* path_hit_target(CQB_VemoObject* object) {
    if (object == nullptr || object->children.size() != 2) {
        return object;
    }
    CQB_VemoObject* first = object->children[0].get();
    CQB_VemoObject* second = object->children[1].get();
    if (is_text_on_path(*first)) {
        return second;
    }
    if (is_text_on_path(*second)) {
        return first;
    }
    return object;
}

void forget(CQB_VemoPathHitRecord* hit) {
    hit->node = nullptr;
    hit->segment = nullptr;
    hit->object = nullptr;
}

}  // namespace

CQB_VemoPathHitRecord::CQB_VemoPathHitRecord(const CQB_VemoPathHitRecord& other) {
    *this = other;
}

CQB_VemoPathHitRecord& CQB_VemoPathHitRecord::operator=(const CQB_VemoPathHitRecord& other) {
    if (this == &other) {
        return *this;
    }
    distance = other.distance;
    node = other.node;
    object = other.object;
    details.Assign(other.details);
    details.parameter = other.details.parameter;
    details.dragStart = other.details.dragStart;
    // The work buffer stays with the record that owns it.
    details.FreeCurve();
    segment = other.segment != nullptr ? &details : nullptr;
    return *this;
}

void CQB_VemoPathHitRecord::Clear() {
    details.FreeCurve();
    details = CQB_VemoPathHit{};
    distance = 0;
    node = nullptr;
    segment = nullptr;
    object = nullptr;
}

CQB_VemoObject* HitTestObjectTree(double x, double y, CQB_VemoObject* object, std::uint32_t flags) {
    if (object == nullptr || !object->IsVisible() || object->locked) {
        return nullptr;
    }
    if (object->kind == kKindLayer || object->kind == kKindRoot) {
        for (auto it = object->children.rbegin(); it != object->children.rend(); ++it) {
            if (CQB_VemoObject* found = HitTestObjectTree(x, y, it->get(), flags)) {
                return found;
            }
        }
        return nullptr;
    }
    if (!object->HitBounds(x, y, 1, 1)) {
        return nullptr;
    }
    if (!(flags & kHitOutline)) {
        return object;
    }
    std::uint32_t mode = (flags & kHitWideOutline) ? CQB_VemoPathList::kHitTestWideTolerance : 0;
    if ((flags & kHitUnfilledNearOutline) && !object->ExcludesImages()) {
        mode |= CQB_VemoPathList::kHitTestFillOnly;
    }
    return object->HitOutline(x, y, mode) ? object : nullptr;
}

bool HitTestObjectPath(double x, double y, CQB_VemoObject* object, CQB_VemoPathHitRecord* hit) {
    if (hit == nullptr) {
        return false;
    }
    CQB_VemoPathList* list =
        object != nullptr && !object->locked ? object->GetEffectivePathList(4) : nullptr;
    if (list == nullptr) {
        forget(hit);
        return false;
    }
    const bool blackout = IsBlackoutStyle(object->style);
    double node_distance = 0;
    CQB_VemoPathNode* node =
        list->FindNodeNear(x, y, blackout ? kNodeKindsOuterOnly : kNodeKinds, &node_distance);
    auto take_node = [&] {
        hit->distance = node_distance;
        hit->node = node;
        hit->segment = nullptr;
        hit->object = object;
        return true;
    };
    if (node != nullptr && node_distance <= kNodeAtOnce) {
        return take_node();
    }

    const double k = kInternalUnitsPerInch;
    CQB_VemoPathHit details;
    double segment_distance = 0;
    const int mode = blackout ? CQB_VemoPathList::kCopySkipInner : 0;
    const bool segment = list->FindNearestPoint(x * k, y * k, 0, &details, kSegmentTolerance, mode,
                                                &segment_distance) &&
                         segment_distance <= kSegmentTolerance;
    bool segment_wins = false;
    if (node != nullptr) {
        segment_wins =
            segment && segment_distance < node_distance && node_distance > kNodePreferred;
    } else if (segment) {
        segment_wins = true;
    } else {
        forget(hit);
        return false;
    }
    if (!segment_wins) {
        return take_node();
    }
    hit->node = nullptr;
    hit->details.Assign(details);
    hit->details.parameter = details.parameter;
    hit->segment = &hit->details;
    hit->distance = segment_distance;
    hit->object = object;
    return true;
}

bool HitTestSelectedPaths(double x, double y, CQB_VemoPage* page, CQB_VemoPathHitRecord* hit) {
    if (page == nullptr || hit == nullptr) {
        return false;
    }
    double best = kNoHitYet;
    int hits = 0;
    for (CQB_VemoObject* selected : page->selection.objects) {
        CQB_VemoObject* object = path_hit_target(selected);
        if (object == nullptr || !object->HitBounds(x, y, 0, 0)) {
            continue;
        }
        CQB_VemoPathHitRecord local;
        if (HitTestObjectPath(x, y, object, &local) && local.distance < best) {
            *hit = local;
            best = local.distance;
            ++hits;
        }
        local.Clear();
    }
    if (hits > 0) {
        return true;
    }
    CQB_VemoObject* under =
        path_hit_target(page->FindObjectAt(x, y, kPageSearchTolerance, kPageSearchTolerance));
    if (under != nullptr && HitTestObjectPath(x, y, under, hit)) {
        hit->object = under;
        return true;
    }
    hit->object = nullptr;
    return false;
}
