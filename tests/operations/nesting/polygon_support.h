// The point and bounds types several nesting test files read polygons with.
#pragma once

#include "operations/nesting/outline_polygon.h"

namespace nesting_test {

struct Xy {
    double x;
    double y;
};

struct Bounds {
    double x1, y1, x2, y2;
};

inline Bounds bounds_of(const CQB_VemoObjectUtilsNest_ObjectClipper& polygon) {
    Bounds b{};
    polygon.GetBounds(&b.x1, &b.y1, &b.x2, &b.y2);
    return b;
}

}  // namespace nesting_test
