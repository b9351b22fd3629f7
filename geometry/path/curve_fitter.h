// The curve fitter the path operations provide; path lists refit their outlines through it.
#pragma once

#include <functional>
#include <memory>

#include "geometry/path/path_node.h"

struct CQB_VemoSubPath;

namespace tarnix::geometry {

class CurveFitter {
public:
    virtual ~CurveFitter() = default;
    // Cubics fitted to the polyline within the tolerance, starting with a move to its first
    // point; null below two points.
    virtual std::unique_ptr<CQB_VemoSubPath> FitPolyline(const NodeVector& points,
                                                         double tolerance) = 0;
};

using CurveFitterFactory = std::function<std::unique_ptr<CurveFitter>()>;

// The operations layer registers its fitter at start-up; an empty factory unregisters it.
void set_curve_fitter_factory(CurveFitterFactory factory);
const CurveFitterFactory& curve_fitter_factory();

}  // namespace tarnix::geometry
