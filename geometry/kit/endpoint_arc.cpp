#include "geometry/kit/endpoint_arc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <numbers>

namespace tarnix::geometry {

namespace {

// A little over a quarter turn, so that a quarter of a circle stays one piece.
constexpr double kArcPiece = 1.5717963267948964;

bool all_finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

bool endpoint_arc_cubics(double x0, double y0, double rx, double ry, double rotation_degrees,
                         bool large_arc, bool sweep, double x, double y,
                         std::vector<ArcCubic>& out) {
    const double phi = std::fmod(rotation_degrees, 360.0) * std::numbers::pi / 180.0;
    const double cs = std::cos(phi), sn = std::sin(phi);
    const double x1p = (cs * (x0 - x) + sn * (y0 - y)) / 2;
    const double y1p = (cs * (y0 - y) - sn * (x0 - x)) / 2;
    const double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const auto to_unit = [&](double px, double py, double* u, double* v) {
        *u = (cs / rx) * px + (sn / rx) * py;
        *v = -(sn / ry) * px + (cs / ry) * py;
    };
    double us, vs, ue, ve;
    to_unit(x0, y0, &us, &vs);
    to_unit(x, y, &ue, &ve);
    const double du = ue - us, dv = ve - vs;
    double s = 1.0 / (du * du + dv * dv) - 0.25;
    if (!(s > 0)) {
        s = 0;
    }
    double t = std::sqrt(s);
    if (large_arc == sweep) {
        t = -t;
    }
    const double uc = (ue + us) / 2 - dv * t;
    const double vc = (ve + vs) / 2 + du * t;
    const double th0 = std::atan2(vs - vc, us - uc);
    const double th1 = std::atan2(ve - vc, ue - uc);
    if (!all_finite({rx, ry, uc, vc, th0, th1})) {
        return false;
    }
    double delta = th1 - th0;
    if (delta < 0 && sweep) {
        delta += 2 * std::numbers::pi;
    } else if (delta > 0 && !sweep) {
        delta -= 2 * std::numbers::pi;
    }
    const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(delta) / kArcPiece)), 1, 4);
    const auto back = [&](double u, double v, double* px, double* py) {
        *px = rx * cs * u - ry * sn * v;
        *py = rx * sn * u + ry * cs * v;
    };
    // Ends too close for the centre's precision give no turn, and no pieces.
    const std::size_t first = out.size();
    for (int i = 0; i < n; ++i) {
        const double a = th0 + delta * i / n;
        const double b = th0 + delta * (i + 1) / n;
        const double hh = (b - a) / 2;
        const double k = 8.0 / 3.0 * std::sin(hh / 2) * std::sin(hh / 2) / std::sin(hh);
        ArcCubic piece;
        back(std::cos(a) - k * std::sin(a) + uc, std::sin(a) + k * std::cos(a) + vc, &piece.x1,
             &piece.y1);
        back(std::cos(b) + k * std::sin(b) + uc, std::sin(b) - k * std::cos(b) + vc, &piece.x2,
             &piece.y2);
        back(std::cos(b) + uc, std::sin(b) + vc, &piece.x3, &piece.y3);
        if (i == n - 1) {
            piece.x3 = x;
            piece.y3 = y;
        }
        if (!all_finite({piece.x1, piece.y1, piece.x2, piece.y2})) {
            out.resize(first);
            return false;
        }
        out.push_back(piece);
    }
    return true;
}

}  // namespace tarnix::geometry
