// Gradient stops, copying and placement over a box.
#include "document/fills/gradient.h"

#include <algorithm>
#include <cmath>

std::uint32_t g_next_gradient_id = 0;

CQB_VemoGradient::CQB_VemoGradient(bool built_in_flag)
    : id(++g_next_gradient_id), built_in(built_in_flag ? 1 : 0) {
    CQB_Color black;
    CQB_Color white;
    white.SetRgb(1, 1, 1);
    SetStop(0, black, 1);
    SetStop(1, white, 1);
}

CQB_VemoGradient::~CQB_VemoGradient() = default;

void CQB_VemoGradient::ClearStops() {
    stops.clear();
}

void CQB_VemoGradient::Assign(const CQB_VemoGradient& other) {
    if (&other == this) {
        return;
    }
    ClearStops();
    type = other.type;
    start = other.start;
    end = other.end;
    start_drawn = other.start_drawn;
    end_drawn = other.end_drawn;
    start_radius = other.start_radius;
    end_radius = other.end_radius;
    start_radius_drawn = other.start_radius_drawn;
    end_radius_drawn = other.end_radius_drawn;
    base_start = other.base_start;
    base_end = other.base_end;
    base_start_radius = other.base_start_radius;
    base_end_radius = other.base_end_radius;
    id = other.id;
    name.Assign(other.name);
    file_path.Assign(other.file_path);
    built_in = other.built_in;
    matrix = other.matrix;
    matrix2 = other.matrix2;
    for (const auto& stop : other.stops) {
        SetStop(stop->offset, stop->color, stop->opacity);
    }
}

CQB_VemoGradientStop* CQB_VemoGradient::SetStop(float offset, const CQB_Color& color,
                                                float opacity) {
    for (const auto& stop : stops) {
        if (stop->offset == offset) {
            stop->color = color;
            stop->opacity = opacity;
            return stop.get();
        }
    }
    auto stop = std::make_unique<CQB_VemoGradientStop>();
    stop->offset = offset;
    stop->color = color;
    stop->opacity = opacity;
    CQB_VemoGradientStop* added = stop.get();
    stops.push_back(std::move(stop));
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a->offset < b->offset; });
    return added;
}

void CQB_VemoGradient::FitToBounds(double x1, double y1, double x2, double y2) {
    const std::int32_t hh = static_cast<std::int32_t>(std::trunc(y2 - y1)) >> 1;
    const std::int32_t hw = static_cast<std::int32_t>(std::trunc(x2 - x1)) >> 1;
    if (type == 1) {
        base_start = base_end = Point{x1 + hw, y1 + hh};
        base_end_radius = Point{x2, y1 + hh};
        base_start_radius = base_start;
    } else {
        base_start = Point{x1, y1 + hh};
        base_end = Point{x2, y1 + hh};
    }
    start = start_drawn = base_start;
    end = end_drawn = base_end;
    end_radius = end_radius_drawn = base_end_radius;
    start_radius = start_radius_drawn = base_start_radius;
    matrix = CQB_Matrix3x3{};
}

void CQB_VemoGradient::SetAxis(double x1, double y1, double x2, double y2) {
    constexpr double kUnitsPerInch = 96.0;
    const Point a{x1 * kUnitsPerInch, y1 * kUnitsPerInch};
    const Point b{x2 * kUnitsPerInch, y2 * kUnitsPerInch};
    if (type == 1) {
        start_radius_drawn = a;
        end_radius_drawn = b;
        start_drawn = start = base_start = a;
        end_drawn = end = base_end = a;
        start_radius = base_start_radius = a;
        end_radius = base_end_radius = b;
    } else {
        start_drawn = start = base_start = a;
        end_drawn = end = base_end = b;
    }
    matrix = CQB_Matrix3x3{};
}
