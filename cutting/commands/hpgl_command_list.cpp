// Drag-knife preparation of HPGL cut paths: start selection, overcut, blade offset, swivel arcs
// and lead-in arcs.
#include "cutting/commands/hpgl_command_list.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "cutting/catalogue/cutter_settings.h"
#include "geometry/kit/point.h"

namespace {

// Below this deviation a segment already starts the way the blade points.
constexpr double kAlignedDegrees = 5;
// Above this difference a new path gets a lead-in arc.
constexpr double kLeadInDegrees = 30;
// Above this turn the blade swivels round the corner.
constexpr double kCornerDegrees = 25;
constexpr double kSwivelStepDegrees = 22;

using Point = CQB_VemoHpglPoint;

double atan2_degrees(double dy, double dx) {
    return std::atan2(dy, dx) * 180.0 / std::numbers::pi;
}

double direction(const Point& a, const Point& b) {
    return atan2_degrees(b.y - a.y, b.x - a.x);
}

double positive_degrees(double a) {
    while (a < 0) {
        a += 360;
    }
    return a;
}

// The unit direction from a to b; nothing for a zero-length one.
void unit(const Point& a, const Point& b, double* ux, double* uy) {
    const double len = PointDistance(a, b);
    if (len > 0) {
        *ux = (b.x - a.x) / len;
        *uy = (b.y - a.y) / len;
    } else {
        *ux = *uy = 0;
    }
}

Point along(const Point& p, double length, const Point& from, const Point& to) {
    double ux, uy;
    unit(from, to, &ux, &uy);
    return {p.x + length * ux, p.y + length * uy, 0, 0};
}

Point with_marks(Point p, const Point& marks) {
    p.flags = marks.flags;
    p.pass = marks.pass;
    return p;
}

void swivel(std::vector<Point>& out, const Point& b, const Point& s, const Point& p, double r) {
    double a0 = direction(p, b);
    double a1 = direction(p, s);
    double d = a1 - a0;
    if (d > 180 || d < -180) {
        d += d > 180 ? -360 : 360;
        a0 = positive_degrees(a0);
        a1 = positive_degrees(a1);
    }
    auto add = [&](double a) {
        const double rad = a * std::numbers::pi / 180.0;
        out.push_back({p.x + r * std::cos(rad), p.y + r * std::sin(rad), 0, 0});
    };
    double last = a0;
    if (d <= 0) {
        for (double a = a0; a > a1; a -= kSwivelStepDegrees) {
            add(a);
            last = a;
        }
    } else {
        for (double a = a0; a < a1; a += kSwivelStepDegrees) {
            add(a);
            last = a;
        }
    }
    if (last != a1) {
        add(a1);
    }
    out.push_back({s.x, s.y, 0, 0});
}

// Starts a closed path on the segment that best follows the blade.
void choose_start(std::vector<Point>& in, double blade) {
    const std::size_t n = in.size();
    std::vector<std::size_t> marked;
    for (std::size_t i = 0; i < n; ++i) {
        if (in[i].flags & Point::kPassStart) {
            marked.push_back(i);
        }
    }
    auto deviation = [&](std::size_t k) {
        return std::fabs(positive_degrees(direction(in[k], in[k + 1])) - blade);
    };
    const double first = deviation(0);
    if (first < kAlignedDegrees) {
        return;
    }
    std::size_t best = 0;
    double best_deviation = first;
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const double dev = deviation(k);
        if (dev < kAlignedDegrees) {
            best = k;
            break;
        }
        if (dev < best_deviation) {
            best = k;
            best_deviation = dev;
        }
    }
    if (best == 0) {
        return;
    }
    std::vector<Point> rotated;
    rotated.reserve(n);
    rotated.insert(rotated.end(), in.begin() + static_cast<std::ptrdiff_t>(best), in.end());
    rotated.insert(rotated.end(), in.begin() + 1, in.begin() + static_cast<std::ptrdiff_t>(best));
    rotated.push_back(in[best]);
    for (Point& p : rotated) {
        p.flags = 0;
        p.pass = 0;
    }
    for (std::size_t j = 0; j < marked.size(); ++j) {
        if (marked[j] < rotated.size()) {
            rotated[marked[j]].flags |= Point::kPassStart;
            rotated[marked[j]].pass = static_cast<std::int32_t>(j + 1);
        }
    }
    in = std::move(rotated);
}

// Runs the cut on past the closing point, at most one lap.
void add_overcut(std::vector<Point>& in, double v) {
    const std::size_t n = in.size();
    double remaining = v;
    for (std::size_t i = 1; i < n; ++i) {
        const Point a = in[i - 1];
        const Point b = in[i];
        const double before = remaining;
        remaining -= PointDistance(a, b);
        if (remaining < 0) {
            in.push_back(along(a, before, a, b));
            return;
        }
        in.push_back(b);
        if (remaining == 0) {
            return;
        }
    }
}

void offset_points(const std::vector<Point>& in, double d, std::vector<Point>& out) {
    out.clear();
    // Corners add swivel points; twice the input covers a corner every few points.
    out.reserve(in.size() * 2);
    out.push_back(with_marks(along(in[0], d, in[0], in[1]), in[0]));
    out.push_back(along(in[1], d, in[0], in[1]));
    Point seg_start = out[0], seg_end = out[1];
    Point p = in[1];
    for (std::size_t i = 2; i < in.size(); ++i) {
        const Point& q = in[i];
        const double turn = direction(p, q) - direction(seg_start, seg_end);
        if (std::fabs(turn) <= kCornerDegrees) {
            const double e = PointDistance(p, q) < 10 ? d + 4 : d;
            const Point c = with_marks(along(q, e, p, q), p);
            out.push_back(c);
            seg_start = p;
            seg_end = c;
        } else {
            const Point b = out.back();
            const double r = PointDistance(p, b);
            const Point s = along(p, r, p, q);
            swivel(out, b, s, p, r);
            const Point t = with_marks(along(q, r, p, q), p);
            out.push_back(t);
            seg_start = s;
            seg_end = t;
        }
        p = q;
    }
}

double truncated(double v, bool flip, double centre) {
    const double t = std::trunc(v);
    return flip ? std::trunc((centre - t) + centre) : t;
}

}  // namespace

void CQB_VemoHpglCommandList::Clear() {
    CQB_VemoCommandBaseList::Clear();
    cut_paths = 0;
}

double CQB_VemoHpglCommandList::GetBladeDirection() const {
    return positive_degrees(direction(blade_start, blade_end));
}

void CQB_VemoHpglCommandList::PreparePath(CQB_VemoHpglCommandCutPath& path) const {
    path.output.clear();
    if (path.input.size() < 2) {
        return;
    }
    if (path.closed) {
        choose_start(path.input, GetBladeDirection());
    }
    const bool compensate = !path.pierce;
    if (compensate && overcut_enabled && path.closed) {
        add_overcut(path.input, overcut);
    }
    if (compensate && offset_enabled) {
        offset_points(path.input, blade_offset, path.output);
    } else {
        path.output = path.input;
    }
}

void CQB_VemoHpglCommandList::append_cut_path(CQB_VemoHpglCommandCutPath& path) {
    PreparePath(path);
    auto* move = last != nullptr && last->GetKind() == 1 ? static_cast<CQB_VemoHpglCommandMove*>(last)
                                                         : nullptr;
    if (move != nullptr && offset_enabled) {
        const Point p0 = path.output.size() >= 2 ? path.output[0] : Point{};
        const Point p1 = path.output.size() >= 2 ? path.output[1] : Point{};
        const double start = positive_degrees(direction(p0, p1));
        const double difference = std::fabs(GetBladeDirection() - start);
        if (cut_paths == 0) {
            auto second = std::make_unique<CQB_VemoHpglCommandMove>(p0.x, p0.y);
            second->list = this;
            commands.push_back(std::move(second));
        } else if (difference > kLeadInDegrees) {
            const double d = blade_offset;
            const Point c = along(p0, d, p1, p0);
            const Point arc_start = along(c, d, blade_start, blade_end);
            const Point arc_end = along(c, d, p0, p1);
            auto arc = std::make_unique<CQB_VemoHpglCommandCutLineStart>(
                CQB_VemoHpglPlainPoint{arc_start.x, arc_start.y, 0},
                CQB_VemoHpglPlainPoint{arc_end.x, arc_end.y, 0}, CQB_VemoHpglPlainPoint{c.x, c.y, 0},
                d);
            arc->list = this;
            commands.push_back(std::move(arc));
        }
        move->x = p0.x;
        move->y = p0.y;
    }
    const std::size_t n = path.output.size();
    if (n >= 2) {
        blade_start = path.output[n - 2];
        blade_end = path.output[n - 1];
    }
    ++cut_paths;
}

void CQB_VemoHpglCommandList::Append(std::unique_ptr<CQB_VemoCommandBase> command) {
    if (command == nullptr) {
        return;
    }
    command->list = this;
    switch (command->GetKind()) {
        case 27: {
            auto* tool = static_cast<CQB_VemoHpglCommandCutToolData*>(command.get())->tool;
            if (tool != nullptr) {
                auto* model = dynamic_cast<CQB_VemoCutterSettings*>(tool->GetOwner());
                if (model != nullptr && model->no_compensation) {
                    blade_offset = 0;
                    overcut = 0;
                } else {
                    blade_offset = tool->blade_offset;
                    overcut = tool->overcut;
                }
                offset_enabled = blade_offset > 0;
                overcut_enabled = overcut > 0;
            }
            break;
        }
        case 2:
            append_cut_path(*static_cast<CQB_VemoHpglCommandCutPath*>(command.get()));
            break;
        default:
            break;
    }
    last = command.get();
    commands.push_back(std::move(command));
}

void CQB_VemoHpglCommandList::Mirror(bool flip_y, bool flip_x, double centre_x, double centre_y) {
    auto mirror = [&](double& x, double& y) {
        x = truncated(x, flip_x, centre_x);
        y = truncated(y, flip_y, centre_y);
    };
    for (auto& command : commands) {
        switch (command->GetKind()) {
            case 1: {
                auto* move = static_cast<CQB_VemoHpglCommandMove*>(command.get());
                mirror(move->x, move->y);
                break;
            }
            case 2:
                for (Point& p : static_cast<CQB_VemoHpglCommandCutPath*>(command.get())->output) {
                    mirror(p.x, p.y);
                }
                break;
            case 5:
                for (CQB_VemoHpglPlainPoint& p :
                     static_cast<CQB_VemoHpglCommandCutLineStart*>(command.get())->arc_points) {
                    mirror(p.x, p.y);
                }
                break;
            default:
                break;
        }
    }
}
