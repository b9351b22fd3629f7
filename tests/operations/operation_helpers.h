// Constants and tree helpers that several operation test files share.
#pragma once

#include <memory>

#include "document/objects/object.h"
#include "operations/clipper_adapter.h"

namespace operations_test {

inline constexpr double kUnit = 96.0;  // one inch in internal units
inline const double kRect[4] = {0, 0, 100, 100};

inline CQB_VemoObject* add(CQB_VemoObject& holder, std::unique_ptr<CQB_VemoObject> object) {
    CQB_VemoObject* raw = object.get();
    holder.AdoptChild(std::move(object));
    return raw;
}

// The object's closed outlines as clipper polygons, simplified even-odd.
inline tarnix::operations::IntPolygons polygons_of(CQB_VemoObject* object) {
    tarnix::operations::IntPolygons closed, open;
    CQB_VemoClipperOptions options;
    ClipperConvertObject(object, &closed, &open, options);
    tarnix::operations::IntPolygons simple;
    ClipperLib::SimplifyPolygons(closed, simple, ClipperLib::pftEvenOdd);
    return simple;
}

}  // namespace operations_test
