// The walk every sub-path routine shares: leading controls skipped, a point node is a straight
// segment, a control node starts a cubic of three nodes (an incomplete trailing cubic ends it).
#pragma once

#include "geometry/path/path_node.h"

namespace tarnix::geometry {

inline size_t first_point_index(const tarnix::geometry::NodeVector& nodes) {
    size_t i = 0;
    while (i < nodes.size() && nodes[i]->IsControl()) {
        ++i;
    }
    return i;
}

// line(from, end) and cubic(from, c1, c2, end) receive the previous segment's end as `from`.
template <class Line, class Cubic>
void walk_segments(const tarnix::geometry::NodeVector& nodes, size_t start, Line&& line,
                   Cubic&& cubic) {
    size_t n = nodes.size();
    if (start >= n) {
        return;
    }
    CQB_VemoPathNode* from = nodes[start].get();
    for (size_t i = start + 1; i < n;) {
        CQB_VemoPathNode* node = nodes[i].get();
        if (!node->IsControl()) {
            line(from, node);
            from = node;
            ++i;
            continue;
        }
        if (i + 2 >= n) {
            return;
        }
        CQB_VemoPathNode* end = nodes[i + 2].get();
        cubic(from, node, nodes[i + 1].get(), end);
        from = end;
        i += 3;
    }
}

}  // namespace tarnix::geometry
