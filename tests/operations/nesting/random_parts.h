// Random star-like parts for the nesting tests: 5 to 12 corners within `size` of their centre.
#pragma once

#include <cmath>
#include <memory>
#include <random>

#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "operations/object_services.h"

namespace nesting_test {

inline std::unique_ptr<CQB_VemoObject> random_part_shape(std::mt19937& rng, double cx, double cy,
                                                         double size) {
    std::uniform_real_distribution<double> unit(0.3, 1.0);
    std::uniform_int_distribution<int> vertices(5, 12);
    auto shape = tarnix::operations::new_shape();
    const int n = vertices(rng);
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        const double r = size * unit(rng);
        if (k == 0) {
            shape->path_list.MoveTo(cx + r * std::cos(a), cy + r * std::sin(a), 0);
        } else {
            shape->path_list.LineTo(cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
    shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    return shape;
}

}  // namespace nesting_test
