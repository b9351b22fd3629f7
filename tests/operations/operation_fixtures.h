// Small objects and measures shared by the operation tests: squares, circles, lines and areas.
#pragma once

#include <memory>

#include <cmath>
#include <string>

#include "document/objects/object.h"
#include "operations/clipper_adapter.h"
#include "operations/object_services.h"

namespace tarnix::operations::testing {

inline std::unique_ptr<CQB_VemoObject> square_shape(double x1, double y1, double x2, double y2,
                                                    int order = 0) {
    auto shape = new_shape();
    shape->path_list.AddRectangle(x1, y1, x2, y2);
    shape->order = order;
    return shape;
}

inline std::unique_ptr<CQB_VemoObject> framed_shape(double x1, double y1, double x2, double y2,
                                                    double inset) {
    auto shape = square_shape(x1, y1, x2, y2);
    shape->path_list.AddRectangle(x1 + inset, y1 + inset, x2 - inset, y2 - inset);
    return shape;
}

inline std::unique_ptr<CQB_VemoObject> circle_shape(double cx, double cy, double r, int order = 0) {
    auto shape = new_shape();
    shape->path_list.AddEllipse({cx - r, cy - r, cx + r, cy + r});
    shape->order = order;
    return shape;
}

inline std::unique_ptr<CQB_VemoObject> line_shape(double x1, double y1, double x2, double y2) {
    auto shape = new_shape();
    shape->path_list.MoveTo(x1, y1, 0);
    shape->path_list.LineTo(x2, y2);
    shape->path_list.FinishOpenSubPath(0);
    return shape;
}

inline std::unique_ptr<CQB_VemoObject> group_of(std::unique_ptr<CQB_VemoObject> a,
                                                std::unique_ptr<CQB_VemoObject> b) {
    auto group = new_group();
    group->AdoptChild(std::move(a));
    group->AdoptChild(std::move(b));
    return group;
}

inline double area_of(CQB_VemoObject* object) {
    IntPolygons closed, open;
    CQB_VemoClipperOptions options;
    ClipperConvertObject(object, &closed, &open, options);
    IntPolygons simple;
    ClipperLib::SimplifyPolygons(closed, simple, ClipperLib::pftEvenOdd);
    double area = 0;
    for (const auto& polygon : simple) {
        area += ClipperLib::Area(polygon);
    }
    return std::fabs(area) / (kPolygonScale * kPolygonScale);
}

// The area of a shape, or the sum over a container's children.
inline double result_children_area(CQB_VemoObject* result) {
    if (result->children.empty()) {
        return area_of(result);
    }
    double area = 0;
    for (const auto& child : result->children) {
        area += area_of(child.get());
    }
    return area;
}

inline int closed_count(const CQB_VemoObject& object) {
    int count = 0;
    for (const auto& sub_path : object.path_list.subPaths) {
        count += sub_path->closed ? 1 : 0;
    }
    return count;
}

inline int open_count(const CQB_VemoObject& object) {
    return static_cast<int>(object.path_list.subPaths.size()) - closed_count(object);
}

inline std::wstring name_of(const CQB_VemoObject& object) {
    return object.name.c_str() ? std::wstring(object.name.c_str()) : std::wstring();
}

}  // namespace tarnix::operations::testing
