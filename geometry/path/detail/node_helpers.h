// Small vector and node helpers shared by the node-editing, pen and drag code.
#pragma once

#include <cmath>
#include <cstddef>

#include "geometry/path/sub_path.h"

namespace tarnix::geometry::detail {

struct Vec {
    double x = 0, y = 0;
    Vec operator+(Vec o) const { return {x + o.x, y + o.y}; }
    Vec operator-(Vec o) const { return {x - o.x, y - o.y}; }
    Vec operator*(double s) const { return {x * s, y * s}; }
};

inline double norm(Vec v) {
    return std::hypot(v.x, v.y);
}

// The unit vector; a zero vector gives no offset.
inline Vec unit(Vec v) {
    double l = norm(v);
    return l > 0 ? Vec{v.x / l, v.y / l} : Vec{};
}

inline Vec pos(const CQB_VemoPathNode* node) {
    return {node->x, node->y};
}

inline void set_pos(CQB_VemoPathNode* node, Vec p) {
    node->PlaceAt(p.x, p.y);
}

constexpr size_t kAbsent = static_cast<size_t>(-1);

inline size_t index_of(const NodeVector& nodes, const CQB_VemoPathNode* node) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].get() == node) {
            return i;
        }
    }
    return kAbsent;
}

// Deletes the nodes lo..hi (inclusive) in one range and renews every link.
void erase_nodes(CQB_VemoSubPath* subPath, size_t lo, size_t hi);

}  // namespace tarnix::geometry::detail
