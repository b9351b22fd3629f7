// The process-wide cut transform that cutter drivers and print-command output map every job
// coordinate with: the print-and-cut correction and the media rotation of the page being cut.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/kit/point.h"

namespace tarnix::operations {

// Rows and columns; a point maps as a column: x' = m[0][0] x + m[0][1] y + m[0][2].
using CutMatrix = std::array<std::array<double, 3>, 3>;

inline constexpr CutMatrix kIdentityCutMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

struct CutTransform {
    // Measured size over printed size.
    double scale_x = 1.0;
    double scale_y = 1.0;
    // Registration: the offsets and the centre in inches, the skew rotation in degrees.
    double offset_x = 0.0;
    double offset_y = 0.0;
    double rotation = 0.0;
    double centre_x = 0.0;
    double centre_y = 0.0;
    // Registration mark positions as printed and as the cutter measured them.
    std::vector<CQB_Point<double>> printed_points;
    std::vector<CQB_Point<double>> measured_points;
    // The media of the page being cut: rotation in degrees, size in display units, and the
    // rotation about the media's centre in internal units.
    std::int32_t media_rotation = 0;
    double media_width = 0.0;
    double media_height = 0.0;
    CutMatrix matrix = kIdentityCutMatrix;
};

}  // namespace tarnix::operations

// The one record; read and filled on the UI thread and by the cut worker while the UI thread
// waits.
tarnix::operations::CutTransform& PrintCutCorrection();
// Scales 1; offsets and skew 0; both point lists empty. The media rotation stays.
void ResetCutTransform();
// Stores the angle and media size; 1 with the identity matrix for angle 0, otherwise 0 with the
// rotation by `angle` degrees about the media's centre.
int SetMediaRotation(std::int32_t angle, double width, double height);
// out = a x b, each row of a times b; `out` may be `a` or `b`.
void MultiplyMatrixRows(const tarnix::operations::CutMatrix& a,
                        const tarnix::operations::CutMatrix& b, tarnix::operations::CutMatrix& out);
// A point through the media rotation matrix.
void MapThroughCutMatrix(const tarnix::operations::CutMatrix& m, double x, double y, double* out_x,
                         double* out_y);
