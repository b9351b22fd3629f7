// B-spline evaluation (de Boor in homogeneous coordinates), Bezier pieces by blossoming each
// knot span (the same points repeated knot insertion gives), and adaptive flattening.
#include "geometry/kit/bspline.h"

#include <algorithm>
#include <cmath>

#include "geometry/path/curve_fitter.h"
#include "geometry/path/sub_path.h"

namespace tarnix::geometry {

namespace {

using Point = CQB_Point<double>;

struct Homogeneous {
    double x = 0, y = 0, w = 1;
};

bool finite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The span k (degree <= k < n) with knots[k] <= t < knots[k + 1]; at the domain end the last
// non-empty span.
std::size_t find_span(const BSpline& s, double t) {
    const std::size_t p = static_cast<std::size_t>(s.degree);
    const std::size_t n = s.control.size();
    auto first = s.knots.begin() + static_cast<std::ptrdiff_t>(p);
    auto last = s.knots.begin() + static_cast<std::ptrdiff_t>(n) + 1;
    std::size_t k = static_cast<std::size_t>(std::upper_bound(first, last, t) - s.knots.begin());
    k = k == 0 ? 0 : k - 1;
    k = std::clamp(k, p, n - 1);
    while (k > p && !(s.knots[k] < s.knots[k + 1])) {
        --k;
    }
    return k;
}

// The blossom of span k at the arguments u[0..degree): de Boor's triangle with one argument
// per level. With every argument equal to t it is the point at t.
Homogeneous blossom(const BSpline& s, std::size_t k, const double* u) {
    const std::size_t p = static_cast<std::size_t>(s.degree);
    std::array<Homogeneous, kBSplineMaxDegree + 1> d;
    for (std::size_t j = 0; j <= p; ++j) {
        const std::size_t i = k - p + j;
        const double w = s.IsRational() ? s.weights[i] : 1.0;
        d[j] = {s.control[i].x * w, s.control[i].y * w, w};
    }
    for (std::size_t r = 1; r <= p; ++r) {
        for (std::size_t j = p; j >= r; --j) {
            const std::size_t i = k - p + j;
            const double alpha = (u[r - 1] - s.knots[i]) / (s.knots[i + p - r + 1] - s.knots[i]);
            d[j].x = (1 - alpha) * d[j - 1].x + alpha * d[j].x;
            d[j].y = (1 - alpha) * d[j - 1].y + alpha * d[j].y;
            d[j].w = (1 - alpha) * d[j - 1].w + alpha * d[j].w;
        }
    }
    return d[p];
}

Point project(const Homogeneous& h) {
    return {h.x / h.w, h.y / h.w};
}

double distance_to_chord(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) {
        return std::hypot(p.x - a.x, p.y - a.y);
    }
    return std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

class Flattener {
public:
    Flattener(const BSpline& s, double tolerance, std::vector<Point>& out)
        : s_(s), tolerance_(tolerance), out_(out) {}

    // Appends the points after `a` up to and including the end of [ta, tb].
    void run(double ta, double tb, const Point& a, const Point& b, int depth) {
        const double tm = ta + (tb - ta) / 2;
        const Point m = evaluate_bspline(s_, tm);
        bool split = depth < kMinDepth;
        if (!split && depth < kMaxDepth && out_.size() < kBSplineMaxFlatPoints) {
            const Point q1 = evaluate_bspline(s_, ta + (tb - ta) / 4);
            const Point q3 = evaluate_bspline(s_, ta + 3 * (tb - ta) / 4);
            split = distance_to_chord(m, a, b) > tolerance_ ||
                    distance_to_chord(q1, a, b) > tolerance_ ||
                    distance_to_chord(q3, a, b) > tolerance_;
        }
        if (split) {
            run(ta, tm, a, m, depth + 1);
            run(tm, tb, m, b, depth + 1);
        } else {
            out_.push_back(b);
        }
    }

private:
    // At least four chords per knot span, so a span that bends back is not taken for its chord.
    static constexpr int kMinDepth = 2;
    static constexpr int kMaxDepth = 24;
    const BSpline& s_;
    double tolerance_;
    std::vector<Point>& out_;
};

}  // namespace

std::string check_bspline(const BSpline& s) {
    if (s.degree < 1 || s.degree > kBSplineMaxDegree) {
        return "degree " + std::to_string(s.degree) + " is outside 1 to " +
               std::to_string(kBSplineMaxDegree);
    }
    const std::size_t p = static_cast<std::size_t>(s.degree);
    const std::size_t n = s.control.size();
    if (n < p + 1) {
        return std::to_string(n) + " control points are too few for degree " +
               std::to_string(p);
    }
    if (n > kBSplineMaxControlPoints) {
        return "more than " + std::to_string(kBSplineMaxControlPoints) + " control points";
    }
    if (s.knots.size() != n + p + 1) {
        return std::to_string(s.knots.size()) + " knots where " + std::to_string(n + p + 1) +
               " are needed";
    }
    for (std::size_t i = 0; i < s.knots.size(); ++i) {
        if (!std::isfinite(s.knots[i]) || (i > 0 && s.knots[i] < s.knots[i - 1])) {
            return "the knots are not finite and non-decreasing";
        }
    }
    if (!(s.DomainStart() < s.DomainEnd())) {
        return "the knots leave no parameter range";
    }
    if (!s.weights.empty()) {
        if (s.weights.size() != n) {
            return std::to_string(s.weights.size()) + " weights for " + std::to_string(n) +
                   " control points";
        }
        for (const double w : s.weights) {
            if (!std::isfinite(w) || !(w > 0)) {
                return "a weight is not a positive number";
            }
        }
    }
    for (const Point& c : s.control) {
        if (!finite(c)) {
            return "a control point is not finite";
        }
    }
    return {};
}

Point evaluate_bspline(const BSpline& s, double t) {
    t = std::clamp(t, s.DomainStart(), s.DomainEnd());
    const std::size_t k = find_span(s, t);
    std::array<double, kBSplineMaxDegree> u;
    u.fill(t);
    return project(blossom(s, k, u.data()));
}

std::vector<CubicPiece> bspline_to_cubics(const BSpline& s) {
    std::vector<CubicPiece> pieces;
    if (s.IsRational() || s.degree > 3) {
        return pieces;
    }
    const std::size_t p = static_cast<std::size_t>(s.degree);
    for (std::size_t k = p; k < s.control.size(); ++k) {
        const double a = s.knots[k], b = s.knots[k + 1];
        if (!(a < b)) {
            continue;
        }
        // The Bezier points of the span are the blossoms at (a..a, b..b) with j arguments b.
        std::array<Point, 4> bezier;
        for (std::size_t j = 0; j <= p; ++j) {
            std::array<double, 3> u{};
            for (std::size_t r = 0; r < p; ++r) {
                u[r] = r < p - j ? a : b;
            }
            bezier[j] = project(blossom(s, k, u.data()));
        }
        CubicPiece piece;
        if (p == 1) {
            piece = {bezier[0], CQB_Point<double>::Interpolate(bezier[0], bezier[1], 1.0 / 3),
                     CQB_Point<double>::Interpolate(bezier[0], bezier[1], 2.0 / 3), bezier[1]};
        } else if (p == 2) {
            piece = {bezier[0], CQB_Point<double>::Interpolate(bezier[0], bezier[1], 2.0 / 3),
                     CQB_Point<double>::Interpolate(bezier[2], bezier[1], 2.0 / 3), bezier[2]};
        } else {
            piece = bezier;
        }
        pieces.push_back(piece);
    }
    return pieces;
}

std::vector<Point> flatten_bspline(const BSpline& s, double tolerance) {
    std::vector<Point> out;
    const std::size_t p = static_cast<std::size_t>(s.degree);
    out.push_back(evaluate_bspline(s, s.DomainStart()));
    Flattener flattener(s, tolerance > 0 ? tolerance : 0.01, out);
    for (std::size_t k = p; k < s.control.size(); ++k) {
        const double a = s.knots[k], b = s.knots[k + 1];
        if (a < b) {
            flattener.run(a, b, out.back(), evaluate_bspline(s, b), 0);
        }
    }
    return out;
}

std::unique_ptr<CQB_VemoSubPath> bspline_to_sub_path(const BSpline& s, double tolerance) {
    auto sub_path = std::make_unique<CQB_VemoSubPath>();
    const std::vector<CubicPiece> pieces = bspline_to_cubics(s);
    if (!pieces.empty()) {
        sub_path->MoveTo(pieces.front()[0].x, pieces.front()[0].y);
        for (const CubicPiece& c : pieces) {
            sub_path->CurveTo(c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y);
        }
        return sub_path;
    }
    const std::vector<Point> points = flatten_bspline(s, tolerance);
    if (const CurveFitterFactory& factory = curve_fitter_factory()) {
        if (std::unique_ptr<CurveFitter> fitter = factory()) {
            NodeVector nodes;
            nodes.reserve(points.size());
            for (const Point& q : points) {
                nodes.push_back(make_node(q.x, q.y));
            }
            if (std::unique_ptr<CQB_VemoSubPath> fitted = fitter->FitPolyline(nodes, tolerance)) {
                return fitted;
            }
        }
    }
    sub_path->MoveTo(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i) {
        sub_path->LineTo(points[i].x, points[i].y);
    }
    return sub_path;
}

}  // namespace tarnix::geometry
