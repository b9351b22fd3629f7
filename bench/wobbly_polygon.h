// The closed test polygon of the file benchmarks: `nodes` nodes on a circle of radius 20 with a
// sevenfold wobble, so that no two shapes write the same coordinates.
#pragma once

#include <cmath>
#include <memory>

#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"

inline void add_wobbly_polygon(CQB_VemoPathList& list, double cx, double cy, int seed, int nodes) {
    for (int k = 0; k < nodes; ++k) {
        const double a = 2 * M_PI * k / nodes;
        const double r = 20 + 3 * std::sin(a * 7 + seed);
        auto node = tarnix::geometry::make_node(cx + r * std::cos(a), cy + r * std::sin(a));
        if (k == 0) {
            list.BeginSubPathWithNode(std::move(node), 0);
        } else {
            list.AddNode(std::move(node));
        }
    }
    list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
}
