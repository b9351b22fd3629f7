// Glyph-like outlines shared by the operation benchmarks.
#pragma once

#include <memory>

#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "operations/object_services.h"

namespace tarnix::bench {

inline constexpr double kGlyphInch = 96;

// Glyph-like outlines half an inch high, each touching its neighbours as script letters do:
// a ring (o), a stem with a bowl (b), an s-curve and a pointed arch with a counter (A).
inline std::unique_ptr<CQB_VemoObject> glyph(int index, double x, double y) {
    auto shape = tarnix::operations::new_shape();
    CQB_VemoPathList& list = shape->path_list;
    const double w = 0.4 * kGlyphInch, h = 0.5 * kGlyphInch;
    switch (index % 4) {
        case 0:
            list.AddEllipse({x, y + 0.2 * h, x + w, y + h});
            list.AddEllipse({x + 0.25 * w, y + 0.35 * h, x + 0.75 * w, y + 0.85 * h});
            break;
        case 1:
            list.AddRectangle(x, y, x + 0.2 * w, y + h);
            list.AddEllipse({x + 0.1 * w, y + 0.4 * h, x + w, y + h});
            list.AddEllipse({x + 0.35 * w, y + 0.55 * h, x + 0.8 * w, y + 0.9 * h});
            break;
        case 2: {
            list.MoveTo(x + w, y + 0.25 * h, 0);
            CQB_VemoSubPath* s = list.openSubPath;
            s->CurveTo(x + w, y, x, y, x, y + 0.3 * h);
            s->CurveTo(x, y + 0.55 * h, x + w, y + 0.45 * h, x + w, y + 0.75 * h);
            s->CurveTo(x + w, y + 1.05 * h, x, y + h, x - 0.05 * w, y + 0.8 * h);
            s->LineTo(x + 0.15 * w, y + 0.75 * h);
            s->CurveTo(x + 0.2 * w, y + 0.9 * h, x + 0.8 * w, y + 0.9 * h, x + 0.8 * w,
                       y + 0.75 * h);
            s->CurveTo(x + 0.8 * w, y + 0.6 * h, x + 0.2 * w, y + 0.65 * h, x + 0.2 * w,
                       y + 0.3 * h);
            s->CurveTo(x + 0.2 * w, y + 0.1 * h, x + 0.8 * w, y + 0.1 * h, x + 0.85 * w,
                       y + 0.3 * h);
            list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
            break;
        }
        default:
            list.MoveTo(x, y + h, 0);
            list.openSubPath->CurveTo(x + 0.2 * w, y + 0.3 * h, x + 0.35 * w, y, x + 0.5 * w, y);
            list.openSubPath->CurveTo(x + 0.65 * w, y, x + 0.8 * w, y + 0.3 * h, x + w, y + h);
            list.LineTo(x + 0.8 * w, y + h);
            list.LineTo(x + 0.5 * w, y + 0.25 * h);
            list.LineTo(x + 0.2 * w, y + h);
            list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
            list.AddRectangle(x + 0.3 * w, y + 0.6 * h, x + 0.7 * w, y + 0.7 * h);
            break;
    }
    return shape;
}

}  // namespace tarnix::bench
