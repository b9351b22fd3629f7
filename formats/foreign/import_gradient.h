// The design gradient that a shading of an imported file becomes: PDF and PostScript shadings
// both give a kind, colour stops, two points or circles and the box they fill.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/color.h"

class CQB_VemoGradient;

namespace tarnix::formats {

struct ImportGradientStop {
    double offset = 0;
    CQB_Color color;
};

// The shading's kind (2 axial, 3 radial) and its stops, in order, at opacity 1. Other kinds
// make a linear gradient.
std::unique_ptr<CQB_VemoGradient> make_import_gradient(std::int32_t kind,
                                                       const std::vector<ImportGradientStop>& stops);

// Fitted over the box, then for kinds 2 and 3 the two points (x0 y0, x1 y1 of `coords`) or
// circles (x0 y0 r0 x1 y1 r1) set; other kinds keep the fitted axis.
void place_import_gradient(CQB_VemoGradient& gradient, std::int32_t kind, const double coords[6],
                           double x1, double y1, double x2, double y2);

}  // namespace tarnix::formats
