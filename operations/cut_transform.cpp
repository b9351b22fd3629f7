// The process-wide cut transform: reset, media rotation and its matrix.
#include "operations/cut_transform.h"

#include <cmath>
#include <numbers>

#include "geometry/kit/display_units.h"

using tarnix::operations::CutMatrix;

tarnix::operations::CutTransform& PrintCutCorrection() {
    static tarnix::operations::CutTransform transform;
    return transform;
}

void ResetCutTransform() {
    tarnix::operations::CutTransform& t = PrintCutCorrection();
    t.scale_x = t.scale_y = 1.0;
    t.offset_x = t.offset_y = 0.0;
    t.rotation = 0.0;
    t.centre_x = t.centre_y = 0.0;
    t.printed_points.clear();
    t.measured_points.clear();
}

int SetMediaRotation(std::int32_t angle, double width, double height) {
    tarnix::operations::CutTransform& t = PrintCutCorrection();
    t.media_rotation = angle;
    t.media_width = width;
    t.media_height = height;
    if (angle == 0) {
        t.matrix = tarnix::operations::kIdentityCutMatrix;
        return 1;
    }
    // T(c) x R(angle) x T(-c): about the media's centre in internal units.
    const double s = tarnix::geometry::display_unit_scale();
    const double cx = width / 2 * s;
    const double cy = height / 2 * s;
    const double a = angle * std::numbers::pi / 180.0;
    const CutMatrix to_centre{{{1, 0, cx}, {0, 1, cy}, {0, 0, 1}}};
    const CutMatrix rotate{{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
    const CutMatrix from_centre{{{1, 0, -cx}, {0, 1, -cy}, {0, 0, 1}}};
    CutMatrix m{};
    MultiplyMatrixRows(to_centre, rotate, m);
    MultiplyMatrixRows(m, from_centre, t.matrix);
    return 0;
}

void MultiplyMatrixRows(const CutMatrix& a, const CutMatrix& b, CutMatrix& out) {
    CutMatrix product{};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            for (int k = 0; k < 3; ++k) {
                product[row][col] += a[row][k] * b[k][col];
            }
        }
    }
    out = product;
}

void MapThroughCutMatrix(const CutMatrix& m, double x, double y, double* out_x, double* out_y) {
    const double nx = m[0][0] * x + m[0][1] * y + m[0][2];
    const double ny = m[1][0] * x + m[1][1] * y + m[1][2];
    *out_x = nx;
    *out_y = ny;
}
