// Path utilities of every design object: counts, node search and insertion, reversing, closing
// and the importers' shift.
#include <algorithm>

#include "document/objects/object.h"
#include "geometry/kit/cubic_bezier.h"

namespace {

CQB_Point<double> at(const CQB_VemoPathNode* node) {
    return {node->x, node->y};
}

// Inserts `node` into its sub-path right after `after`, linked between it and its successor.
bool insert_after(CQB_VemoPathNode* after, std::unique_ptr<CQB_VemoPathNode> node) {
    CQB_VemoSubPath* owner = after->owner;
    if (owner == nullptr) {
        return false;
    }
    const auto it = std::find_if(owner->nodes.begin(), owner->nodes.end(),
                                 [after](const auto& entry) { return entry.get() == after; });
    if (it == owner->nodes.end()) {
        return false;
    }
    owner->InsertNodeBefore(static_cast<std::size_t>(it - owner->nodes.begin()) + 1,
                            std::move(node));
    return true;
}

}  // namespace

void CQB_VemoObject::ReverseSubPaths() {
    for (auto& sub_path : path_list.subPaths) {
        sub_path->Reverse();
    }
    if (!path_list.subPaths.empty()) {
        ++g_change_counter;
    }
}

void CQB_VemoObject::CloseOpenSubPaths() {
    bool any = false;
    for (auto& sub_path : path_list.subPaths) {
        if (!sub_path->closed) {
            sub_path->Close();
            any = any || sub_path->closed;
        }
    }
    if (any) {
        ++g_change_counter;
    }
}

int CQB_VemoObject::CountSubPaths() {
    return static_cast<int>(GetEffectivePathList(4)->subPaths.size());
}

int CQB_VemoObject::CountNodes() {
    return static_cast<int>(CountPathListNodes(*GetEffectivePathList(4)));
}

int CQB_VemoObject::CountAnchors() {
    return static_cast<int>(CountPathListAnchors(*GetEffectivePathList(4)));
}

void CQB_VemoObject::ShiftAndFlipY(double dx, double extra, double dy, double height, bool flip) {
    for (const auto& child : children) {
        child->ShiftAndFlipY(dx, extra, dy, height, flip);
    }
    path_list.OffsetAndFlipBase(dx, dy, height, flip);
}

CQB_VemoPathNode* CQB_VemoObject::FindNodeAt(double x, double y, std::uint32_t flags) {
    if (IsBlackoutStyle(style)) {
        flags |= CQB_VemoPathList::kSearchSkipInner;
    }
    return GetEffectivePathList(4)->FindNodeAt(x, y, static_cast<int>(flags));
}

CQB_VemoPathNode* CQB_VemoObject::FindNodeNear(double x, double y, std::uint32_t flags,
                                               double* distance) {
    if (IsBlackoutStyle(style)) {
        flags |= CQB_VemoPathList::kSearchSkipInner;
    }
    return GetEffectivePathList(4)->FindNodeNear(x, y, static_cast<int>(flags), distance);
}

bool CQB_VemoObject::InsertNodeOnSegment(double x, double y, CQB_VemoPathNode* from,
                                         CQB_VemoPathNode* to) {
    if (from == nullptr || to == nullptr) {
        return false;
    }
    const CQB_Point<double> p{x * kInternalUnitsPerInch, y * kInternalUnitsPerInch};
    CQB_VemoPathNode* c1 = from->next;
    if (c1 == nullptr || !c1->IsControl()) {
        const CQB_Point<double> a = at(from);
        const CQB_Point<double> d = at(to) - a;
        const double length2 = d.SquaredLength();
        double t = length2 != 0 ? (p - a).Dot(d) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        auto node = tarnix::geometry::make_node(a.x + t * d.x, a.y + t * d.y);
        return insert_after(from, std::move(node));
    }
    CQB_VemoPathNode* c2 = c1->next;
    if (c2 == nullptr) {
        return false;
    }
    CQB_VemoCubicBezier curve{at(from), at(c1), at(c2), at(to)};
    CQB_Point<double> nearest;
    double t = 0;
    NearestPointOnCubic(curve, p, &nearest, &t);
    CQB_VemoCubicBezier first, second;
    curve.Split(t, &first, &second);
    c1->PlaceAt(first.p1.x, first.p1.y);
    c2->PlaceAt(second.p2.x, second.p2.y);
    auto before = tarnix::geometry::make_node(first.p2.x, first.p2.y, kNodeControl);
    auto split = tarnix::geometry::make_node(first.p3.x, first.p3.y);
    auto after = tarnix::geometry::make_node(second.p1.x, second.p1.y, kNodeControl);
    CQB_VemoPathNode* before_raw = before.get();
    CQB_VemoPathNode* split_raw = split.get();
    return insert_after(c1, std::move(before)) && insert_after(before_raw, std::move(split)) &&
           insert_after(split_raw, std::move(after));
}
