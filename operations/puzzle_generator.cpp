// Puzzle generator: a jigsaw of rows and columns with a knob on every piece edge, as one shape.
#include "operations/puzzle_generator.h"

#include <algorithm>
#include <cmath>

#include "document/objects/object.h"
#include "geometry/kit/display_units.h"
#include "geometry/kit/point.h"
#include "geometry/kit/segments.h"
#include "geometry/path/sub_path.h"
#include "operations/object_services.h"

namespace {

using Point = CQB_Point<double>;
using Cubic = CQB_VemoCubicBezier;
using Edge = CQB_VemoPuzzlePieces::Edge;

// Bounded so that 2 j + 1 stays a positive modulus.
std::int64_t jitter(double value) {
    if (!std::isfinite(value) || value <= 0.0)
        return 0;
    return value > 1e9 ? 1000000000 : static_cast<std::int64_t>(std::trunc(value));
}

// The most a grid line may wander: neighbours then stay at least one whole unit apart after
// truncation, so cut lines never cross however large the variance.
std::int64_t neighbour_gap(double cell) {
    return cell >= 1.0 ? jitter(std::floor((cell - 1.0) / 2.0)) : 0;
}

}  // namespace

CQB_VemoPuzzleGenerator::CQB_VemoPuzzleGenerator() : engine_(std::random_device{}()) {}

CQB_VemoPuzzleGenerator::CQB_VemoPuzzleGenerator(std::uint32_t seed) : engine_(seed) {}

std::int64_t CQB_VemoPuzzleGenerator::draw(std::int64_t n) {
    return static_cast<std::int64_t>(engine_() & 0x7fffu) % n;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPuzzleGenerator::Generate(
    const CQB_VemoPuzzleSettings& settings) {
    return Generate(settings, tarnix::geometry::display_unit_scale());
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPuzzleGenerator::Generate(
    const CQB_VemoPuzzleSettings& settings, double unitScale) {
    if (settings.rows < 1 || settings.columns < 1 || settings.rows > kMaxCells ||
        settings.columns > kMaxCells ||
        static_cast<std::int64_t>(settings.rows) * settings.columns > kMaxPieces)
        return nullptr;
    if (!std::isfinite(settings.width * unitScale) || !std::isfinite(settings.height * unitScale) ||
        !std::isfinite(settings.cornerRadius * unitScale))
        return nullptr;
    settings_ = settings;
    unitScale_ = unitScale;
    pieces_ = CQB_VemoPuzzlePieces{};
    const double w = settings.width / settings.columns * unitScale;
    const double h = settings.height / settings.rows * unitScale;
    cellWidth_ = w;
    cellHeight_ = h;
    const std::int64_t tx =
        std::min(jitter(settings.horizontalVariance * 0.1 * w), neighbour_gap(w));
    const std::int64_t ty = std::min(jitter(settings.verticalVariance * 0.1 * h), neighbour_gap(h));
    const std::int64_t kx = jitter(0.15 * w);
    const std::int64_t ky = jitter(0.15 * h);

    auto positions = [this](std::int32_t count, double cell, std::int64_t t, double total) {
        std::vector<double> at(static_cast<std::size_t>(count) + 1, 0.0);
        for (std::int32_t i = 1; i < count; ++i) {
            const double sum = i * cell;
            at[i] = std::trunc(sum - static_cast<double>(t) + static_cast<double>(draw(2 * t + 1)));
        }
        at[count] = std::trunc(total);
        return at;
    };
    const std::vector<double> X = positions(settings.columns, w, tx, settings.width * unitScale);
    const std::vector<double> Y = positions(settings.rows, h, ty, settings.height * unitScale);

    for (std::int32_t i = 1; i < settings.columns; ++i) {
        const double x = X[i];
        Edge line;
        for (std::int32_t j = 0; j < settings.rows; ++j) {
            const double F = Y[j];
            const double I = Y[j + 1];
            const double d = I - F;
            const Point M{x - static_cast<double>(kx) + static_cast<double>(draw(2 * kx + 1)),
                          F + 0.5 * d};
            const double k = 0.2 * d;
            line.push_back(Cubic{{x, F}, {x, F + k}, {M.x, M.y - k}, M});
            line.push_back(Cubic{M, {M.x, M.y + k}, {x, I - k}, {x, I}});
        }
        pieces_.verticalLines.push_back(std::move(line));
    }
    for (std::int32_t j = 1; j < settings.rows; ++j) {
        const double y = Y[j];
        Edge line;
        for (std::int32_t i = 0; i < settings.columns; ++i) {
            const double G = X[i];
            const double K = X[i + 1];
            const double d = K - G;
            const Point M{G + 0.5 * d,
                          y - static_cast<double>(ky) + static_cast<double>(draw(2 * ky + 1))};
            const double k = 0.2 * d;
            line.push_back(Cubic{{G, y}, {G + k, y}, {M.x - k, M.y}, M});
            line.push_back(Cubic{M, {M.x + k, M.y}, {K - k, y}, {K, y}});
        }
        pieces_.horizontalLines.push_back(std::move(line));
    }
    for (const Edge& line : pieces_.verticalLines)
        AddHorizontalTabs(line);
    for (const Edge& line : pieces_.horizontalLines)
        AddVerticalTabs(line);
    return BuildShape();
}

void CQB_VemoPuzzleGenerator::AddHorizontalTabs(const Edge& line) {
    add_tabs(line, true);
}

void CQB_VemoPuzzleGenerator::AddVerticalTabs(const Edge& line) {
    add_tabs(line, false);
}

void CQB_VemoPuzzleGenerator::add_tabs(const Edge& line, bool acrossX) {
    Edge out;
    for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
        const CQB_VemoCubicBezier& s1 = line[i];
        const CQB_VemoCubicBezier& s2 = line[i + 1];
        CQB_VemoCubicBezier a1, a2, b1, b2;
        s1.Split(0.5, &a1, &a2);
        s2.Split(0.5, &b1, &b2);
        const Point M = s1.p3;
        Point P = M;
        if (acrossX)
            P.x += s1.p0.x > M.x ? 0.3 * cellWidth_ : -0.3 * cellWidth_;
        else
            P.y += s1.p0.y > M.y ? 0.3 * cellHeight_ : -0.3 * cellHeight_;
        CQB_VemoCubicBezier k1{a1.p3, a1.p3, P, P};
        CQB_VemoCubicBezier k2{P, P, b2.p0, b2.p0};
        const double f = PointDistance(k1.p0, k2.p3);
        const double e = PointDistance(P, k2.p3);
        PointAlongDirection(k2.p3, P, k2.p3, (static_cast<double>(draw(21) - 10) / 100.0 + 0.4) * e,
                            &k1.p1);
        const double s = static_cast<double>(draw(11) - 5);
        const double up = (static_cast<double>(draw(31) - 15) / 100.0 + 1.0) * f;
        const double down = (static_cast<double>(draw(31) - 15) / 100.0 + 1.0) * f;
        if (acrossX) {
            k1.p2 = {P.x + s, P.y - up};
            k2.p1 = {P.x - s, P.y + down};
        } else {
            k1.p2 = {P.x - up, P.y + s};
            k2.p1 = {P.x + down, P.y - s};
        }
        const double g = PointDistance(k1.p0, P);
        PointAlongDirection(k1.p0, P, k1.p0, (static_cast<double>(draw(21) - 10) / 100.0 + 0.4) * g,
                            &k2.p2);
        PointAlongDirection(k1.p1, k1.p0, k1.p0, PointDistance(a1.p3, a1.p2), &a1.p2);
        PointAlongDirection(k2.p2, k2.p3, k2.p3, PointDistance(b2.p0, b2.p1), &b2.p1);
        out.push_back(a1);
        out.push_back(k1);
        out.push_back(k2);
        out.push_back(b2);
    }
    pieces_.tabbedEdges.push_back(std::move(out));
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPuzzleGenerator::BuildShape() {
    auto shape = tarnix::operations::new_shape();
    const double right = settings_.width * unitScale_;
    const double bottom = settings_.height * unitScale_;
    const double radius = settings_.cornerRadius * unitScale_;
    if (radius != 0.0)
        shape->path_list.AddRoundedRectangle(0, 0, right, bottom, radius, radius);
    else
        shape->path_list.AddRectangle(0, 0, right, bottom);
    for (const Edge& edge : pieces_.tabbedEdges) {
        if (edge.empty())
            continue;
        CQB_VemoSubPath* sub = shape->path_list.MoveTo(edge.front().p0.x, edge.front().p0.y, 0);
        for (const CQB_VemoCubicBezier& c : edge)
            sub->CurveTo(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y);
    }
    shape->path_list.FinishOpenSubPath(0);
    shape->ApplyIdentity(2);
    shape->UpdateBounds();
    return shape;
}
