// Point building of the HPGL cut path and the arc points of the arc commands.
#include "cutting/commands/hpgl_commands.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/kit/cubic_bezier.h"

namespace {

double degrees_from(const CQB_VemoHpglPlainPoint& c, const CQB_VemoHpglPlainPoint& p) {
    return std::atan2(p.y - c.y, p.x - c.x) * 180.0 / std::numbers::pi;
}

}  // namespace

int CQB_VemoHpglCommandCutPath::AddLine(double x0, double y0, double x1, double y1) {
    int first = kNone;
    if (input.empty()) {
        input.push_back({x0, y0});
        first = 0;
    }
    if (std::fabs(x1 - x0) > 1 || std::fabs(y1 - y0) > 1) {
        input.push_back({x1, y1});
        if (first == kNone) {
            first = static_cast<int>(input.size()) - 1;
        }
    }
    return first;
}

int CQB_VemoHpglCommandCutPath::AddPiercePoint(double x, double y) {
    pierce = true;
    input.push_back({x, y});
    return static_cast<int>(input.size()) - 1;
}

double CQB_VemoHpglCommandCutPath::CurveStep(int model_step, double length, bool knife,
                                             double units_per_inch) {
    if (!knife) {
        return units_per_inch / 96.0 * 2.0;
    }
    double step = model_step;
    if (length < 300 && step > 30) {
        step = 30;
    }
    return step;
}

int CQB_VemoHpglCommandCutPath::AddCurve(double x0, double y0, double x1, double y1, double x2,
                                         double y2, double x3, double y3, int model_step,
                                         bool knife, double units_per_inch) {
    int first = kNone;
    if (input.empty()) {
        input.push_back({x0, y0});
        first = 0;
    }
    CQB_VemoCubicBezier curve{{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
    const double length = curve.ComputeLength();
    const double step = CurveStep(model_step, length, knife, units_per_inch);
    // A step that is not positive would give no bound; three pieces are the floor anyway.
    double pieces = step > 0 ? std::floor(length / step) : 3;
    // Bounded so a wild length cannot exhaust memory.
    pieces = std::clamp(pieces, 3.0, 1.0e6);
    const int count = static_cast<int>(pieces);
    const double dt = 1.0 / count;
    double t = 0;
    for (int i = 1; i <= count; ++i) {
        t = std::min(t + dt, 1.0);
        const CQB_Point<double> p =
            CQB_VemoCubicBezier::PointAt(curve.p0, curve.p1, curve.p2, curve.p3,
                                         static_cast<float>(t));
        const CQB_VemoHpglPoint& last = input.back();
        if (std::fabs(p.x - last.x) > 1 || std::fabs(p.y - last.y) > 1) {
            input.push_back({p.x, p.y});
            if (first == kNone) {
                first = static_cast<int>(input.size()) - 1;
            }
        }
    }
    return first;
}

template <int Kind>
void CQB_VemoHpglCommandArc<Kind>::BuildArcPoints() {
    arc_points.clear();
    double a0 = degrees_from(centre, start);
    double a1 = degrees_from(centre, end);
    double d = a1 - a0;
    if (d > 180 || d < -180) {
        d += d > 180 ? -360 : 360;
        while (a0 < 0) a0 += 360;
        while (a1 < 0) a1 += 360;
    }
    auto add = [&](double a) {
        const double r = a * std::numbers::pi / 180.0;
        arc_points.push_back({centre.x + radius * std::cos(r), centre.y + radius * std::sin(r), 0});
    };
    if (d > 0) {
        for (double a = a0; a < a1; a += 20) add(a);
    } else if (d < 0) {
        for (double a = a0; a > a1; a -= 20) add(a);
    }
    arc_points.push_back({end.x, end.y, 0});
}

template class CQB_VemoHpglCommandArc<5>;
template class CQB_VemoHpglCommandArc<7>;
