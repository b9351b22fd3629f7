// CQB_VemoGradient: a linear or radial colour gradient with its stops, axis points and matrix.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/color.h"
#include "core/text/wstring.h"
#include "geometry/kit/matrix.h"
#include "geometry/kit/point.h"

struct CQB_VemoGradientStop {
    float offset = 0;
    CQB_Color color;
    float opacity = 1;
};

// Ids of new gradients: each takes the counter plus one.
extern std::uint32_t g_next_gradient_id;

class CQB_VemoGradient {
public:
    using Point = CQB_Point<double>;

    explicit CQB_VemoGradient(bool built_in = false);
    virtual ~CQB_VemoGradient();
    CQB_VemoGradient(const CQB_VemoGradient&) = delete;
    CQB_VemoGradient& operator=(const CQB_VemoGradient&) = delete;

    void ClearStops();
    // Copies type, the twelve current points, id, name, file path, built-in flag and both
    // matrices, then the stops in order; the saved placement is not copied.
    void Assign(const CQB_VemoGradient& other);
    // Replaces the stop at exactly this offset, or adds one keeping the list sorted.
    CQB_VemoGradientStop* SetStop(float offset, const CQB_Color& color, float opacity);
    // A horizontal axis across the middle of the box (linear), or a circle about its centre
    // through the middle of the right edge (radial); the matrix becomes the identity.
    void FitToBounds(double x1, double y1, double x2, double y2);
    // The axis in display units: start to end (linear), or centre and a point on the outer
    // circle (radial); the matrix becomes the identity.
    void SetAxis(double x1, double y1, double x2, double y2);

    CQB_Matrix3x3 matrix;
    CQB_Matrix3x3 saved_matrix;
    CQB_Matrix3x3 matrix2;
    std::vector<std::unique_ptr<CQB_VemoGradientStop>> stops;
    std::int32_t type = 0;
    Point start, end, start_drawn, end_drawn;
    Point start_radius, end_radius, start_radius_drawn, end_radius_drawn;
    Point base_start, base_end, base_start_radius, base_end_radius;
    Point saved_points[12];
    CQB_WString name;
    std::uint32_t id;
    std::uint8_t built_in;
    CQB_FilePath file_path;
};
