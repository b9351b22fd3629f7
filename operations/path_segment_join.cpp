// Path segment join: the passes over open sub-paths and the join of two selected end nodes.
#include "operations/path_segment_join.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "document/objects/object.h"
#include "document/page/selection_list.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "operations/object_services.h"

namespace {

using tarnix::operations::delete_from_parent;
using tarnix::operations::kJoinMeetDistance;

bool same_place(const CQB_VemoPathNode* a, const CQB_VemoPathNode* b) {
    return a->x == b->x && a->y == b->y;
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

// Partner end points by 0.8-unit cell; a point that meets another lies in its cell or one of
// the eight around it. Each cell lists partner positions in ascending order.
class EndPointCells {
public:
    void add(const CQB_VemoPathNode* node, size_t position) {
        std::vector<size_t>& cell = cells_[key_of(cell_of(node->x), cell_of(node->y))];
        cell.insert(std::lower_bound(cell.begin(), cell.end(), position), position);
    }
    // Calls `visit` with the cells around the point; it answers the least position it takes.
    template <typename Visit>
    void around(const CQB_VemoPathNode* node, Visit&& visit) const {
        const std::int64_t cx = cell_of(node->x), cy = cell_of(node->y);
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto it = cells_.find(key_of(cx + dx, cy + dy));
                if (it != cells_.end()) {
                    visit(it->second);
                }
            }
        }
    }

private:
    static std::int64_t cell_of(double v) {
        // Far-off and non-finite coordinates share the edge cells; they are checked exactly anyway.
        const double cell = std::floor(v / kJoinMeetDistance);
        if (!(cell > -1e9)) {
            return -1000000000;
        }
        return cell < 1e9 ? static_cast<std::int64_t>(cell) : 1000000000;
    }
    static std::uint64_t key_of(std::int64_t x, std::int64_t y) {
        return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint64_t>(y & 0xffffffff);
    }
    std::unordered_map<std::uint64_t, std::vector<size_t>> cells_;
};

bool is_candidate(const CQB_VemoSubPath& s) {
    return !s.closed && s.nodes.size() >= 2;
}

}  // namespace

CQB_VemoObjectUtilsPathSegmentJoin::~CQB_VemoObjectUtilsPathSegmentJoin() = default;
CQB_VemoObjectUtilsPathSegmentUnjoin::~CQB_VemoObjectUtilsPathSegmentUnjoin() = default;

void CQB_VemoObjectUtilsPathSegmentJoin::KeepEnds(double tolerance) {
    // The end-point cells are kJoinMeetDistance wide: a wider tolerance would miss partners.
    tolerance_ = std::isfinite(tolerance) ? std::clamp(tolerance, 0.0, kJoinMeetDistance) : 0.0;
}

bool CQB_VemoObjectUtilsPathSegmentJoin::meet(const CQB_VemoPathNode* a,
                                              const CQB_VemoPathNode* b) const {
    const double dx = std::fabs(a->x - b->x), dy = std::fabs(a->y - b->y);
    if (tolerance_ >= 0) {
        return dx <= tolerance_ && dy <= tolerance_;
    }
    return dx < kJoinMeetDistance && dy < kJoinMeetDistance;
}

long CQB_VemoObjectUtilsPathSegmentJoin::skip_shared(const CQB_VemoPathNode* end,
                                                     const CQB_VemoPathNode* partner_end) const {
    return tolerance_ >= 0 && !same_place(end, partner_end) ? 0 : 1;
}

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
        delete_from_parent(object);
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
    // Partners keep their positions (absorbed ones become null), so the first partner in list
    // order is found through the cells with the same result as a scan of the whole list.
    std::unordered_map<CQB_VemoSubPath*, size_t> position_of;
    EndPointCells cells;
    for (size_t i = 0; i < partners.size(); ++i) {
        position_of[partners[i]] = i;
        cells.add(partners[i]->FirstNode(), i);
        cells.add(partners[i]->LastNode(), i);
    }
    ObjectList emptied;
    ObjectList grown;
    int joins = 0;
    for (CQB_VemoSubPath* a : candidates) {
        if (owners[a] == nullptr) {
            continue;
        }
        const size_t a_position = position_of[a];
        size_t next = 0;
        for (;;) {
            const CQB_VemoPathNode* a_first = a->FirstNode();
            const CQB_VemoPathNode* a_last = a->LastNode();
            size_t found = partners.size();
            const auto visit = [&](const std::vector<size_t>& cell) {
                for (auto it = std::lower_bound(cell.begin(), cell.end(), next);
                     it != cell.end() && *it < found; ++it) {
                    const CQB_VemoSubPath* b = partners[*it];
                    if (b == nullptr || b == a) {
                        continue;
                    }
                    if (meet(a_last, b->FirstNode()) || meet(a_first, b->LastNode()) ||
                        meet(a_last, b->LastNode()) || meet(a_first, b->FirstNode())) {
                        found = *it;
                        return;
                    }
                }
            };
            cells.around(a_first, visit);
            cells.around(a_last, visit);
            if (found == partners.size()) {
                break;
            }
            next = found + 1;
            CQB_VemoSubPath*& b = partners[found];
            const long n = static_cast<long>(b->nodes.size());
            bool close = false;
            if (meet(a_last, b->FirstNode())) {
                append_range(a, *b, skip_shared(a_last, b->FirstNode()), n - 1);
            } else if (meet(a_first, b->LastNode())) {
                prepend_range(a, *b, n - 1 - skip_shared(a_first, b->LastNode()), 0);
            } else if (meet(a_last, b->LastNode())) {
                close = meet(b->FirstNode(), a_first);
                append_range(a, *b, n - 1 - skip_shared(a_last, b->LastNode()), 0);
            } else {
                prepend_range(a, *b, skip_shared(a_first, b->FirstNode()), n - 1);
            }
            if (close) {
                // Close pulls a near end onto the start; kept ends get a closing segment.
                if (tolerance_ >= 0 && !same_place(a->LastNode(), a->FirstNode())) {
                    a->AppendNode(copy_node(*a->FirstNode()));
                }
                a->Close();
            }
            // The owner's bounds are refreshed once after the pass, not after every join.
            a->UpdateBounds();
            if (std::find(grown.begin(), grown.end(), owners[a]) == grown.end()) {
                grown.push_back(owners[a]);
            }
            // a is a partner too: later candidates must find its new ends.
            cells.add(a->FirstNode(), a_position);
            cells.add(a->LastNode(), a_position);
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
    }
    for (CQB_VemoObject* object : grown) {
        if (std::find(emptied.begin(), emptied.end(), object) == emptied.end()) {
            object->path_list.RefreshBoundsAndNotify();
        }
    }
    for (CQB_VemoObject* object : emptied) {
        std::erase(list, object);
        std::erase(leafObjects, object);
        std::erase(sources, object);
        delete_from_parent(object);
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
        delete_from_parent(owner_b);
    }
    return true;
}
