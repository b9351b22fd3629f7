// Schneider's fit of digitised curves for the pencil: chord-length parameters, a least-squares
// cubic with fixed end tangents, up to four Newton-Raphson refinements, and a split at the
// worst point when the fit stays outside the bound.
#include "operations/freehand_fit.h"

#include <cmath>
#include <limits>

#include "document/fills/picture_services.h"
#include "geometry/path/sub_path.h"

namespace {

using Point = CQB_Point<double>;

// Splits nest no deeper than this; a deeper span is appended as fitted.
constexpr int kMaxDepth = 64;

Point sub(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
Point add(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point scale(Point a, double s) {
    return {a.x * s, a.y * s};
}
double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}
double length(Point a) {
    return std::hypot(a.x, a.y);
}
Point normalize(Point a) {
    const double l = length(a);
    return l == 0 ? Point{0, 0} : Point{a.x / l, a.y / l};
}
// The vector scaled to the given length; a zero vector stays zero.
Point with_length(Point a, double l) {
    const double n = length(a);
    return n == 0 ? Point{0, 0} : scale(a, l / n);
}

Point bezier(const Point* q, int degree, double t) {
    Point v[4];
    for (int i = 0; i <= degree; ++i) {
        v[i] = q[i];
    }
    for (int i = 1; i <= degree; ++i) {
        for (int j = 0; j <= degree - i; ++j) {
            v[j] = add(scale(v[j], 1 - t), scale(v[j + 1], t));
        }
    }
    return v[0];
}

void append(CQB_VemoSubPath& sub_path, const FreehandCubic& c) {
    sub_path.CurveTo(c.p[1].x, c.p[1].y, c.p[2].x, c.p[2].y, c.p[3].x, c.p[3].y);
}

// The worst squared distance over the interior points and where it occurs (the last index
// reaching it). A distance that is not finite counts as infinite, so that a fit gone to NaN is
// split rather than taken.
double max_error(const FreehandPoints& points, int first, int last, const FreehandCubic& cubic,
                 const std::vector<double>& u, int* split) {
    *split = first + (last - first) / 2;
    double worst = 0;
    for (int i = first + 1; i < last; ++i) {
        const double t = static_cast<float>(u[i - first]);
        const Point d = sub(bezier(cubic.p, 3, t), points[i]);
        double squared = dot(d, d);
        if (!std::isfinite(squared)) {
            squared = std::numeric_limits<double>::infinity();
        }
        if (squared >= worst) {
            worst = squared;
            *split = i;
        }
    }
    return worst;
}

void fit_span(CQB_VemoSubPath& sub_path, const FreehandPoints& points, int first, int last,
              Point t1, Point t2, double E, int depth) {
    if (last - first == 1) {
        const double d = length(sub(points[last], points[first])) / 3;
        FreehandCubic c{{points[first], add(points[first], scale(t1, d)),
                         add(points[last], scale(t2, d)), points[last]}};
        append(sub_path, c);
        return;
    }
    std::vector<double> u = ParameterizeByChordLength(points, first, last);
    if (u.back() == 0) {
        // A zero chord total: every point of the span is the same, one straight cubic on it.
        append(sub_path, FreehandCubic{{points[first], points[first], points[last], points[last]}});
        return;
    }
    FreehandCubic cubic = SolveCubicForSpan(points, first, last, u, t1, t2);
    int split = 0;
    double worst = max_error(points, first, last, cubic, u, &split);
    if (worst < E || depth >= kMaxDepth) {
        append(sub_path, cubic);
        return;
    }
    if (worst < E * E) {
        for (int round = 0; round < 4; ++round) {
            std::vector<double> refined = RefineParameters(points, first, last, u, cubic);
            cubic = SolveCubicForSpan(points, first, last, refined, t1, t2);
            worst = max_error(points, first, last, cubic, refined, &split);
            if (worst < E) {
                append(sub_path, cubic);
                return;
            }
            u = std::move(refined);
        }
    }
    // Strictly inside, so both halves are shorter and the recursion ends.
    if (split <= first || split >= last) {
        split = first + (last - first) / 2;
    }
    const Point centre = normalize(scale(
        add(sub(points[split - 1], points[split]), sub(points[split], points[split + 1])), 0.5));
    fit_span(sub_path, points, first, split, t1, centre, E, depth + 1);
    fit_span(sub_path, points, split, last, scale(centre, -1), t2, E, depth + 1);
}

class FreehandFitterService final : public tarnix::document::FreehandFitter {
public:
    std::unique_ptr<CQB_VemoSubPath> Fit(const std::vector<CQB_Point<double>>& points,
                                         double error) override {
        return FitFreehandCurve(points, error);
    }
};

FreehandFitterService g_fitter;

}  // namespace

std::unique_ptr<CQB_VemoSubPath> FitFreehandCurve(const FreehandPoints& points, double E) {
    if (points.empty()) {
        return nullptr;
    }
    auto sub_path = std::make_unique<CQB_VemoSubPath>();
    sub_path->MoveTo(points[0].x, points[0].y);
    const int n = static_cast<int>(points.size());
    if (n < 2) {
        return sub_path;
    }
    const Point t1 = normalize(sub(points[1], points[0]));
    const Point t2 = normalize(sub(points[n - 2], points[n - 1]));
    FitCubicSpan(*sub_path, points, 0, n - 1, t1, t2, E);
    return sub_path;
}

void FitCubicSpan(CQB_VemoSubPath& sub_path, const FreehandPoints& points, int first, int last,
                  CQB_Point<double> t1, CQB_Point<double> t2, double E) {
    if (first < 0 || last <= first || last >= static_cast<int>(points.size())) {
        return;
    }
    fit_span(sub_path, points, first, last, t1, t2, E, 0);
}

std::vector<double> ParameterizeByChordLength(const FreehandPoints& points, int first, int last) {
    std::vector<double> u(static_cast<std::size_t>(last - first + 1), 0.0);
    for (int i = first + 1; i <= last; ++i) {
        u[i - first] = u[i - first - 1] + length(sub(points[i], points[i - 1]));
    }
    const double total = u.back();
    for (double& value : u) {
        value = total == 0 ? 0 : value / total;
    }
    return u;
}

FreehandCubic SolveCubicForSpan(const FreehandPoints& points, int first, int last,
                                const std::vector<double>& u, CQB_Point<double> t1,
                                CQB_Point<double> t2) {
    double c11 = 0, c12 = 0, c22 = 0, x1 = 0, x2 = 0;
    const Point start = points[first], end = points[last];
    for (int i = first; i <= last; ++i) {
        const double t = u[i - first], s = 1 - t;
        const double b0 = s * s * s, b1 = 3 * t * s * s, b2 = 3 * t * t * s, b3 = t * t * t;
        const Point a1 = with_length(t1, b1);
        const Point a2 = with_length(t2, b2);
        const Point r = sub(points[i], add(scale(start, b0 + b1), scale(end, b2 + b3)));
        c11 += dot(a1, a1);
        c12 += dot(a1, a2);
        c22 += dot(a2, a2);
        x1 += dot(a1, r);
        x2 += dot(a2, r);
    }
    const double det = c11 * c22 - c12 * c12;
    double alpha_l = det == 0 ? 0 : (x1 * c22 - x2 * c12) / det;
    double alpha_r = det == 0 ? 0 : (x2 * c11 - x1 * c12) / det;
    const double chord = length(sub(end, start));
    if (!std::isfinite(alpha_l) || !std::isfinite(alpha_r) || alpha_l < 1e-6 * chord ||
        alpha_r < 1e-6 * chord) {
        alpha_l = alpha_r = chord / 3;
    }
    return FreehandCubic{
        {start, add(start, scale(t1, alpha_l)), add(end, scale(t2, alpha_r)), end}};
}

std::vector<double> RefineParameters(const FreehandPoints& points, int first, int last,
                                     const std::vector<double>& u, const FreehandCubic& cubic) {
    Point d1[3], d2[2];
    for (int i = 0; i < 3; ++i) {
        d1[i] = scale(sub(cubic.p[i + 1], cubic.p[i]), 3);
    }
    for (int i = 0; i < 2; ++i) {
        d2[i] = scale(sub(d1[i + 1], d1[i]), 2);
    }
    std::vector<double> refined(u.size());
    for (int i = first; i <= last; ++i) {
        const double t = u[i - first];
        const Point q = bezier(cubic.p, 3, t);
        const Point q1 = bezier(d1, 2, t);
        const Point q2 = bezier(d2, 1, t);
        const Point diff = sub(q, points[i]);
        const double numerator = dot(diff, q1);
        const double denominator = dot(q1, q1) + dot(diff, q2);
        refined[i - first] = denominator == 0 ? t : t - numerator / denominator;
    }
    return refined;
}

namespace tarnix::operations {

void install_freehand_fitter() {
    tarnix::document::set_freehand_fitter(&g_fitter);
}

}  // namespace tarnix::operations
