// The outlines the shape tools build, apart from any window: the regular polygon and the star in
// the 96-unit box, the arrow in a dragged box and the spiral about a centre.
#pragma once

#include <cstdint>

#include "geometry/path/path_node.h"

class CQB_AppSettings;
class CQB_VemoPathList;

namespace tarnix::ui {

// n corners on the circle of radius 48 about (48, 48), the first on +x; one closed sub-path, none
// for n <= 0.
void build_polygon(CQB_VemoPathList& paths, int corners);
// 2n corners at steps of pi / n, the even ones on radius 48, the odd ones on 48 x `inner`.
void build_star(CQB_VemoPathList& paths, int points, double inner);

struct ArrowParams {
    bool fixedHeadWidth = false;
    double headWidth = 1;          // inches
    std::int32_t headLengthMode = 1;  // 1: percentage of the box's height
    double headLength = 1;         // inches
    double headLengthPercent = 30;
    std::int32_t shaftMode = 1;    // 1: percentage of the head's width
    double shaftWidth = 0.5;       // inches
    double shaftPercent = 50;
};
ArrowParams arrow_params(const CQB_AppSettings& settings);
// The arrow of a box in inches: the tip at (x1, y1), the axis the vertical through x1, the shaft
// ending at y2. Nodes in internal units.
void build_arrow(CQB_VemoPathList& paths, double x1, double y1, double x2, double y2,
                 const ArrowParams& params);

struct SpiralParams {
    double turns = 3;
    double divergence = 1;
    double innerRadius = 0;  // inches
    bool clockwise = true;
};
SpiralParams spiral_params(const CQB_AppSettings& settings);
struct SpiralBuild {
    // Points computed (emitted or not) and the turn in degrees the result was given about the
    // centre (the step count, for a divergence other than 1).
    int steps = 0;
    int rotation = 0;
};
// The most points one spiral computes.
int spiral_point_cap(double turns);
// One open sub-path about (cx, cy) out to `radius` (internal units), starting in the direction
// `theta` (radians, measured from +y towards +x). Nothing for a radius, turns or divergence not
// above 0. The nodes of `reuse` (an earlier outline's, taken over) are filled before new ones
// are made.
SpiralBuild build_spiral(CQB_VemoPathList& paths, double cx, double cy, double radius,
                         double theta, const SpiralParams& params,
                         tarnix::geometry::NodeVector* reuse = nullptr);

}  // namespace tarnix::ui
