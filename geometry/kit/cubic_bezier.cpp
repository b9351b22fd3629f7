// Cubic Bezier maths: evaluation, chord length, parameter at a length, split, bounds, crossings.
#include "geometry/kit/cubic_bezier.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using tarnix::geometry::Box;

CQB_Point<double> lerp(const CQB_Point<double>& a, const CQB_Point<double>& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

constexpr int kLengthChords = 50;

double de_casteljau_1d(double p0, double p1, double p2, double p3, double t) {
    double q01 = p0 + (p1 - p0) * t, q12 = p1 + (p2 - p1) * t, q23 = p2 + (p3 - p2) * t;
    double q012 = q01 + (q12 - q01) * t, q123 = q12 + (q23 - q12) * t;
    return q012 + (q123 - q012) * t;
}

CQB_Point<double> de_casteljau(const CQB_Point<double>& p0, const CQB_Point<double>& p1,
                               const CQB_Point<double>& p2, const CQB_Point<double>& p3, double t) {
    CQB_Point<double> q01 = lerp(p0, p1, t), q12 = lerp(p1, p2, t), q23 = lerp(p2, p3, t);
    CQB_Point<double> q012 = lerp(q01, q12, t), q123 = lerp(q12, q23, t);
    return lerp(q012, q123, t);
}

CQB_Point<double> bernstein(const CQB_Point<double>* p, double t) {
    double s = 1 - t;
    double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
    return {b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x,
            b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y};
}

// Chord length as the length routines take it: squared distance and root in single precision.
double single_chord(const CQB_Point<double>& a, const CQB_Point<double>& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

// At most two roots per coordinate; bounds are taken for every curve made, so they stay off the
// heap.
struct BoundRoots {
    double t[4];
    int count = 0;
};

// Relative size below which a leading coefficient is rounding noise: coefficients built from
// coordinates of similar size cancel to a few ulps of the coordinates, not to zero.
constexpr double kNegligible = 1e-12;

// Real roots of a t^2 + b t + c, at most two. The root formula is the cancellation-free one
// (q = -(b + sign(b) sqrt(disc)) / 2, roots q / a and c / q): the textbook form loses the small
// root when a is tiny against b. A leading coefficient that is noise against b and c leaves the
// linear equation. Two roots come larger first.
int quadratic_roots(double a, double b, double c, double* roots) {
    const double scale = std::max(std::fabs(b), std::fabs(c));
    if (std::fabs(a) <= kNegligible * scale) {
        if (b == 0) {
            return 0;
        }
        roots[0] = -c / b;
        return 1;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0) {
        return 0;
    }
    if (disc == 0) {
        roots[0] = -b / (2 * a);
        return 1;
    }
    const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    // disc > 0 keeps q away from zero.
    roots[0] = std::max(q / a, c / q);
    roots[1] = std::min(q / a, c / q);
    return 2;
}

// Roots in 0..1 of a t^2 + b t + c, the derivative of one coordinate.
void derivative_roots(double a, double b, double c, BoundRoots* roots) {
    double found[2];
    const int count = quadratic_roots(a, b, c, found);
    for (int i = 0; i < count; ++i) {
        if (found[i] >= 0 && found[i] <= 1) {
            roots->t[roots->count++] = found[i];
        }
    }
}

double signed_cube_root(double v) {
    return v < 0 ? -std::pow(-v, 1.0 / 3.0) : std::pow(v, 1.0 / 3.0);
}

// Nearest point search (Graphics Gems, 1990): roots of a fifth-degree Bezier in y.
constexpr int kNearestDegree = 5;
constexpr int kMaxDepth = 64;
constexpr int kMaxRoots = 16;
const double kFlatEpsilon = std::ldexp(1.0, -(kMaxDepth + 1));

struct RootList {
    double t[kMaxRoots];
    int count = 0;
    void add(double v) {
        if (count < kMaxRoots) {
            t[count++] = v;
        }
    }
};

int sign_changes(const CQB_Point<double>* w) {
    int changes = 0;
    bool old_negative = w[0].y < 0;
    for (int i = 1; i <= kNearestDegree; ++i) {
        bool negative = w[i].y < 0;
        if (negative != old_negative) {
            ++changes;
        }
        old_negative = negative;
    }
    return changes;
}

bool control_polygon_flat(const CQB_Point<double>* w) {
    const CQB_Point<double>& a0 = w[0];
    const CQB_Point<double>& a5 = w[kNearestDegree];
    double a = a0.y - a5.y, b = a5.x - a0.x, c = a0.x * a5.y - a5.x * a0.y;
    double above = 0, below = 0;
    for (int i = 1; i < kNearestDegree; ++i) {
        double v = a * w[i].x + b * w[i].y + c;
        if (v > above) {
            above = v;
        } else if (v < below) {
            below = v;
        }
    }
    double x1 = (c - above) / -a;
    double x2 = (c - below) / -a;
    return std::max(x1, x2) - std::min(x1, x2) < kFlatEpsilon;
}

double chord_x_intercept(const CQB_Point<double>* w) {
    double dx = w[kNearestDegree].x - w[0].x, dy = w[kNearestDegree].y - w[0].y;
    return (dx * w[0].y - dy * w[0].x) / -dy;
}

void find_roots(const CQB_Point<double>* w, int depth, RootList* roots) {
    int changes = sign_changes(w);
    if (changes == 0) {
        return;
    }
    if (changes == 1) {
        if (depth >= kMaxDepth) {
            roots->add((w[0].x + w[kNearestDegree].x) / 2);
            return;
        }
        if (control_polygon_flat(w)) {
            roots->add(chord_x_intercept(w));
            return;
        }
    }
    CQB_Point<double> tri[kNearestDegree + 1][kNearestDegree + 1];
    for (int j = 0; j <= kNearestDegree; ++j) {
        tri[0][j] = w[j];
    }
    for (int i = 1; i <= kNearestDegree; ++i) {
        for (int j = 0; j <= kNearestDegree - i; ++j) {
            tri[i][j] = lerp(tri[i - 1][j], tri[i - 1][j + 1], 0.5);
        }
    }
    CQB_Point<double> left[kNearestDegree + 1], right[kNearestDegree + 1];
    for (int j = 0; j <= kNearestDegree; ++j) {
        left[j] = tri[j][0];
        right[j] = tri[kNearestDegree - j][j];
    }
    find_roots(left, depth + 1, roots);
    find_roots(right, depth + 1, roots);
}

}  // namespace

CQB_Point<double> CQB_VemoCubicBezier::PointAt(double t) const {
    return PointAt(p0, p1, p2, p3, static_cast<float>(t));
}

// The fifty curve points are computed side by side so the loops vectorise.
double CQB_VemoCubicBezier::ComputeLength() {
    // The parameters 0.02, 0.04, ... held at 1.0, each rounded to single precision.
    static const std::array<double, kLengthChords> params = [] {
        std::array<double, kLengthChords> t{};
        double param = 0.02;
        for (double& v : t) {
            v = static_cast<float>(param);
            param = std::min(param + 0.02, 1.0);
        }
        return t;
    }();
    double xs[kLengthChords + 1], ys[kLengthChords + 1];
    xs[0] = p0.x;
    ys[0] = p0.y;
    for (int i = 0; i < kLengthChords; ++i) {
        double t = params[i];
        xs[i + 1] = de_casteljau_1d(p0.x, p1.x, p2.x, p3.x, t);
        ys[i + 1] = de_casteljau_1d(p0.y, p1.y, p2.y, p3.y, t);
    }
    float chords[kLengthChords];
    for (int i = 0; i < kLengthChords; ++i) {
        double dx = xs[i + 1] - xs[i], dy = ys[i + 1] - ys[i];
        chords[i] = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    }
    double sum = 0;
    for (float chord : chords) {
        sum += chord;
    }
    length = sum;
    return sum;
}

bool CQB_VemoCubicBezier::GetParamAtLength(double distance, double* t, bool fromEnd) {
    const CQB_Point<double> forward[4] = {p0, p1, p2, p3};
    const CQB_Point<double> backward[4] = {p3, p2, p1, p0};
    const CQB_Point<double>* pts = fromEnd ? backward : forward;
    double t0 = 0, cur = 0.02, sum = 0;
    CQB_Point<double> running = pts[0];
    for (int i = 0; i < 50; ++i) {
        CQB_Point<double> pt = bernstein(pts, cur);
        double chord = single_chord(running, pt);
        sum += chord;
        if (distance < sum) {
            *t = chord > 0 ? t0 + (cur - t0) * (chord - (sum - distance)) / chord : t0;
            return true;
        }
        t0 = cur;
        cur = std::min(cur + 0.02, 1.0);
        running = pt;
    }
    length = sum;
    return false;
}

void CQB_VemoCubicBezier::Split(double t, CQB_VemoCubicBezier* first,
                                CQB_VemoCubicBezier* second) const {
    CQB_Point<double> q01 = lerp(p0, p1, t), q12 = lerp(p1, p2, t), q23 = lerp(p2, p3, t);
    CQB_Point<double> q012 = lerp(q01, q12, t), q123 = lerp(q12, q23, t);
    CQB_Point<double> q0123 = lerp(q012, q123, t);
    CQB_Point<double> end = p3;
    first->p0 = p0;
    first->p1 = q01;
    first->p2 = q012;
    first->p3 = q0123;
    second->p0 = q0123;
    second->p1 = q123;
    second->p2 = q23;
    second->p3 = end;
}

void CQB_VemoCubicBezier::ComputeBounds(Box* box) const {
    BoundRoots roots;
    derivative_roots(3 * (p3.x - 3 * p2.x + 3 * p1.x - p0.x), 6 * (p2.x - 2 * p1.x + p0.x),
                     3 * (p1.x - p0.x), &roots);
    derivative_roots(3 * (p3.y - 3 * p2.y + 3 * p1.y - p0.y), 6 * (p2.y - 2 * p1.y + p0.y),
                     3 * (p1.y - p0.y), &roots);
    Box b;
    b.set_point(p0.x, p0.y);
    b.widen(p3.x, p3.y);
    for (int i = 0; i < roots.count; ++i) {
        const double t = roots.t[i];
        CQB_Point<double> pt;
        CQB_Point<double> unused;
        EvaluateCubicWithTangent(*this, t, &pt, &unused, false);
        b.widen(pt.x, pt.y);
    }
    *box = b;
}

int CQB_VemoCubicBezier::IntersectSegment(const CQB_Point<double>& p, const CQB_Point<double>& q,
                                          std::vector<CQB_Point<double>>* points,
                                          std::vector<double>* parameters) const {
    points->clear();
    parameters->clear();
    points->reserve(3);
    parameters->reserve(3);
    double min_x = std::min(p.x, q.x), max_x = std::max(p.x, q.x);
    double min_y = std::min(p.y, q.y), max_y = std::max(p.y, q.y);

    double a = p.y - q.y, b = q.x - p.x, c = q.y * p.x - p.y * q.x;
    double coeff[4] = {
        a * p0.x + b * p0.y + c, a * (3 * p1.x - 3 * p0.x) + b * (3 * p1.y - 3 * p0.y),
        a * (3 * p0.x - 6 * p1.x + 3 * p2.x) + b * (3 * p0.y - 6 * p1.y + 3 * p2.y),
        a * (-p0.x + 3 * p1.x - 3 * p2.x + p3.x) + b * (-p0.y + 3 * p1.y - 3 * p2.y + p3.y)};
    // A leading coefficient that is rounding noise against the others is dropped: solving with
    // it divides by the noise.
    auto negligible = [&](int n) {
        double others = 0;
        for (int i = 0; i < n - 1; ++i) {
            others = std::max(others, std::fabs(coeff[i]));
        }
        return std::fabs(coeff[n - 1]) <= std::max(1e-8, kNegligible * others);
    };
    int count = 4;
    while (count > 0 && negligible(count)) {
        --count;
    }

    std::vector<double> roots;
    roots.reserve(3);
    if (count == 2) {
        roots.push_back(-coeff[0] / coeff[1]);
    } else if (count == 3) {
        double found[2];
        roots.assign(found, found + quadratic_roots(coeff[2], coeff[1], coeff[0], found));
    } else if (count == 4) {
        SolveCubic(coeff, &roots);
    }

    for (double t : roots) {
        if (!(t >= 0 && t <= 1)) {
            continue;
        }
        CQB_Point<double> pt = de_casteljau(p0, p1, p2, p3, t);
        bool in_x = pt.x >= min_x && pt.x <= max_x;
        bool in_y = pt.y >= min_y && pt.y <= max_y;
        bool accepted = p.x == q.x ? in_y : (p.y == q.y ? in_x : in_x && in_y);
        if (accepted) {
            parameters->push_back(t);
            points->push_back(pt);
        }
    }
    return static_cast<int>(points->size());
}

void EvaluateCubicWithTangent(const CQB_VemoCubicBezier& curve, double t, CQB_Point<double>* point,
                              CQB_Point<double>* derivative, bool reversed) {
    const CQB_Point<double>& q0 = reversed ? curve.p3 : curve.p0;
    const CQB_Point<double>& q1 = reversed ? curve.p2 : curve.p1;
    const CQB_Point<double>& q2 = reversed ? curve.p1 : curve.p2;
    const CQB_Point<double>& q3 = reversed ? curve.p0 : curve.p3;
    auto eval = [t](double v0, double v1, double v2, double v3, double* pos, double* der) {
        double a = v3 - 3 * v2 + 3 * v1 - v0;
        double b = 3 * v2 - 6 * v1 + 3 * v0;
        double c = 3 * v1 - 3 * v0;
        *pos = a * t * t * t + b * t * t + c * t + v0;
        *der = 3 * a * t * t + 2 * b * t + c;
    };
    eval(q0.x, q1.x, q2.x, q3.x, &point->x, &derivative->x);
    eval(q0.y, q1.y, q2.y, q3.y, &point->y, &derivative->y);
}

void EvaluateBezierOfDegree(CQB_Point<double>* out, int degree, const CQB_Point<double>* controls,
                            double t) {
    out->SetZero();
    if (degree < 0 || degree > 3) {
        return;
    }
    CQB_Point<double> work[4];
    for (int i = 0; i <= degree; ++i) {
        work[i] = controls[i];
    }
    for (int level = degree; level > 0; --level) {
        for (int i = 0; i < level; ++i) {
            work[i] = {(1 - t) * work[i].x + t * work[i + 1].x,
                       (1 - t) * work[i].y + t * work[i + 1].y};
        }
    }
    *out = work[0];
}

int SolveCubic(std::span<const double> c, std::vector<double>* roots) {
    roots->clear();
    if (c.size() != 4 || c[3] == 0) {
        return 0;
    }
    double a = c[2] / c[3], b = c[1] / c[3], cc = c[0] / c[3];
    double m = (3 * b - a * a) / 3;
    double n = (2 * a * a * a - 9 * a * b + 27 * cc) / 27;
    double d = m * m * m / 27 + n * n / 4;
    double h = n / 2;
    double s = a / 3;
    if (std::fabs(d) <= 1e-8) {
        double u = h >= 0 ? -std::pow(h, 1.0 / 3.0) : std::pow(-h, 1.0 / 3.0);
        roots->push_back(2 * u - s);
        roots->push_back(-u - s);
    } else if (d > 0) {
        double u = signed_cube_root(std::sqrt(d) - h);
        double v = signed_cube_root(-h - std::sqrt(d));
        roots->push_back(u + v - s);
    } else {
        double r = std::sqrt(-m / 3);
        double phi = std::atan2(std::sqrt(-d), -h) / 3;
        double sq3 = std::sqrt(3.0);
        roots->push_back(2 * r * std::cos(phi) - s);
        roots->push_back(-s - (sq3 * std::sin(phi) + std::cos(phi)) * r);
        roots->push_back(-s - (std::cos(phi) - sq3 * std::sin(phi)) * r);
    }
    return static_cast<int>(roots->size());
}

void NearestPointOnCubic(const CQB_VemoCubicBezier& curve, const CQB_Point<double>& query,
                         CQB_Point<double>* out, double* t_out) {
    static const double z[3][4] = {
        {1.0, 0.6, 0.3, 0.1}, {0.4, 0.6, 0.6, 0.4}, {0.1, 0.3, 0.6, 1.0}};
    const CQB_Point<double> v[4] = {curve.p0, curve.p1, curve.p2, curve.p3};
    CQB_Point<double> c[4], d[3];
    for (int i = 0; i < 4; ++i) {
        c[i] = v[i] - query;
    }
    for (int i = 0; i < 3; ++i) {
        d[i] = (v[i + 1] - v[i]) * 3.0;
    }
    double cd[3][4];
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 4; ++col) {
            cd[r][col] = d[r].Dot(c[col]);
        }
    }
    CQB_Point<double> w[kNearestDegree + 1];
    for (int i = 0; i <= kNearestDegree; ++i) {
        w[i] = {static_cast<double>(i) / kNearestDegree, 0.0};
    }
    for (int k = 0; k <= kNearestDegree; ++k) {
        for (int i = std::max(0, k - 2); i <= std::min(k, 3); ++i) {
            int j = k - i;
            w[i + j].y += cd[j][i] * z[j][i];
        }
    }

    RootList roots;
    find_roots(w, 0, &roots);

    double best_t = 0;
    double best = (query - v[0]).SquaredLength();
    for (int i = 0; i < roots.count; ++i) {
        CQB_Point<double> pt = de_casteljau(v[0], v[1], v[2], v[3], roots.t[i]);
        double dist = (query - pt).SquaredLength();
        if (dist < best) {
            best = dist;
            best_t = roots.t[i];
        }
    }
    if ((query - v[3]).SquaredLength() < best) {
        best_t = 1.0;
    }
    *out = de_casteljau(v[0], v[1], v[2], v[3], best_t);
    if (t_out) {
        *t_out = best_t;
    }
}
