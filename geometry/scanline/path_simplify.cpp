// Simplification of an engine polyline into lines and cubics by growing least-squares fits.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/scanline/path.h"

namespace tarnix::geometry {

// Per-point data of the curve being fitted, kept while a run grows so that each attempt only
// loads the points it adds.
struct FitTables {
    int fitted = 0;
    int capacity = 0;
    int loaded = 0;
    std::vector<double> x, y, q, t, segment;
    double total = 0.0;

    void reserve_for(int count) {
        if (count < capacity) {
            return;
        }
        capacity = 2 * count + 1;
        for (auto* array : {&x, &y, &q, &t, &segment}) {
            array->resize(static_cast<size_t>(capacity), 0.0);
        }
    }
};

namespace {

constexpr double kShortTotal = 0.0001;
constexpr double kRefitShortTotal = 0.00001;
constexpr double kCloseEnough = 0.00001;
constexpr double kErrorSlack = 0.00001;
constexpr int kWeightedErrorLimit = 20;

double n0(double t) {
    double u = 1.0 - t;
    return u * u * u;
}
double n1(double t) {
    double u = 1.0 - t;
    return 3.0 * t * u * u;
}
double n2(double t) {
    return 3.0 * t * t * (1.0 - t);
}
double n3(double t) {
    return t * t * t;
}

EnginePoint bezier(EnginePoint p0, EnginePoint c1, EnginePoint c2, EnginePoint end, double t) {
    return n0(t) * p0 + n1(t) * c1 + n2(t) * c2 + n3(t) * end;
}

// Error of a fit over the interior points. Short curves weigh in the midpoints between samples;
// `bySegment` multiplies each term by its segment length.
double fit_error(const FitTables& tables, int count, EnginePoint c1, EnginePoint c2,
                 EnginePoint end, bool bySegment) {
    EnginePoint p0{tables.x[0], tables.y[0]};
    auto sample = [&](int i) { return EnginePoint{tables.x[i], tables.y[i]}; };
    double error = 0.0;
    if (count <= kWeightedErrorLimit) {
        EnginePoint previous = p0;
        double previousD = 0.0;
        for (int i = 1; i <= count - 2; ++i) {
            EnginePoint pi = sample(i);
            double d = length_squared(bezier(p0, c1, c2, end, tables.t[i]) - pi);
            double middle = (tables.t[i] + tables.t[i - 1]) * 0.5;
            double dMiddle =
                length_squared(bezier(p0, c1, c2, end, middle) - (pi + previous) * 0.5);
            double term = 0.3333 * (d + previousD + dMiddle);
            error += bySegment ? term * tables.segment[i] : term;
            previous = pi;
            previousD = d;
        }
        error /= tables.total;
    } else {
        for (int i = 1; i <= count - 2; ++i) {
            error += length_squared(bezier(p0, c1, c2, end, tables.t[i]) - sample(i));
        }
    }
    return error;
}

// Refines the parameters and fits again; keeps the refit only when it is no worse.
void refine_fit(FitTables& tables, int count, PathDescrCubicTo& fit, double error, bool bySegment) {
    EnginePoint p0{tables.x[0], tables.y[0]};
    EnginePoint c1 = fit.FirstControl(p0);
    EnginePoint c2 = fit.SecondControl();
    for (int i = 1; i <= count - 2; ++i) {
        double t =
            Path::RefineParameter({tables.x[i], tables.y[i]}, p0, c1, c2, fit.p, tables.t[i]);
        tables.t[i] = std::max(t, tables.t[i - 1]);
    }
    EnginePoint firstStart = 3.0 * (c1 - p0);
    EnginePoint firstEnd = 3.0 * (fit.p - c2);
    if (!Path::FitCubicLeastSquares(p0, fit, tables.x.data(), tables.y.data(), tables.q.data(),
                                    tables.t.data(), count)) {
        fit.start = firstStart;
        fit.end = firstEnd;
        return;
    }
    // The second fit is judged with the refined parameters but the first fit's control points.
    double refined = fit_error(tables, count, c1, c2, fit.p, bySegment);
    if (!(refined < error + kErrorSlack)) {
        fit.start = firstStart;
        fit.end = firstEnd;
    }
}

}  // namespace

bool Path::FitCubicLeastSquares(EnginePoint start, PathDescrCubicTo& fit, double* x, double* y,
                                double* q, const double* t, int count) {
    double a = 0.0;
    double b = 0.0;
    double d = 0.0;
    for (int i = 1; i <= count - 2; ++i) {
        double w1 = n1(t[i]);
        double w2 = n2(t[i]);
        a += w1 * w1;
        b += w1 * w2;
        d += w2 * w2;
    }
    double det = a * d - b * b;
    if (std::fabs(det) < 0.000001) {
        fit.start = {};
        fit.end = {};
        return false;
    }
    x[0] = start.x;
    y[0] = start.y;
    x[count - 1] = fit.p.x;
    y[count - 1] = fit.p.y;

    auto solve = [&](const double* coord, double from, double to, double& c1, double& c2) {
        double r1 = 0.0;
        double r2 = 0.0;
        for (int i = 1; i <= count - 2; ++i) {
            q[i] = coord[i] - n0(t[i]) * from - n3(t[i]) * to;
            r1 += n1(t[i]) * q[i];
            r2 += n2(t[i]) * q[i];
        }
        c1 = (d * r1 - b * r2) / det;
        c2 = (a * r2 - b * r1) / det;
    };
    EnginePoint c1;
    EnginePoint c2;
    solve(x, start.x, fit.p.x, c1.x, c2.x);
    solve(y, start.y, fit.p.y, c1.y, c2.y);
    fit.start = 3.0 * (c1 - start);
    fit.end = 3.0 * (fit.p - c2);
    return true;
}

// One Newton step on |P - B(t)|^2.
double Path::RefineParameter(EnginePoint point, EnginePoint p0, EnginePoint c1, EnginePoint c2,
                             EnginePoint end, double t) {
    double u = 1.0 - t;
    EnginePoint b = bezier(p0, c1, c2, end, t);
    EnginePoint d1 = 3.0 * u * u * (c1 - p0) + 6.0 * t * u * (c2 - c1) + 3.0 * t * t * (end - c2);
    EnginePoint d2 = 6.0 * u * (c2 - 2.0 * c1 + p0) + 6.0 * t * (end - 2.0 * c2 + c1);
    EnginePoint diff = point - b;
    double f1 = -2.0 * dot(diff, d1);
    double f2 = 2.0 * length_squared(d1) - 2.0 * dot(diff, d2);
    if (std::fabs(f2) <= 0.0000001) {
        return t;
    }
    return t - f1 / f2;
}

bool Path::EvaluateFit(FitTables& tables, double tolerance, PathDescrCubicTo& fit) const {
    int count = tables.fitted;
    EnginePoint p0{tables.x[0], tables.y[0]};
    if (pts_.size() == 3) {
        fit.start = EnginePoint{tables.x[1], tables.y[1]} - p0;
        fit.end = EnginePoint{tables.x[2], tables.y[2]} - EnginePoint{tables.x[1], tables.y[1]};
        return true;
    }
    if (!FitCubicLeastSquares(p0, fit, tables.x.data(), tables.y.data(), tables.q.data(),
                              tables.t.data(), count)) {
        return false;
    }
    EnginePoint c1 = fit.FirstControl(p0);
    EnginePoint c2 = fit.SecondControl();
    double error = fit_error(tables, count, c1, c2, fit.p, true);
    if (error >= tolerance * tolerance) {
        return false;
    }
    refine_fit(tables, count, fit, error, true);
    return true;
}

bool Path::GrowFit(int first, int count, FitTables& tables, double tolerance,
                   PathDescrCubicTo& fit) const {
    if (count <= 0) {
        tables.fitted = count;
        return false;
    }
    tables.reserve_for(count);
    if (count > tables.loaded) {
        for (int i = tables.loaded; i < count; ++i) {
            tables.x[i] = pts_[first + i].x;
            tables.y[i] = pts_[first + i].y;
        }
        tables.segment[0] = 0.0;
        tables.t[0] = 0.0;
        double previous = 0.0;
        for (int i = 1; i < tables.loaded; ++i) {
            previous += tables.segment[i];
        }
        double total = previous;
        for (int i = std::max(tables.loaded, 1); i < count; ++i) {
            tables.segment[i] =
                std::hypot(tables.x[i] - tables.x[i - 1], tables.y[i] - tables.y[i - 1]);
            total += tables.segment[i];
            tables.t[i] = total;
        }
        tables.total = total;
        if (total > 0.0) {
            for (int i = 1; i < tables.loaded; ++i) {
                tables.t[i] *= previous / total;
            }
            for (int i = std::max(tables.loaded, 1); i < count; ++i) {
                tables.t[i] /= total;
            }
        }
        tables.loaded = count;
    }
    if (count < tables.fitted) {
        // A smaller size after a failed larger one: parameters over the shorter curve.
        double total = 0.0;
        tables.t[0] = 0.0;
        for (int i = 1; i < count; ++i) {
            total += tables.segment[i];
            tables.t[i] = total;
        }
        tables.total = total;
        if (total > 0.0) {
            for (int i = 1; i < count; ++i) {
                tables.t[i] /= total;
            }
        }
    }
    tables.fitted = count;
    fit.p = pts_[first + count - 1].position();
    fit.start = {};
    fit.end = {};
    if (count <= 2) {
        return true;
    }
    if (tables.total < kShortTotal) {
        return true;
    }
    return EvaluateFit(tables, tolerance, fit);
}

void Path::RefitRun(int first, int count, double tolerance, PathDescrCubicTo& fit) const {
    if (count <= 2) {
        return;
    }
    fit.p = pts_[first + count - 1].position();
    fit.start = {};
    fit.end = {};
    if (count == 3) {
        fit.start = pts_[first + 1].position() - pts_[first].position();
        fit.end = pts_[first + 2].position() - pts_[first + 1].position();
        return;
    }
    FitTables tables;
    tables.reserve_for(count);
    tables.fitted = count;
    tables.loaded = count;
    double total = 0.0;
    for (int i = 0; i < count; ++i) {
        tables.x[i] = pts_[first + i].x;
        tables.y[i] = pts_[first + i].y;
        if (i > 0) {
            tables.segment[i] =
                std::hypot(tables.x[i] - tables.x[i - 1], tables.y[i] - tables.y[i - 1]);
            total += tables.segment[i];
        }
        tables.t[i] = total;
    }
    tables.total = total;
    if (total < kRefitShortTotal) {
        return;
    }
    for (int i = 1; i <= count - 2; ++i) {
        tables.t[i] /= total;
    }
    EnginePoint p0 = pts_[first].position();
    if (!FitCubicLeastSquares(p0, fit, tables.x.data(), tables.y.data(), tables.q.data(),
                              tables.t.data(), count)) {
        return;
    }
    EnginePoint c1 = fit.FirstControl(p0);
    EnginePoint c2 = fit.SecondControl();
    double error = fit_error(tables, count, c1, c2, fit.p, false);
    if (error >= tolerance * tolerance) {
        return;
    }
    refine_fit(tables, count, fit, error, false);
}

void Path::SimplifyRun(int first, int count, double tolerance) {
    if (count <= 1) {
        return;
    }
    EnginePoint start = pts_[first].position();
    MoveTo(start);
    EnginePoint lastEnd = start;
    FitTables tables;
    int current = 0;
    while (current < count - 1) {
        int last = current + 1;
        int size = 2;
        tables.fitted = 0;
        tables.loaded = 0;
        PathDescrCubicTo fit;
        fit.p = {};
        for (int step = 64; step > 0; step /= 2) {
            while (last + step < count) {
                if (GrowFit(first + current, size + step, tables, tolerance, fit)) {
                    last += step;
                    size += step;
                } else {
                    RefitRun(first + current, size, tolerance, fit);
                    break;
                }
            }
        }
        lastEnd = pts_[first + last].position();
        if (size <= 2) {
            LineTo(lastEnd);
        } else {
            CubicTo(lastEnd, fit.start, fit.end);
        }
        current = last;
    }
    if (std::max(std::fabs(lastEnd.x - start.x), std::fabs(lastEnd.y - start.y)) < kCloseEnough) {
        Close();
    }
}

void Path::Simplify(double tolerance) {
    if (pts_.size() < 2) {
        return;
    }
    Reset();
    int total = static_cast<int>(pts_.size());
    int runStart = 0;
    for (int i = 1; i <= total; ++i) {
        if (i == total || pts_[i].kind == 1) {
            SimplifyRun(runStart, i - runStart, tolerance);
            runStart = i;
        }
    }
}

}  // namespace tarnix::geometry
