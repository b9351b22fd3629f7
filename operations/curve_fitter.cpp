// Curve fitting by galloping windows: least-squares cubics with one Newton reparameterisation.
#include "operations/curve_fitter.h"

#include <algorithm>
#include <cmath>

#include "geometry/kit/segments.h"
#include "geometry/path/sub_path.h"

namespace {

constexpr int kInitialCapacity = 2000;
constexpr int kFirstStep = 64;
constexpr double kStraightControl = 0.01;
constexpr double kDegenerateWindow = 1e-4;
constexpr double kDegenerateTotal = 1e-5;
constexpr double kSingularSystem = 1e-6;
constexpr double kFlatDenominator = 1e-7;
constexpr double kWorseFit = 1e-5;
constexpr int kPlainErrorFrom = 21;

struct Cubic {
    double x0, y0, x1, y1, x2, y2, x3, y3;

    void at(double t, double* x, double* y) const {
        const double s = 1 - t;
        const double b0 = s * s * s, b1 = 3 * t * s * s, b2 = 3 * t * t * s, b3 = t * t * t;
        *x = b0 * x0 + b1 * x1 + b2 * x2 + b3 * x3;
        *y = b0 * y0 + b1 * y1 + b2 * y2 + b3 * y3;
    }
    void first(double t, double* x, double* y) const {
        const double s = 1 - t;
        *x = 3 * (s * s * (x1 - x0) + 2 * s * t * (x2 - x1) + t * t * (x3 - x2));
        *y = 3 * (s * s * (y1 - y0) + 2 * s * t * (y2 - y1) + t * t * (y3 - y2));
    }
    void second(double t, double* x, double* y) const {
        *x = 6 * ((1 - t) * (x2 - 2 * x1 + x0) + t * (x3 - 2 * x2 + x1));
        *y = 6 * ((1 - t) * (y2 - 2 * y1 + y0) + t * (y3 - 2 * y2 + y1));
    }
};

// The window's arrays as the fit reads them.
struct WindowView {
    int n;
    const double* x;
    const double* y;
    double* t;
    const double* chord;
    double total;
};

// Least-squares control points for the parameters; false when the system is singular.
bool least_squares(const WindowView& w, Cubic* c) {
    const int last = w.n - 1;
    c->x0 = w.x[0], c->y0 = w.y[0], c->x3 = w.x[last], c->y3 = w.y[last];
    double a11 = 0, a12 = 0, a22 = 0, rx1 = 0, ry1 = 0, rx2 = 0, ry2 = 0;
    for (int i = 1; i < last; ++i) {
        const double t = w.t[i], s = 1 - t;
        const double b1 = 3 * t * s * s, b2 = 3 * t * t * s;
        a11 += b1 * b1, a12 += b1 * b2, a22 += b2 * b2;
        const double rx = w.x[i] - s * s * s * c->x0 - t * t * t * c->x3;
        const double ry = w.y[i] - s * s * s * c->y0 - t * t * t * c->y3;
        rx1 += b1 * rx, ry1 += b1 * ry, rx2 += b2 * rx, ry2 += b2 * ry;
    }
    const double det = a22 * a11 - a12 * a12;
    if (std::fabs(det) < kSingularSystem) {
        return false;
    }
    c->x1 = (a22 * rx1 - a12 * rx2) / det;
    c->y1 = (a22 * ry1 - a12 * ry2) / det;
    c->x2 = (a11 * rx2 - a12 * rx1) / det;
    c->y2 = (a11 * ry2 - a12 * ry1) / det;
    return true;
}

double squared_miss(const Cubic& c, double t, double px, double py) {
    double x = 0, y = 0;
    c.at(t, &x, &y);
    return (x - px) * (x - px) + (y - py) * (y - py);
}

// Short windows weigh the misses at and between the points by chord length; long ones add them.
double fit_error(const WindowView& w, const Cubic& c, int* worst) {
    const int last = w.n - 1;
    double sum = 0, worst_miss = -1;
    if (w.n < kPlainErrorFrom) {
        double previous = 0;
        for (int i = 1; i < last; ++i) {
            const double e = squared_miss(c, w.t[i], w.x[i], w.y[i]);
            const double mid = squared_miss(c, (w.t[i - 1] + w.t[i]) / 2, (w.x[i - 1] + w.x[i]) / 2,
                                            (w.y[i - 1] + w.y[i]) / 2);
            sum += (previous + mid + e) * 0.3333 * w.chord[i];
            previous = e;
            if (e > worst_miss) {
                worst_miss = e, *worst = i;
            }
        }
        return w.total > 0 ? sum / w.total : sum;
    }
    for (int i = 1; i < last; ++i) {
        const double e = squared_miss(c, w.t[i], w.x[i], w.y[i]);
        sum += e;
        if (e > worst_miss) {
            worst_miss = e, *worst = i;
        }
    }
    return sum;
}

void to_result(const Cubic& c, CQB_VemoFitResult* r) {
    r->t1x = (c.x1 - c.x0) * 3, r->t1y = (c.y1 - c.y0) * 3;
    r->t2x = (c.x3 - c.x2) * 3, r->t2y = (c.y3 - c.y2) * 3;
    r->p3x = c.x3, r->p3y = c.y3;
}

// Steps 3 to 7: fit, measure, reparameterise once, refit and keep the better curve.
bool fit_and_refine(WindowView w, double tolerance, CQB_VemoFitResult* result, int* worst) {
    Cubic first{};
    result->t1x = result->t1y = result->t2x = result->t2y = 0;
    if (!least_squares(w, &first)) {
        return false;
    }
    int worst_index = 0;
    const double error = fit_error(w, first, &worst_index);
    if (worst) {
        *worst = worst_index;
    }
    if (tolerance * tolerance <= error) {
        return false;
    }
    const int last = w.n - 1;
    std::vector<double> refined(w.t, w.t + w.n);
    for (int i = 1; i < last; ++i) {
        const double t = w.t[i];
        double qx = 0, qy = 0, dx = 0, dy = 0, ddx = 0, ddy = 0;
        first.at(t, &qx, &qy);
        first.first(t, &dx, &dy);
        first.second(t, &ddx, &ddy);
        const double ex = qx - w.x[i], ey = qy - w.y[i];
        const double denominator = dx * dx + dy * dy + ex * ddx + ey * ddy;
        if (std::fabs(2 * denominator) > kFlatDenominator) {
            refined[i] = t - (ex * dx + ey * dy) / denominator;
        }
    }
    for (int i = 1; i < w.n; ++i) {
        refined[i] = std::max(refined[i], refined[i - 1]);
    }
    WindowView again = w;
    again.t = refined.data();
    Cubic second{};
    if (!least_squares(again, &second)) {
        to_result(first, result);
        return true;
    }
    int ignored = 0;
    const double first_again = fit_error(again, first, &ignored);
    if (first_again >= error + kWorseFit) {
        to_result(first, result);
    } else {
        to_result(second, result);
        std::copy(refined.begin(), refined.end(), w.t);
    }
    return true;
}

}  // namespace

CQB_VemoCurveFitter::CQB_VemoCurveFitter()
    : capacity_(kInitialCapacity),
      x_(kInitialCapacity),
      y_(kInitialCapacity),
      parameter_(kInitialCapacity),
      chord_(kInitialCapacity),
      cumulative_(kInitialCapacity) {}

bool CQB_VemoCurveFitter::TryExtendWindow(std::int32_t length, CQB_VemoFitWindow* window,
                                          double tolerance, CQB_VemoFitResult* result,
                                          std::int32_t* worst) {
    const auto& points = *points_;
    if (static_cast<size_t>(length) >= window->x.size()) {
        const size_t grown = 2 * static_cast<size_t>(length) + 1;
        for (auto* array :
             {&window->x, &window->y, &window->parameter, &window->chord, &window->cumulative}) {
            array->resize(grown);
        }
    }
    if (length < window->cached) {
        window->cached = length;
    }
    double total = window->cached > 0 ? window->cumulative[window->cached - 1] : 0;
    for (int i = window->cached; i < length; ++i) {
        const auto& point = points[start_ + i];
        window->x[i] = point->x;
        window->y[i] = point->y;
        window->chord[i] =
            i == 0 ? 0 : std::hypot(point->x - window->x[i - 1], point->y - window->y[i - 1]);
        total += window->chord[i];
        window->cumulative[i] = total;
    }
    window->cached = length;
    window->length = length;
    window->total = total;
    for (int i = 0; i < length; ++i) {
        window->parameter[i] = total > 0 ? window->cumulative[i] / total : 0;
    }
    result->p3x = window->x[length - 1];
    result->p3y = window->y[length - 1];
    result->t1x = result->t1y = result->t2x = result->t2y = 0;
    if (length < 3 || total < kDegenerateWindow) {
        return true;
    }
    if (length == 3) {
        // One interior point leaves the least-squares system singular; the difference tangents
        // fit three points exactly, as a window fitted from scratch does.
        result->t1x = window->x[1] - window->x[0], result->t1y = window->y[1] - window->y[0];
        result->t2x = window->x[2] - window->x[1], result->t2y = window->y[2] - window->y[1];
        return true;
    }
    WindowView view{
        length, window->x.data(), window->y.data(), window->parameter.data(), window->chord.data(),
        total};
    int worst_index = 0;
    const bool fitted = fit_and_refine(view, tolerance, result, &worst_index);
    if (worst) {
        *worst = worst_index;
    }
    result->p3x = window->x[length - 1];
    result->p3y = window->y[length - 1];
    return fitted;
}

bool CQB_VemoCurveFitter::FitWindow(std::int32_t length, double tolerance,
                                    CQB_VemoFitResult* result, std::int32_t* worst) {
    const auto& points = *points_;
    if (length > capacity_) {
        capacity_ = length + 1000;
        for (auto* array : {&x_, &y_, &parameter_, &chord_, &cumulative_}) {
            array->resize(capacity_);
        }
    }
    const auto& p0 = points[start_];
    const auto& pn = points[start_ + length - 1];
    result->p3x = pn->x, result->p3y = pn->y;
    result->t1x = result->t1y = result->t2x = result->t2y = 0;
    if (length <= 2) {
        return true;
    }
    if (length == 3) {
        const auto& p1 = points[start_ + 1];
        result->t1x = p1->x - p0->x, result->t1y = p1->y - p0->y;
        result->t2x = pn->x - p1->x, result->t2y = pn->y - p1->y;
        return true;
    }
    double total = 0;
    for (int i = 0; i < length; ++i) {
        const auto& point = points[start_ + i];
        x_[i] = point->x, y_[i] = point->y;
        chord_[i] = i == 0 ? 0 : std::hypot(x_[i] - x_[i - 1], y_[i] - y_[i - 1]);
        total += chord_[i];
        cumulative_[i] = total;
    }
    if (total < kDegenerateTotal) {
        return false;
    }
    for (int i = 0; i < length; ++i) {
        parameter_[i] = cumulative_[i] / total;
    }
    WindowView view{length, x_.data(), y_.data(), parameter_.data(), chord_.data(), total};
    int worst_index = 0;
    const bool fitted = fit_and_refine(view, tolerance, result, &worst_index);
    if (worst) {
        *worst = worst_index;
    }
    result->p3x = pn->x, result->p3y = pn->y;
    return fitted;
}

std::unique_ptr<CQB_VemoSubPath> CQB_VemoCurveFitter::FitPolyline(
    const tarnix::geometry::NodeVector& points, double tolerance) {
    const int n = static_cast<int>(points.size());
    if (n < 2) {
        return nullptr;
    }
    points_ = &points;
    auto result = std::make_unique<CQB_VemoSubPath>();
    result->MoveTo(points[0]->x, points[0]->y);
    start_ = 0;
    while (start_ < n - 1) {
        int length = 2;
        int i = start_ + 1;
        CQB_VemoFitWindow window;
        CQB_VemoFitResult fit;
        fit.p3x = points[i]->x, fit.p3y = points[i]->y;
        for (int step = kFirstStep; step > 0; step /= 2) {
            for (;;) {
                length += step;
                i += step;
                if (i >= n) {
                    length -= step;
                    i -= step;
                    break;
                }
                if (TryExtendWindow(length, &window, tolerance, &fit)) {
                    continue;
                }
                length -= step;
                i -= step;
                FitWindow(length, tolerance, &fit);
                break;
            }
        }
        const double px = points[i]->x, py = points[i]->y;
        const CQB_VemoPathNode* last = result->LastNode();
        if (length < 3) {
            result->LineTo(px, py);
        } else {
            const double c1x = last->x + fit.t1x / 3, c1y = last->y + fit.t1y / 3;
            const double c2x = px - fit.t2x / 3, c2y = py - fit.t2y / 3;
            const CQB_Point<double> a{last->x, last->y}, b{px, py};
            if (DistancePointToSegment({c1x, c1y}, a, b) > kStraightControl ||
                DistancePointToSegment({c2x, c2y}, a, b) > kStraightControl) {
                result->CurveTo(c1x, c1y, c2x, c2y, px, py);
            } else {
                result->LineTo(px, py);
            }
        }
        start_ = i;
    }
    points_ = nullptr;
    return result;
}

namespace tarnix::operations {

void register_curve_fitter() {
    tarnix::geometry::set_curve_fitter_factory(
        [] { return std::make_unique<CQB_VemoCurveFitter>(); });
}

}  // namespace tarnix::operations
