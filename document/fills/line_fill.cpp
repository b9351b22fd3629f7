// Line-fill generators: lines laid over an area larger than the object, clipped to its outline
// with the even-odd rule.
#include "document/fills/line_fill.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "document/derived/derived_geometry.h"
#include "document/fills/polygon_clip.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace tarnix::document {
namespace {

bool positive(double value) {
    return std::isfinite(value) && value > 0;
}

// A hatch covers a square this much wider than the object's diagonal, internal units.
constexpr double kLineFillHatchMargin = 40;
// Directions of a cross hatch past the first one.
constexpr int kLineFillMaxDirections = 179;

using Pt = ClipPoint;

// Appends the pieces of segment a-b that lie inside the outline, each an open sub-path.
void clip_segment(const std::vector<ClipEdge>& edges, Pt a, Pt b, std::vector<double>& scratch,
                  std::vector<ClipPiece>& pieces, CQB_VemoPathList& out) {
    pieces.clear();
    clip_to_outline(edges, a, b, scratch, &pieces);
    for (const ClipPiece& piece : pieces) {
        auto line = std::make_unique<CQB_VemoSubPath>();
        line->MoveTo(piece.from.x, piece.from.y);
        line->LineTo(piece.to.x, piece.to.y);
        line->UpdateBounds();
        out.AddSubPath(std::move(line));
    }
}

// Lays out segments and clips them to the object as they come.
class Clipped {
public:
    explicit Clipped(const CQB_VemoObject& object)
        : edges_(outline_edges(object)), shape_(std::make_unique<CQB_VemoObjectShape>()) {}

    void add(Pt a, Pt b) { clip_segment(edges_, a, b, scratch_, pieces_, shape_->path_list); }
    // A closed polyline clipped as one: pieces that touch join, so a ring wholly inside stays
    // one closed sub-path and one crossing the outline gives one open piece per inside arc.
    void add_ring(const std::vector<Pt>& points);
    std::unique_ptr<CQB_VemoObject> take() {
        shape_->path_list.UpdateBounds();
        return std::move(shape_);
    }
    bool empty() const { return edges_.empty(); }

private:
    std::vector<ClipEdge> edges_;
    std::vector<double> scratch_;
    std::vector<ClipPiece> pieces_;
    std::unique_ptr<CQB_VemoObject> shape_;
};

bool touching(Pt a, Pt b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
}

void Clipped::add_ring(const std::vector<Pt>& points) {
    if (points.size() < 3) {
        return;
    }
    std::vector<std::vector<Pt>> runs;
    bool open_end = false;  // the last run reaches the end of the previous edge
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Pt a = points[i];
        const Pt b = points[(i + 1) % points.size()];
        pieces_.clear();
        clip_to_outline(edges_, a, b, scratch_, &pieces_);
        for (const ClipPiece& piece : pieces_) {
            if (open_end && touching(runs.back().back(), piece.from)) {
                runs.back().push_back(piece.to);
            } else {
                runs.push_back({piece.from, piece.to});
            }
        }
        open_end = !runs.empty() && touching(runs.back().back(), b);
    }
    bool closed = false;
    if (runs.size() > 1 && touching(runs.back().back(), runs.front().front())) {
        // The run that crosses the ring's starting point.
        std::vector<Pt>& last = runs.back();
        last.insert(last.end(), runs.front().begin() + 1, runs.front().end());
        runs.front() = std::move(last);
        runs.pop_back();
    } else if (runs.size() == 1 && touching(runs.front().back(), runs.front().front())) {
        closed = true;
    }
    for (const std::vector<Pt>& run : runs) {
        auto line = std::make_unique<CQB_VemoSubPath>();
        line->MoveTo(run.front().x, run.front().y);
        for (std::size_t i = 1; i < run.size(); ++i) {
            line->LineTo(run[i].x, run[i].y);
        }
        if (closed) {
            line->Close();
        }
        line->UpdateBounds();
        shape_->path_list.AddSubPath(std::move(line));
    }
}

void take_area(CQB_VemoLineFillSettings& s, const CQB_VemoObject& object) {
    const tarnix::geometry::Box& box = object.GetBounds();
    s.x1 = box.x1;
    s.y1 = box.y1;
    s.x2 = box.x2;
    s.y2 = box.y2;
}

Pt anchor_point(const CQB_VemoLineFillSettings& s) {
    Pt c{s.x1, s.y1};
    switch (s.anchor) {
        case 0:
            c = {(s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2};
            break;
        case 2:
            c = {s.x2, s.y1};
            break;
        case 3:
            c = {s.x1, s.y2};
            break;
        case 4:
            c = {s.x2, s.y2};
            break;
        default:
            break;
    }
    return {c.x + 96 * s.anchor_dx, c.y + 96 * s.anchor_dy};
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Spacing fitted to the height within the tolerance, as the adjust flag asks.
double adjusted_spacing(const CQB_VemoLineFillSettings& s, double h, double spacing) {
    const double r = s.tolerance / 100.0;
    bool can_grow = false, can_shrink = false;
    double g = 0, t = 0;
    if (s.adjust_mode == 0 || s.adjust_mode == 2) {
        const double k = std::floor(h / spacing);
        g = k < 1 ? h - k * spacing : (h - k * spacing) / k;
        can_grow = g / spacing <= r;
    }
    if (s.adjust_mode == 0 || s.adjust_mode == 1) {
        const double k = std::floor(h / spacing) + 1;
        t = (k * spacing - h) / k;
        can_shrink = t / spacing <= r;
    }
    if (can_grow && can_shrink) {
        return std::abs(t) <= std::abs(g) ? spacing - t : spacing + g;
    }
    if (can_grow) {
        return spacing + g;
    }
    return can_shrink ? spacing - t : spacing;
}

}  // namespace

double hatch_line_count(const CQB_VemoLineFillSettings& s, double w, double h) {
    const double spacing = 96 * s.spacing;
    const double d = std::hypot(w, h);
    if (!positive(spacing) || !std::isfinite(d)) {
        return HUGE_VAL;
    }
    const int directions = std::clamp(s.extra_directions, 0, kLineFillMaxDirections) + 1;
    return (d + kLineFillHatchMargin) / spacing * directions;
}

}  // namespace tarnix::document

using namespace tarnix::document;

CQB_VemoLineFillSettings::CQB_VemoLineFillSettings(const CQB_VemoLineFillSettings& other) {
    *this = other;
}

CQB_VemoLineFillSettings& CQB_VemoLineFillSettings::operator=(
    const CQB_VemoLineFillSettings& other) {
    if (this == &other) {
        return *this;
    }
    kind = other.kind;
    angle = other.angle;
    spacing = other.spacing;
    extra_directions = other.extra_directions;
    std::copy(std::begin(other.unused), std::end(other.unused), std::begin(unused));
    first_step = other.first_step;
    growth = other.growth;
    extent = other.extent;
    bidirectional = other.bidirectional;
    keep_outline = other.keep_outline;
    adjust_mode = other.adjust_mode;
    adjust = other.adjust;
    tolerance = other.tolerance;
    spacing_copy = other.spacing_copy;
    anchor = other.anchor;
    anchor_dx = other.anchor_dx;
    anchor_dy = other.anchor_dy;
    keep_own_bounds = other.keep_own_bounds;
    reverse = other.reverse;
    center = other.center;
    return *this;
}

bool CQB_VemoLineFillSettings::SetSpacing(double inches) {
    if (!positive(inches)) {
        return false;
    }
    spacing = inches;
    return true;
}

bool CQB_VemoLineFillSettings::SetFirstStep(double inches) {
    if (!positive(inches)) {
        return false;
    }
    first_step = inches;
    return true;
}

bool CQB_VemoLineFillSettings::SetGrowth(double percent) {
    if (!positive(percent)) {
        return false;
    }
    growth = percent;
    return true;
}

bool CQB_VemoLineFillSettings::IsUsable() const {
    return positive(spacing) && positive(first_step) && positive(growth) && std::isfinite(extent) &&
           std::isfinite(angle) && std::isfinite(anchor_dx) && std::isfinite(anchor_dy);
}

bool ComputeSteps(CQB_VemoLineFillSettings& s, double extent) {
    s.steps.push_back(0);
    const double b = 96 * s.first_step;
    if (!(extent > 0) || !std::isfinite(extent) || !positive(b) || !positive(s.growth)) {
        return extent == 0;
    }
    const double x = extent;
    double e = std::sqrt(b * 4 * x);
    // A first step wider than a quarter of the extent leaves no whole step to share the growth.
    const double whole = std::max(1.0, std::floor(x / e));
    // Steps shrinking towards nothing would never cover the extent: they stay at the first.
    const double h = std::max(0.0, (x - e) / whole * s.growth / 100);
    double sum = 0;
    size_t first = s.steps.size();
    while (sum < x && s.steps.size() - first < static_cast<size_t>(kMaxFillLines)) {
        const double step = e * e / (4 * x);
        s.steps.push_back(step);
        sum += step;
        e += h;
    }
    std::sort(s.steps.begin(), s.steps.end());
    return sum >= x;
}

std::unique_ptr<CQB_VemoObject> BuildHatchDirection(CQB_VemoLineFillSettings& s,
                                                    const CQB_VemoObject& object, double angle) {
    const double w = s.x2 - s.x1, h = s.y2 - s.y1;
    const double d = std::hypot(w, h);
    double spacing = 96 * s.spacing;
    if (!positive(spacing) || !std::isfinite(d)) {
        return nullptr;
    }
    if (s.adjust) {
        spacing = adjusted_spacing(s, h, spacing);
    }
    const double side = d + kLineFillHatchMargin;
    const double left = s.x1 - (side - w) / 2, right = s.x2 + (side - w) / 2;
    const double top = s.y1 - (side - h) / 2, bottom = s.y2 + (side - h) / 2;
    const double span = bottom - top;
    if (!positive(spacing) || span / spacing > kMaxFillLines) {
        return nullptr;
    }
    // Rows are counted from an origin rather than summed, so the row meant to run through the
    // top edge lands on it exactly.
    double origin = s.y1;
    long row = -static_cast<long>(std::floor((side - h) / 2 / spacing));
    if (s.center) {
        origin = top + std::floor((span - std::floor(span / spacing) * spacing) / 2);
        row = 0;
    }
    const Pt centre{(left + right) / 2, (top + bottom) / 2};
    const double c = std::cos(radians(angle)), n = std::sin(radians(angle));
    auto turn = [&](double px, double py) {
        const double dx = px - centre.x, dy = py - centre.y;
        return Pt{centre.x + dx * c - dy * n, centre.y + dx * n + dy * c};
    };
    Clipped out(object);
    bool forward = !s.reverse;
    auto line = [&](double at) {
        const double from = forward ? left : right, to = forward ? right : left;
        out.add(turn(from, at), turn(to, at));
    };
    double y = origin + row * spacing;
    while (y < bottom) {
        if (s.bidirectional) {
            line(y);
            forward = !forward;
        } else {
            double at = y;
            if (std::abs(at - s.y1) < 1) {
                at = s.y1 + 1;
            } else if (std::abs(at - s.y2) < 1) {
                at = s.y2 - 1;
            }
            line(at);
        }
        y = origin + ++row * spacing;
    }
    if (!s.center && y == bottom && (s.bidirectional || bottom != s.y2)) {
        line(y);
    }
    return out.take();
}

std::unique_ptr<CQB_VemoObject> BuildHatch(CQB_VemoLineFillSettings& s,
                                           const CQB_VemoObject& object) {
    const int n = std::clamp(s.extra_directions, 0, kLineFillMaxDirections);
    const double step = n == 0 ? 0 : 180.0 / (n + 1);
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    for (int i = 0; i <= n; ++i) {
        std::unique_ptr<CQB_VemoObject> part = BuildHatchDirection(s, object, s.angle + i * step);
        if (!part) {
            return nullptr;
        }
        for (auto& slot : part->path_list.subPaths) {
            shape->path_list.AddSubPath(slot->Clone());
        }
    }
    shape->path_list.UpdateBounds();
    return shape;
}

std::unique_ptr<CQB_VemoObject> BuildRays(CQB_VemoLineFillSettings& s,
                                          const CQB_VemoObject& object) {
    if (!(s.angle > 0) || !std::isfinite(s.angle) || 360 / s.angle > kMaxFillLines) {
        return nullptr;
    }
    const Pt centre = anchor_point(s);
    const double length =
        std::hypot(s.x2 - s.x1, s.y2 - s.y1) + 40 + 96 * std::hypot(s.anchor_dx, s.anchor_dy);
    Clipped out(object);
    const int count = static_cast<int>(std::floor(360 / s.angle));
    for (int i = 1; i <= count; ++i) {
        const double phi = radians(i * s.angle);
        out.add(centre, {centre.x + length * std::cos(phi), centre.y + length * std::sin(phi)});
    }
    return out.take();
}

std::unique_ptr<CQB_VemoObject> BuildGraduatedRings(CQB_VemoLineFillSettings& s,
                                                    const CQB_VemoObject& object) {
    if (!ComputeSteps(s, 96 * s.extent)) {
        return nullptr;
    }
    const Pt centre = anchor_point(s);
    // Rings beyond the object's farthest corner cannot meet it: the ring count stays within
    // the object's size over the steps, whatever the extent asks.
    const tarnix::geometry::Box& own = object.GetBounds();
    double farthest = 0;
    for (Pt corner :
         {Pt{own.x1, own.y1}, Pt{own.x2, own.y1}, Pt{own.x1, own.y2}, Pt{own.x2, own.y2}}) {
        farthest = std::max(farthest, std::hypot(corner.x - centre.x, corner.y - centre.y));
    }
    Clipped out(object);
    std::vector<Pt> ring;
    double r = 0;
    for (double step : s.steps) {
        r += step;
        if (r > farthest) {
            break;
        }
        if (!(r > 0)) {
            continue;
        }
        // Chords no longer than about 2 units keep the ring within a tenth of a unit.
        const int sides = std::clamp(static_cast<int>(2 * std::numbers::pi * r / 2), 16, 4096);
        ring.clear();
        for (int i = 0; i < sides; ++i) {
            const double phi = 2 * std::numbers::pi * i / sides;
            ring.push_back({centre.x + r * std::cos(phi), centre.y + r * std::sin(phi)});
        }
        out.add_ring(ring);
    }
    return out.take();
}

std::unique_ptr<CQB_VemoObject> BuildGraduatedLines(CQB_VemoLineFillSettings& s,
                                                    const CQB_VemoObject& object) {
    const double h = s.y2 - s.y1;
    double d = std::fmod(s.angle, 360.0);
    if (d < 0) {
        d += 360;
    }
    // The start corner and a point the lines advance towards; 0 degrees points up and angles
    // turn clockwise on the mat.
    Pt start{s.x1, s.y2}, toward{s.x1, s.y1};
    if (d < 90) {
        toward = {d == 0 ? s.x1 : s.x1 + h / std::tan(radians(90 - d)), s.y1};
    } else if (d < 180) {
        start = {s.x1, s.y1};
        toward = d == 90 ? Pt{s.x2, s.y1} : Pt{s.x1 - h / std::tan(radians(-90 - d)), s.y2};
    } else if (d < 270) {
        start = {s.x2, s.y1};
        toward = d == 180 ? Pt{s.x2, s.y2} : Pt{s.x2 - h / std::tan(radians(270 - d)), s.y2};
    } else {
        start = {s.x2, s.y2};
        toward = d == 270 ? Pt{s.x1, s.y2} : Pt{s.x2 + h / std::tan(radians(-270 - d)), s.y1};
    }
    const double length = std::hypot(toward.x - start.x, toward.y - start.y);
    if (!positive(length) || !ComputeSteps(s, 96 * s.extent)) {
        return nullptr;
    }
    const Pt u{(toward.x - start.x) / length, (toward.y - start.y) / length};
    const Pt n{-u.y, u.x};
    const double reach = std::hypot(s.x2 - s.x1, h) + 20;
    // Lines past the object's farthest corner along the direction cannot meet it.
    const tarnix::geometry::Box& own = object.GetBounds();
    double farthest = 0;
    for (Pt corner :
         {Pt{own.x1, own.y1}, Pt{own.x2, own.y1}, Pt{own.x1, own.y2}, Pt{own.x2, own.y2}}) {
        farthest = std::max(farthest, (corner.x - start.x) * u.x + (corner.y - start.y) * u.y);
    }
    Clipped out(object);
    double run = 0;
    for (double step : s.steps) {
        run += step;
        if (run > farthest) {
            break;
        }
        const Pt p{start.x + run * u.x, start.y + run * u.y};
        out.add({p.x + reach * n.x, p.y + reach * n.y}, {p.x - reach * n.x, p.y - reach * n.y});
    }
    return out.take();
}

std::unique_ptr<CQB_VemoObject> BuildContourFill(CQB_VemoLineFillSettings& s,
                                                 CQB_VemoObject& object) {
    DerivedGeometry* geometry = derived_geometry();
    if (geometry == nullptr || !positive(s.spacing)) {
        return nullptr;
    }
    const double distance = 96 * s.spacing;
    const double h = s.y2 - s.y1;
    // Each round takes at least the spacing off every side, so no more rounds than the
    // half-width over the spacing can come back non-empty.
    const int rounds = static_cast<int>(
        std::min<double>(kMaxFillLines, std::ceil(std::max(s.x2 - s.x1, h) / 2 / distance) + 1));
    const bool last_round =
        s.adjust && h / 2 < distance && (distance - h / 2) <= s.tolerance / 100.0 * distance;
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    std::unique_ptr<CQB_VemoObject> source;
    for (int round = 0; round < rounds; ++round) {
        CQB_VemoObject& from = source ? *source : object;
        std::unique_ptr<CQB_VemoObject> next = geometry->Offset(from, -distance, 2, 8.0);
        const bool empty = !next || CountPathListNodes(next->path_list) < 2;
        if (!empty) {
            shape->path_list.AppendCopiesFrom(&next->path_list, 0);
            source = std::move(next);
        }
        // A thin shape's first inset is often empty: its centre line is drawn all the same.
        if (round == 0 && last_round) {
            if (auto centre = geometry->Offset(object, -(h / 2) + 0.5, 2, 8.0)) {
                shape->path_list.AppendCopiesFrom(&centre->path_list, 0);
            }
            break;
        }
        if (empty) {
            break;
        }
    }
    shape->path_list.UpdateBounds();
    return shape;
}

std::unique_ptr<CQB_VemoObject> BuildLineFill(CQB_VemoLineFillSettings& s, CQB_VemoObject* object,
                                              const CQB_VemoObject* reference) {
    if (object == nullptr || !s.IsUsable()) {
        return nullptr;
    }
    take_area(s, reference != nullptr && !s.keep_own_bounds ? *reference : *object);
    s.steps.clear();
    std::unique_ptr<CQB_VemoObject> result;
    switch (s.kind) {
        case CQB_VemoLineFillSettings::kContour:
            result = BuildContourFill(s, *object);
            break;
        case CQB_VemoLineFillSettings::kGraduatedLines:
            result = BuildGraduatedLines(s, *object);
            break;
        case CQB_VemoLineFillSettings::kGraduatedRings:
            result = BuildGraduatedRings(s, *object);
            break;
        case CQB_VemoLineFillSettings::kHatch:
            result = BuildHatch(s, *object);
            break;
        case CQB_VemoLineFillSettings::kRays:
            result = BuildRays(s, *object);
            break;
        default:
            return nullptr;
    }
    if (!result) {
        return nullptr;
    }
    if (s.keep_outline) {
        result->path_list.AppendCopiesFrom(&object->path_list, 0);
        result->path_list.UpdateBounds();
    }
    if (object->stroke_type == kStrokeNone) {
        object->stroke_type = kStrokeColor;
        object->stroke_color = object->fill_color;
    }
    object->CopyStyleTo(result.get());
    object->fill_type = kFillNone;
    result->fill_type = kFillNone;
    result->source_object = object;
    return result;
}
