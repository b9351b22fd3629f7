// Freehand curve fitting: cubic Bezier segments through a recorded pointer track after
// Schneider's algorithm (least-squares fit, Newton-Raphson reparameterisation, split at the
// worst point).
#pragma once

#include <memory>
#include <vector>

#include "geometry/kit/point.h"

struct CQB_VemoSubPath;

using FreehandPoints = std::vector<CQB_Point<double>>;

// One fitted cubic P0..P3.
struct FreehandCubic {
    CQB_Point<double> p[4];
};

// A new sub-path from the first point with one cubic per fitted piece, every interior point
// within the squared error bound E; null without points. Spans deeper than the recursion cap
// are taken as they are.
std::unique_ptr<CQB_VemoSubPath> FitFreehandCurve(const FreehandPoints& points, double E);
// Appends the cubics for points first..last with the start tangent t1 (forward) and the end
// tangent t2 (backward).
void FitCubicSpan(CQB_VemoSubPath& sub_path, const FreehandPoints& points, int first, int last,
                  CQB_Point<double> t1, CQB_Point<double> t2, double E);
std::vector<double> ParameterizeByChordLength(const FreehandPoints& points, int first, int last);
FreehandCubic SolveCubicForSpan(const FreehandPoints& points, int first, int last,
                                const std::vector<double>& u, CQB_Point<double> t1,
                                CQB_Point<double> t2);
std::vector<double> RefineParameters(const FreehandPoints& points, int first, int last,
                                     const std::vector<double>& u, const FreehandCubic& cubic);

namespace tarnix::operations {

// Installs FitFreehandCurve as the object model's freehand fitter; called once at start-up.
void install_freehand_fitter();

}  // namespace tarnix::operations
