// Fits lines and cubic curves to a dense polyline within an error bound: the fitter that path
// lists refit their outlines with.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/path/curve_fitter.h"

struct CQB_VemoSubPath;

// The growing window's incremental state: points, chord lengths and parameters kept while the
// window grows from one start.
struct CQB_VemoFitWindow {
    std::int32_t length = 0;
    std::int32_t cached = 0;
    std::vector<double> x, y, parameter, chord, cumulative;
    double total = 0;
};

// Tangent form of one fitted segment: C1 = P0 + t1 / 3, C2 = P3 - t2 / 3.
struct CQB_VemoFitResult {
    double t1x = 0, t1y = 0;
    double t2x = 0, t2y = 0;
    double p3x = 0, p3y = 0;
};

class CQB_VemoCurveFitter final : public tarnix::geometry::CurveFitter {
public:
    CQB_VemoCurveFitter();

    std::unique_ptr<CQB_VemoSubPath> FitPolyline(const tarnix::geometry::NodeVector& points,
                                                 double tolerance) override;
    // The window of `length` points from `start`, grown incrementally; true within tolerance.
    bool TryExtendWindow(std::int32_t length, CQB_VemoFitWindow* window, double tolerance,
                         CQB_VemoFitResult* result, std::int32_t* worst = nullptr);
    // The same window fitted from scratch with the fitter's own buffers.
    bool FitWindow(std::int32_t length, double tolerance, CQB_VemoFitResult* result,
                   std::int32_t* worst = nullptr);

private:
    const tarnix::geometry::NodeVector* points_ = nullptr;
    std::int32_t start_ = 0;
    std::int32_t capacity_ = 2000;
    std::vector<double> x_, y_, parameter_, chord_, cumulative_;
};

namespace tarnix::operations {

// Makes this fitter the one path lists refit with; the program calls it once at start-up.
void register_curve_fitter();

}  // namespace tarnix::operations
