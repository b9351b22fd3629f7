// Nesting outline polygons of 200 glyph hulls grown by 0.05 inch, beside the same Clipper
// simplify, offset and clean calls made directly on the integer paths: the gap is the cost of
// the conversions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "bench/glyph_outlines.h"
#include "document/objects/object.h"
#include "operations/hull.h"
#include "operations/nesting/outline_polygon.h"

namespace {

using tarnix::bench::glyph;
using tarnix::bench::kGlyphInch;

constexpr int kGlyphCount = 200;
constexpr double kGrowth = 0.05;

// The concave hull of every glyph, as the nester wraps parts at accuracy 50.
const std::vector<std::unique_ptr<CQB_VemoObject>>& glyph_hulls() {
    static const std::vector<std::unique_ptr<CQB_VemoObject>> hulls = [] {
        std::vector<std::unique_ptr<CQB_VemoObject>> out;
        for (int i = 0; i < kGlyphCount; ++i) {
            auto shape = glyph(i, (i % 20) * 0.36 * kGlyphInch, (i / 20) * 0.6 * kGlyphInch);
            CQB_VemoObjectUtilsHull hull;
            hull.concavity = 70;
            hull.AddObject(shape.get(), 0);
            auto wrapped = hull.ConcaveHull();
            if (wrapped) {
                out.push_back(std::move(wrapped));
            }
        }
        return out;
    }();
    return hulls;
}

void BM_BuildOutlinePolygons(benchmark::State& state) {
    const auto& hulls = glyph_hulls();
    size_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (const auto& hull : hulls) {
            CQB_VemoObjectUtilsNest_ObjectClipper polygon;
            polygon.BuildFromShape(hull.get(), kGrowth);
            points += polygon.points->size();
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["hulls"] = static_cast<double>(hulls.size());
    state.counters["points"] = static_cast<double>(points);
}

void BM_ClipperOutlineCalls(benchmark::State& state) {
    const auto& hulls = glyph_hulls();
    std::vector<ClipperLib::Paths> inputs;
    for (const auto& hull : hulls) {
        CQB_VemoObjectUtilsNest_ObjectClipper polygon;
        polygon.BuildFromShape(hull.get(), kGrowth);
        inputs.push_back(polygon.closedPaths);
    }
    size_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (const ClipperLib::Paths& closed : inputs) {
            ClipperLib::Paths simple;
            ClipperLib::SimplifyPolygons(closed, simple, ClipperLib::pftNonZero);
            ClipperLib::ClipperOffset offsetter(10, 0.25);
            offsetter.AddPaths(simple, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
            ClipperLib::PolyTree tree;
            offsetter.Execute(tree, 96 * kGrowth * 10);
            ClipperLib::ClosedPathsFromPolyTree(tree, simple);
            const ClipperLib::Path* largest = nullptr;
            double largest_area = -1;
            for (const ClipperLib::Path& path : simple) {
                const double area = std::fabs(ClipperLib::Area(path));
                if (area > largest_area) {
                    largest_area = area;
                    largest = &path;
                }
            }
            ClipperLib::Path cleaned;
            if (largest != nullptr) {
                ClipperLib::CleanPolygon(*largest, cleaned, 1.415);
            }
            points += cleaned.size();
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}

BENCHMARK(BM_BuildOutlinePolygons)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClipperOutlineCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
