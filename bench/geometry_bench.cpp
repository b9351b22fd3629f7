// Flattening and point containment on a 10,000-segment cubic outline, beside cairo's flattening.
// Then the freehand fit of a 100,000-point pencil track beside the path lists' curve fitter on
// the same points (tolerance sqrt(20): the freehand fit compares squared distances with 20).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "operations/curve_fitter.h"
#include "operations/freehand_fit.h"

namespace {

using tarnix::geometry::NodeVector;

constexpr int kSegments = 10000;
constexpr double kRadius = 30000;  // chords of about 19 units
constexpr double kWave = 6;        // handles pushed alternately out and in

struct Cubic {
    double c1x, c1y, c2x, c2y, x, y;
};

// A closed wavy ring: kSegments cubics between points on a circle.
struct Ring {
    double start_x = kRadius, start_y = 0;
    std::vector<Cubic> cubics;

    Ring() {
        cubics.reserve(kSegments);
        for (int i = 0; i < kSegments; ++i) {
            double a0 = 2 * M_PI * i / kSegments, a1 = 2 * M_PI * (i + 1) / kSegments;
            double x0 = kRadius * std::cos(a0), y0 = kRadius * std::sin(a0);
            double x1 = i + 1 == kSegments ? kRadius : kRadius * std::cos(a1);
            double y1 = i + 1 == kSegments ? 0 : kRadius * std::sin(a1);
            double dx = x1 - x0, dy = y1 - y0;
            double len = std::hypot(dx, dy);
            double h = (i % 2 ? -kWave : kWave) / len;
            double nx = -dy * h, ny = dx * h;
            cubics.push_back(
                {x0 + dx / 3 + nx, y0 + dy / 3 + ny, x1 - dx / 3 + nx, y1 - dy / 3 + ny, x1, y1});
        }
    }

    std::unique_ptr<CQB_VemoSubPath> sub_path() const {
        auto sp = std::make_unique<CQB_VemoSubPath>();
        sp->MoveTo(start_x, start_y);
        for (const Cubic& c : cubics) {
            sp->CurveTo(c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y);
        }
        sp->closed = 1;
        sp->UpdateBounds();
        return sp;
    }
};

const Ring& ring() {
    static const Ring r;
    return r;
}

void BM_FlattenToPoints(benchmark::State& state) {
    auto sp = ring().sub_path();
    double step = static_cast<double>(state.range(0)) / 10;
    size_t points = 0;
    for (auto _ : state) {
        NodeVector out;
        benchmark::DoNotOptimize(sp->FlattenToPoints(&out, step, 1, false));
        points = out.size();
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["step"] = step;
}
BENCHMARK(BM_FlattenToPoints)->Arg(50)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_FlattenToLines(benchmark::State& state) {
    auto sp = ring().sub_path();
    double step = static_cast<double>(state.range(0)) / 10;
    size_t points = 0;
    for (auto _ : state) {
        auto lines = sp->FlattenToLines(step, 1, false);
        points = lines->nodes.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["step"] = step;
}
BENCHMARK(BM_FlattenToLines)->Arg(50)->Arg(10)->Unit(benchmark::kMillisecond);

// cairo's own flattening of the same outline (cairo_copy_path_flat) at a given tolerance,
// tenths of a unit in the argument.
void BM_CairoFlatten(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    double tolerance = static_cast<double>(state.range(0)) / 10;
    cairo_set_tolerance(cr, tolerance);
    const Ring& r = ring();
    cairo_move_to(cr, r.start_x, r.start_y);
    for (const Cubic& c : r.cubics) {
        cairo_curve_to(cr, c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y);
    }
    cairo_close_path(cr);
    int points = 0;
    for (auto _ : state) {
        cairo_path_t* flat = cairo_copy_path_flat(cr);
        points = flat->num_data / 2;
        benchmark::DoNotOptimize(flat->data);
        cairo_path_destroy(flat);
    }
    state.counters["points"] = points;
    state.counters["tolerance"] = tolerance;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoFlatten)->Arg(50)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);

// Queries spread over the ring's box, half of them inside.
std::vector<std::pair<double, double>> queries() {
    std::vector<std::pair<double, double>> q;
    for (int i = 0; i < 64; ++i) {
        double a = 2 * M_PI * i / 64;
        double r = i % 2 ? kRadius - 3 : kRadius + 3;  // just inside or outside the wave
        q.emplace_back(r * std::cos(a) + 0.5, r * std::sin(a) + 0.5);
        q.emplace_back(0.3 * i * std::cos(a) * 100, 0.3 * i * std::sin(a) * 100);
    }
    return q;
}

void BM_ContainsPoint(benchmark::State& state) {
    auto sp = ring().sub_path();
    auto q = queries();
    int inside = 0;
    for (auto _ : state) {
        inside = 0;
        for (const auto& [x, y] : q) {
            inside += sp->ContainsPoint(x, y);
        }
        benchmark::DoNotOptimize(inside);
    }
    state.counters["inside"] = inside;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(q.size()));
}
BENCHMARK(BM_ContainsPoint)->Unit(benchmark::kMillisecond);

void BM_CairoInFill(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    const Ring& r = ring();
    cairo_move_to(cr, r.start_x, r.start_y);
    for (const Cubic& c : r.cubics) {
        cairo_curve_to(cr, c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y);
    }
    cairo_close_path(cr);
    auto q = queries();
    int inside = 0;
    for (auto _ : state) {
        inside = 0;
        for (const auto& [x, y] : q) {
            inside += cairo_in_fill(cr, x, y);
        }
        benchmark::DoNotOptimize(inside);
    }
    state.counters["inside"] = inside;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(q.size()));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoInFill)->Unit(benchmark::kMillisecond);

constexpr int kTrackPoints = 100000;

// A pencil track as the pointer records it: about one unit a sample along a wandering line,
// with hand jitter and rests where the pointer stays on one spot for a few samples.
const FreehandPoints& pencil_track() {
    static const FreehandPoints track = [] {
        FreehandPoints points;
        points.reserve(kTrackPoints);
        double x = 0, y = 0;
        for (int i = 0; static_cast<int>(points.size()) < kTrackPoints; ++i) {
            const double heading = 0.8 * std::sin(i * 0.003) + 0.6 * std::sin(i * 0.017);
            x += std::cos(heading);
            y += std::sin(heading);
            const double jitter = 0.3 * std::sin(i * 1.7) * std::cos(i * 0.9);
            const int copies = i % 97 == 0 ? 6 : 1;
            for (int k = 0; k < copies && static_cast<int>(points.size()) < kTrackPoints; ++k) {
                points.push_back({x + jitter, y - jitter});
            }
        }
        return points;
    }();
    return track;
}

int cubic_count(const CQB_VemoSubPath& sub) {
    int count = 0;
    for (const auto& node : sub.nodes) {
        count += node->IsControl() ? 1 : 0;
    }
    return count / 2;
}

void BM_FitFreehandCurve(benchmark::State& state) {
    const FreehandPoints& track = pencil_track();
    int segments = 0;
    for (auto _ : state) {
        const auto sub = FitFreehandCurve(track, 20.0);
        segments = cubic_count(*sub);
        benchmark::DoNotOptimize(segments);
    }
    state.counters["segments"] = segments;
}
BENCHMARK(BM_FitFreehandCurve)->Unit(benchmark::kMillisecond);

void BM_CurveFitterOnTrack(benchmark::State& state) {
    NodeVector nodes;
    for (const auto& p : pencil_track()) {
        nodes.push_back(tarnix::geometry::make_node(p.x, p.y));
    }
    CQB_VemoCurveFitter fitter;
    int segments = 0;
    for (auto _ : state) {
        const auto sub = fitter.FitPolyline(nodes, std::sqrt(20.0));
        segments = sub ? static_cast<int>(sub->nodes.size()) - 1 - 2 * cubic_count(*sub) : 0;
        benchmark::DoNotOptimize(segments);
    }
    state.counters["segments"] = segments;
}
BENCHMARK(BM_CurveFitterOnTrack)->Unit(benchmark::kMillisecond);

}  // namespace
