// Line shapes for the selection and distort tool tests.
#pragma once

#include <memory>

#include "document/objects/object.h"

namespace tarnix::test {

// A vertical line from (x, y0) to (x, y1) inches: a selection without width.
inline std::unique_ptr<CQB_VemoObject> vertical_line(double x, double y0, double y1) {
    auto made = std::make_unique<CQB_VemoObject>();
    made->kind = kKindShape;
    made->path_list.MoveTo(x * 96, y0 * 96, 0);
    made->path_list.LineTo(x * 96, y1 * 96);
    made->path_list.FinishOpenSubPath(0);
    made->UpdateBounds();
    return made;
}

}  // namespace tarnix::test
