// B-splines of degree 1 to 11, plain or rational: points by de Boor, cubic Bezier pieces by knot
// insertion, flattening, and the curve as a sub-path.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "geometry/kit/point.h"

struct CQB_VemoSubPath;

namespace tarnix::geometry {

inline constexpr int kBSplineMaxDegree = 11;
inline constexpr std::size_t kBSplineMaxControlPoints = 100'000;
// Flattening stops subdividing past this many points, however tight the tolerance.
inline constexpr std::size_t kBSplineMaxFlatPoints = 1'000'000;

struct BSpline {
    int degree = 3;
    std::vector<CQB_Point<double>> control;
    std::vector<double> knots;    // control.size() + degree + 1 of them, non-decreasing
    std::vector<double> weights;  // empty, or one positive weight per control point

    bool IsRational() const { return !weights.empty(); }
    // The parameter range: knots[degree] to knots[control.size()].
    double DomainStart() const { return knots[static_cast<std::size_t>(degree)]; }
    double DomainEnd() const { return knots[control.size()]; }
};

using CubicPiece = std::array<CQB_Point<double>, 4>;

// Empty when the spline can be evaluated, otherwise why not ("degree 12 is above 11").
std::string check_bspline(const BSpline& spline);

// The point at `t` (clamped to the domain). The spline must pass check_bspline.
CQB_Point<double> evaluate_bspline(const BSpline& spline, double t);

// The cubic pieces of a plain spline of degree 1 to 3, in order over the domain (lines and
// quadratics raised to cubics); empty for rational or higher-degree splines.
std::vector<CubicPiece> bspline_to_cubics(const BSpline& spline);

// Points along the curve from its start to its end, no chord further than `tolerance` from it.
std::vector<CQB_Point<double>> flatten_bspline(const BSpline& spline, double tolerance);

// The curve as an open sub-path: the exact cubic pieces where there are some; otherwise the
// flattened curve refitted within `tolerance` by the installed curve fitter (straight segments
// through the points when none is installed).
std::unique_ptr<CQB_VemoSubPath> bspline_to_sub_path(const BSpline& spline, double tolerance);

}  // namespace tarnix::geometry
