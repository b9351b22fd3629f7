// Stroke to outline: the outline offset both ways by half the stroke width, dashes applied first.
#include "operations/stroke_path.h"

#include <cmath>

#include "document/fills/line_style.h"
#include "document/objects/dash_object.h"
#include "document/objects/object.h"
#include "operations/clipper_adapter.h"

namespace {

// A dash pattern that dashes: a style whose first length is not 0.
bool has_dashes(const CQB_VemoObject& object) {
    return object.dash_style != nullptr && object.dash_style->count > 0 &&
           object.dash_style->lengths[0] != 0.0;
}

// A result counts as an outline only when it encloses some area: a band of width 0 comes back
// as a shape with no sub-paths, and putting that in place of the object would delete it.
bool encloses_area(CQB_VemoObject* shape) {
    if (shape == nullptr || shape->path_list.subPaths.empty()) {
        return false;
    }
    tarnix::operations::IntPolygons closed, open;
    CQB_VemoClipperOptions options;
    ClipperConvertObject(shape, &closed, &open, options);
    for (const auto& polygon : closed) {
        if (ClipperLib::Area(polygon) != 0.0) {
            return true;
        }
    }
    return false;
}

}  // namespace

CQB_VemoObjectUtilsStrokePath::~CQB_VemoObjectUtilsStrokePath() = default;

bool CQB_VemoObjectUtilsStrokePath::StrokeToOutline(CQB_VemoObject* object) {
    if (object == nullptr || object->kind == kKindText) {
        return false;
    }
    if (CQB_VemoObject::IsContainerKind(object->kind)) {
        // A copy: the replacement changes the children while we walk them.
        const ObjectList children = object->ChildPointers();
        for (CQB_VemoObject* child : children) {
            StrokeToOutline(child);
        }
        return true;
    }

    if (!std::isfinite(object->stroke_width) || object->stroke_width <= 0.0) {
        return true;
    }

    CQB_VemoClipperOptions options;
    options.joinType = 2;
    // Just under the object's own limit, so that corners the renderer mitres are mitred here too.
    options.miterLimit = object->stroke_miter * 0.99;
    options.offsetDistance = object->stroke_width * 0.5;
    options.tolerance = 0.1;
    options.closedAsPolygons = 1;
    options.smoothResult = 1;
    options.pathListSelector = 4;
    options.offsetMode = 2;

    CQB_VemoObject* source = object;
    std::unique_ptr<CQB_VemoObjectDash> dashes;
    if (has_dashes(*object)) {
        options.smoothResult = 0;
        dashes = std::make_unique<CQB_VemoObjectDash>();
        if (dashes->BuildFromObject(object)) {
            source = dashes.get();
        }
    }

    std::unique_ptr<CQB_VemoObject> shape = ClipperOffsetObject(source, options);
    DestroyClipperPolygonLists(&options);
    CQB_VemoObject* parent = object->parent;
    if (!encloses_area(shape.get()) || parent == nullptr) {
        return true;
    }
    shape->fill_color = object->stroke_color;
    shape->stroke_type = kStrokeNone;
    object->stroke_type = kStrokeNone;
    shape->name.Assign(object->name);
    shape->name.Append(L" (stroke)");
    shape->dash_style = nullptr;
    const int index = parent->IndexOfChild(object);
    parent->TakeChild(object);
    parent->AdoptChild(std::move(shape), index);
    return true;
}
