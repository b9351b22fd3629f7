// The plain point and the bounds helper several effect test files share.
#pragma once

#include "document/objects/object.h"
#include "geometry/kit/box.h"

namespace effect_test {

struct Point {
    double x, y;
};

inline tarnix::geometry::Box bounds_of(CQB_VemoObject* object) {
    object->UpdateBoundsDeep(true);
    return object->GetBounds();
}

}  // namespace effect_test
