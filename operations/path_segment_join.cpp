// Path segment join: the passes over open sub-paths and the join of two selected end nodes.
#include "operations/path_segment_join.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "document/objects/object.h"
#include "document/page/selection_list.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"

namespace {

using tarnix::operations::kJoinMeetDistance;

bool meet(const CQB_VemoPathNode* a, const CQB_VemoPathNode* b) {
    return std::fabs(a->x - b->x) < kJoinMeetDistance && std::fabs(a->y - b->y) < kJoinMeetDistance;
}

// A copy keeps position, kind and join; its base is its position and its flags start afresh.
std::unique_ptr<CQB_VemoPathNode> copy_node(const CQB_VemoPathNode& node) {
    auto copy = tarnix::geometry::make_node(node.x, node.y, node.kind);
    copy->joinType = node.joinType;
    copy->reserved = node.reserved;
    return copy;
}

void append_range(CQB_VemoSubPath* a, const CQB_VemoSubPath& b, long from, long to) {
    const long step = from <= to ? 1 : -1;
    for (long i = from;; i += step) {
        a->AppendNode(copy_node(*b.nodes[static_cast<size_t>(i)]));
        if (i == to) {
            break;
        }
    }
}

void prepend_range(CQB_VemoSubPath* a, const CQB_VemoSubPath& b, long from, long to) {
    const long step = from <= to ? 1 : -1;
    for (long i = from;; i += step) {
        a->InsertNodeBefore(0, copy_node(*b.nodes[static_cast<size_t>(i)]));
        if (i == to) {
            break;
        }
    }
}

bool is_candidate(const CQB_VemoSubPath& s) {
    return !s.closed && s.nodes.size() >= 2;
}

// An object outside any tree belongs to whoever holds it and is left alone.
void detach_and_delete(CQB_VemoObject* object) {
    if (object->parent != nullptr) {
        object->parent->RemoveChild(object, true, nullptr);
    }
}

}  // namespace

CQB_VemoObjectUtilsPathSegmentJoin::~CQB_VemoObjectUtilsPathSegmentJoin() = default;
CQB_VemoObjectUtilsPathSegmentUnjoin::~CQB_VemoObjectUtilsPathSegmentUnjoin() = default;

int CQB_VemoObjectUtilsPathSegmentJoin::JoinSegments() {
    ObjectList list;
    CollectLeafDescendants(&list, 0);
    while (JoinPass(list) > 0) {
    }
    ObjectList spent;
    for (CQB_VemoObject* object : list) {
        const auto& sub_paths = object->path_list.subPaths;
        if (sub_paths.size() == 1 && sub_paths.front()->nodes.size() < 2) {
            spent.push_back(object);
        }
    }
    for (CQB_VemoObject* object : spent) {
        std::erase(leafObjects, object);
        std::erase(sources, object);
        detach_and_delete(object);
    }
    return 0;
}

int CQB_VemoObjectUtilsPathSegmentJoin::JoinPass(ObjectList& list) {
    if (list.size() < 2) {
        return 0;
    }
    std::map<CQB_VemoSubPath*, CQB_VemoObject*> owners;
    std::vector<CQB_VemoSubPath*> candidates;
    std::vector<CQB_VemoSubPath*> partners;
    for (CQB_VemoObject* object : list) {
        for (const auto& slot : object->path_list.subPaths) {
            if (is_candidate(*slot)) {
                owners[slot.get()] = object;
                candidates.push_back(slot.get());
                partners.push_back(slot.get());
            }
        }
    }
    ObjectList emptied;
    int joins = 0;
    for (CQB_VemoSubPath* a : candidates) {
        if (owners[a] == nullptr) {
            continue;
        }
        for (CQB_VemoSubPath*& b : partners) {
            if (b == nullptr || b == a) {
                continue;
            }
            const CQB_VemoPathNode* a_first = a->FirstNode();
            const CQB_VemoPathNode* a_last = a->LastNode();
            const long n = static_cast<long>(b->nodes.size());
            bool close = false;
            if (meet(a_last, b->FirstNode())) {
                append_range(a, *b, 1, n - 1);
            } else if (meet(a_first, b->LastNode())) {
                prepend_range(a, *b, n - 2, 0);
            } else if (meet(a_last, b->LastNode())) {
                close = meet(b->FirstNode(), a_first);
                append_range(a, *b, n - 2, 0);
            } else if (meet(a_first, b->FirstNode())) {
                prepend_range(a, *b, 1, n - 1);
            } else {
                continue;
            }
            if (close) {
                a->Close();
            }
            a->RefreshBounds();
            CQB_VemoSubPath* absorbed = b;
            CQB_VemoObject* owner = owners[absorbed];
            owners[absorbed] = nullptr;
            b = nullptr;
            owner->path_list.RemoveSubPath(absorbed);
            if (owner->path_list.subPaths.empty() &&
                std::find(emptied.begin(), emptied.end(), owner) == emptied.end()) {
                emptied.push_back(owner);
            }
            ++joins;
        }
        std::erase(partners, nullptr);
    }
    for (CQB_VemoObject* object : emptied) {
        std::erase(list, object);
        std::erase(leafObjects, object);
        std::erase(sources, object);
        detach_and_delete(object);
    }
    return joins;
}

bool CQB_VemoObjectUtilsPathSegmentJoin::JoinSelectedEndNodes(CQB_VemoNodeSelection* selection) {
    if (selection == nullptr || selection->entries.size() != 2) {
        return false;
    }
    const CQB_VemoNodeSelection::Entry first = selection->entries[0];
    const CQB_VemoNodeSelection::Entry second = selection->entries[1];
    CQB_VemoSubPath* a = first.sub_path;
    CQB_VemoSubPath* b = second.sub_path;
    CQB_VemoObject* owner_b = second.object;
    if (a == nullptr || b == nullptr || a == b || owner_b == nullptr || a->closed || b->closed ||
        a->nodes.empty() || b->nodes.empty()) {
        return false;
    }
    const bool p_first = first.node == a->FirstNode();
    const bool p_last = first.node == a->LastNode();
    const bool q_first = second.node == b->FirstNode();
    const bool q_last = second.node == b->LastNode();
    // A node inside a sub-path has no free side to join from: nothing may change.
    if (!(p_first || p_last) || !(q_first || q_last)) {
        return false;
    }
    const long n = static_cast<long>(b->nodes.size());
    if (p_first && q_first) {
        prepend_range(a, *b, 0, n - 1);
    } else if (p_first) {
        prepend_range(a, *b, n - 1, 0);
    } else if (q_first) {
        append_range(a, *b, 0, n - 1);
    } else {
        append_range(a, *b, n - 1, 0);
    }
    a->RefreshBounds();
    // The selection still points at b's nodes: clear it before b goes.
    selection->ClearNodeFlags();
    owner_b->path_list.RemoveSubPath(b);
    if (owner_b != first.object && owner_b->path_list.subPaths.empty()) {
        std::erase(leafObjects, owner_b);
        std::erase(sources, owner_b);
        detach_and_delete(owner_b);
    }
    return true;
}
