// Builders, colours and constants that several document test files share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/text/color.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"

namespace document_test {

inline constexpr double kU = 96.0;  // one inch in internal units
// Default stones: D = 3.2 mm in internal units.
inline constexpr double kD = 3.2 * 96 / 25.4;
inline constexpr double kTolerance = 1e-9;
inline const std::wstring kDejaVu = L"/usr/share/fonts/truetype/dejavu/";

// Containers proper arrive with their own classes; this one only answers the question.
struct Container : CQB_VemoObject {
    explicit Container(std::uint32_t code) { kind = code; }
    bool IsContainer() const override { return true; }
};

template <class T>
T* adopt(CQB_VemoObject& holder, std::unique_ptr<T> child) {
    T* raw = child.get();
    holder.AdoptChild(std::move(child));
    return raw;
}

// A shape holding one rectangle, given in internal units.
inline std::unique_ptr<CQB_VemoObjectShape> rectangle(double x1, double y1, double x2, double y2) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(x1, y1, x2, y2);
    return shape;
}

inline std::unique_ptr<CQB_VemoObjectShape> line(double x1, double y1, double x2, double y2) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.MoveTo(x1, y1, 0);
    shape->path_list.LineTo(x2, y2);
    shape->path_list.FinishOpenSubPath(0);
    return shape;
}

// A plain shape object holding a 10 x 10 rectangle.
inline std::unique_ptr<CQB_VemoObject> shape() {
    auto s = std::make_unique<CQB_VemoObject>();
    s->kind = kKindShape;
    s->path_list.AddRectangle(0, 0, 10, 10);
    return s;
}

inline CQB_VemoObject* add_to(CQB_VemoObject& holder) {
    auto s = shape();
    CQB_VemoObject* raw = s.get();
    holder.AdoptChild(std::move(s));
    return raw;
}

// A rectangle in display units.
inline std::unique_ptr<CQB_VemoObjectShape> rect_in(double x, double y, double w, double h) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(x * 96, y * 96, (x + w) * 96, (y + h) * 96);
    shape->path_list.FinishOpenSubPath(0);
    shape->UpdateBoundsFromPaths();
    return shape;
}

inline CQB_Color rgb(double r, double g, double b) {
    CQB_Color c;
    c.SetRgb(r, g, b);
    return c;
}

inline CQB_Color rgb8(int r, int g, int b) {
    CQB_Color c;
    c.red = r / 255.0;
    c.green = g / 255.0;
    c.blue = b / 255.0;
    return c;
}

}  // namespace document_test
