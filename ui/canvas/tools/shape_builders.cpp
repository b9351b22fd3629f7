// The shape tools' outlines: polygon, star, arrow and spiral.
#include "ui/canvas/tools/shape_builders.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "core/settings/app_settings.h"
#include "document/objects/length_units.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace tarnix::ui {

namespace {

constexpr double kHalfBox = 48.0;
// The counts come from the stored settings; a polygon or star beyond this is not drawn bigger.
constexpr int kMostCorners = 1000;
// Points per turn and degree allowed before the spiral stops, and the most turns the options
// allow.
constexpr double kPointsPerTurn = 360.0 * 4;
constexpr double kMostTurns = 50;

void add_closed(CQB_VemoPathList& paths, std::unique_ptr<CQB_VemoSubPath> outline) {
    outline->Close();
    paths.AddSubPath(std::move(outline));
    paths.RefreshBoundsAndNotify();
}

void add_point(CQB_VemoSubPath& outline, double x, double y) {
    if (outline.nodes.empty()) {
        outline.MoveTo(x, y);
    } else {
        outline.LineTo(x, y);
    }
}

// sin and cos of an angle that turns by a fixed step, by rotation rather than a library call
// per point (a 50-turn spiral has tens of thousands); recomputed exactly every few hundred
// steps so that rounding cannot build up.
class TurningAngle {
public:
    TurningAngle(double start, double step)
        : start_(start), step_(step), step_sin_(std::sin(step)), step_cos_(std::cos(step)) {
        sync();
    }
    double sin() const { return sin_; }
    double cos() const { return cos_; }
    void turn() {
        if (++count_ % kResync == 0) {
            sync();
            return;
        }
        const double s = sin_ * step_cos_ + cos_ * step_sin_;
        cos_ = cos_ * step_cos_ - sin_ * step_sin_;
        sin_ = s;
    }

private:
    static constexpr long kResync = 256;
    void sync() {
        const double angle = start_ + static_cast<double>(count_) * step_;
        sin_ = std::sin(angle);
        cos_ = std::cos(angle);
    }
    double start_, step_, step_sin_, step_cos_;
    double sin_ = 0, cos_ = 1;
    long count_ = 0;
};

// Corners at equal steps of `step` radians from +x, every one on radius(i).
template <typename Radius>
void add_corners(CQB_VemoPathList& paths, int count, double step, Radius radius) {
    auto outline = std::make_unique<CQB_VemoSubPath>();
    outline->nodes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double r = radius(i);
        add_point(*outline, r * std::cos(i * step) + kHalfBox, r * std::sin(i * step) + kHalfBox);
    }
    add_closed(paths, std::move(outline));
}

}  // namespace

void build_polygon(CQB_VemoPathList& paths, int corners) {
    if (corners <= 0) {
        return;
    }
    const int n = std::min(corners, kMostCorners);
    add_corners(paths, n, 2 * std::numbers::pi / n, [](int) { return kHalfBox; });
}

void build_star(CQB_VemoPathList& paths, int points, double inner) {
    if (points <= 0) {
        return;
    }
    const int n = std::min(points, kMostCorners);
    add_corners(paths, 2 * n, std::numbers::pi / n,
                [inner](int i) { return i % 2 == 0 ? kHalfBox : kHalfBox * inner; });
}

ArrowParams arrow_params(const CQB_AppSettings& settings) {
    const auto& stored = settings.arrow_shape_tool_values;
    ArrowParams params;
    params.fixedHeadWidth = stored.flag;
    params.headWidth = stored.values[0];
    params.headLength = stored.values[1];
    params.headLengthPercent = stored.values[2];
    params.shaftWidth = stored.values[3];
    params.shaftPercent = stored.values[4];
    params.headLengthMode = stored.counts[0];
    params.shaftMode = stored.counts[1];
    return params;
}

void build_arrow(CQB_VemoPathList& paths, double x1, double y1, double x2, double y2,
                 const ArrowParams& params) {
    const double height = y2 - y1;
    const double w = params.fixedHeadWidth ? params.headWidth : x2 - x1;
    const double h =
        params.headLengthMode == 1 ? height * params.headLengthPercent / 100 : params.headLength;
    const double s = params.shaftMode == 1 ? params.shaftPercent / 100 * w : params.shaftWidth;
    const double shaft = height - h;
    const double x = kInternalUnitsPerInch * x1;
    const double top = kInternalUnitsPerInch * y1;
    const double bottom = kInternalUnitsPerInch * y2;
    const double half_w = kInternalUnitsPerInch * w / 2;
    const double half_s = kInternalUnitsPerInch * s / 2;
    const double base = top + kInternalUnitsPerInch * h;
    auto outline = std::make_unique<CQB_VemoSubPath>();
    outline->MoveTo(x, top);
    outline->LineTo(x + half_w, base);
    if (shaft != 0) {
        outline->LineTo(x + half_s, base);
        outline->LineTo(x + half_s, bottom);
        outline->LineTo(x - half_s, bottom);
        outline->LineTo(x - half_s, base);
    }
    outline->LineTo(x - half_w, base);
    add_closed(paths, std::move(outline));
}

SpiralParams spiral_params(const CQB_AppSettings& settings) {
    const auto& stored = settings.spiral_tool_values;
    SpiralParams params;
    params.turns = stored.values[0];
    params.divergence = stored.values[1];
    params.innerRadius = stored.values[2];
    params.clockwise = stored.flag;
    return params;
}

int spiral_point_cap(double turns) {
    return static_cast<int>(std::clamp(turns, 0.0, kMostTurns) * kPointsPerTurn);
}

namespace {

// Writes an open polyline into a sub-path over the nodes of an earlier outline where there are
// any: a slowing spiral has tens of thousands of points at every move, and making and freeing
// them cost more than placing them.
class PolylineWriter {
public:
    PolylineWriter(CQB_VemoSubPath& outline, tarnix::geometry::NodeVector* reuse)
        : outline_(outline) {
        if (reuse != nullptr) {
            outline_.nodes = std::move(*reuse);
            reuse->clear();
        }
    }

    void add(double x, double y) {
        CQB_VemoPathNode* node = nullptr;
        if (count_ < outline_.nodes.size()) {
            node = outline_.nodes[count_].get();
            *node = CQB_VemoPathNode{};
            node->PlaceAt(x, y);
        } else {
            outline_.nodes.push_back(tarnix::geometry::make_node(x, y));
            node = outline_.nodes.back().get();
        }
        node->owner = &outline_;
        if (count_ == 0) {
            box_.set_point(x, y);
        } else {
            CQB_VemoPathNode* last = outline_.nodes[count_ - 1].get();
            node->prev = last;
            last->next = node;
            box_.widen(x, y);
        }
        ++count_;
    }

    // The nodes left over from the earlier outline go; the boxes are the points'.
    void finish() {
        outline_.nodes.resize(count_);
        outline_.nodeBox = box_;
        outline_.exactBox = box_;
    }

private:
    CQB_VemoSubPath& outline_;
    std::size_t count_ = 0;
    tarnix::geometry::Box box_;
};

}  // namespace

// Each step emits the point at the radius before it, then grows the radius and turns by one
// degree. With divergence 1 the radius grows evenly over the turns; otherwise its growth itself
// grows (or shrinks, to a floor) until a point lies beyond the radius, and the result is turned
// by the step count.
SpiralBuild build_spiral(CQB_VemoPathList& paths, double cx, double cy, double radius,
                         double theta, const SpiralParams& params,
                         tarnix::geometry::NodeVector* reuse) {
    SpiralBuild built;
    if (!(radius > 0) || !(params.turns > 0) || !(params.divergence > 0)) {
        return built;
    }
    const double steps = params.turns * 360;
    const int cap = spiral_point_cap(params.turns);
    const double inner = kInternalUnitsPerInch * params.innerRadius;
    const double turn = (params.clockwise ? -1 : 1) * std::numbers::pi / 180;
    auto outline = std::make_unique<CQB_VemoSubPath>();
    PolylineWriter writer(*outline, reuse);
    if (params.divergence == 1) {
        const double dr = radius / steps;
        double r = 0;
        TurningAngle angle(theta, turn);
        for (int i = 0; i < steps && i < cap; ++i) {
            const double x = cx + r * angle.sin();
            const double y = cy + r * angle.cos();
            r += dr;
            if (r >= inner) {
                writer.add(x, y);
            }
            angle.turn();
            built.steps = i + 1;
        }
    } else {
        const double k = (params.divergence - 1) / ((params.turns + 1) * 1000000);
        // Relative to the radius, so that a slowing spiral still reaches it within the cap.
        const double floor = radius / cap;
        // One step of the radius: answers whether the point it emits lies beyond the radius.
        struct Radius {
            double r = 0;
            double dr;
            int n = 0;
        };
        auto advance = [&](Radius& at) {
            const bool beyond = at.r > radius;
            at.r += at.dr;
            at.dr = std::max(at.dr + at.n * k, floor);
            ++at.n;
            return beyond;
        };
        // The step count first, without any point, so that the turn it gives the result is
        // known before the points are placed.
        Radius counting{0, radius / steps};
        while (counting.n < cap && !advance(counting)) {
        }
        built.steps = counting.n;
        built.rotation = built.steps % 360;
        // Turning the result about the centre, as an object's rotation turns (row vectors), is
        // starting that much further on.
        TurningAngle angle(theta + built.rotation * std::numbers::pi / 180, turn);
        Radius at{0, radius / steps};
        while (at.n < built.steps) {
            const double x = cx + at.r * angle.sin();
            const double y = cy + at.r * angle.cos();
            advance(at);
            if (at.r >= inner) {
                writer.add(x, y);
            }
            angle.turn();
        }
    }
    writer.finish();
    if (!outline->nodes.empty()) {
        paths.AddSubPath(std::move(outline));
        paths.RefreshBoundsAndNotify();
    }
    return built;
}

}  // namespace tarnix::ui
