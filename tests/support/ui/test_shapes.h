// Small shapes the canvas tests place on a page.
#pragma once

#include <memory>

#include "document/objects/object.h"

namespace tarnix::test {

// A filled rectangle without a stroke from (x, y) inches, w by h inches.
inline std::unique_ptr<CQB_VemoObject> square(double x, double y, double w, double h) {
    auto made = std::make_unique<CQB_VemoObject>();
    made->kind = kKindShape;
    made->path_list.AddRectangle(x * 96, y * 96, (x + w) * 96, (y + h) * 96);
    made->stroke_type = kStrokeNone;
    made->UpdateBounds();
    return made;
}

}  // namespace tarnix::test
