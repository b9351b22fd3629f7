// The lasso's search on a page of 10,000 objects: a loop of 2,000 points over the middle of the
// page, taking what it holds and, with Shift, what it crosses. GEOS's prepared polygon over the
// same outlines is the outside reference: contains and intersects for every rectangle.
#include <benchmark/benchmark.h>

#include <geos_c.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/page_rects.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "geometry/path/path_list.h"
#include "ui/canvas/tools/view_tools.h"

namespace {

constexpr int kLassoPoints = 2000;
constexpr double kSide = tarnix::bench::kPageSide;

using tarnix::bench::Rect;

std::vector<Rect> random_rects() {
    return tarnix::bench::random_rects(128);
}

struct Point {
    double x, y;
};

// A wobbly loop about the page's centre, a fifth of the page across: about 300 objects inside.
std::vector<Point> lasso_points() {
    std::vector<Point> points;
    for (int i = 0; i < kLassoPoints; ++i) {
        const double a = 2 * std::numbers::pi * i / kLassoPoints;
        const double r = 1000 + 80 * std::sin(7 * a);
        points.push_back({kSide / 2 + r * std::cos(a), kSide / 2 + r * std::sin(a)});
    }
    return points;
}

std::unique_ptr<CQB_VemoPage> page_of(const std::vector<Rect>& rects) {
    auto page = std::make_unique<CQB_VemoPage>(nullptr);
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    for (const Rect& r : rects) {
        auto shape = std::make_unique<CQB_VemoObject>();
        shape->kind = kKindShape;
        shape->path_list.AddRectangle(r.x1, r.y1, r.x2, r.y2);
        shape->UpdateBounds();
        layer->AdoptChild(std::move(shape));
    }
    layer->UpdateBoundsDeep(false);
    page->GetRoot()->AdoptChild(std::move(layer));
    return page;
}

std::unique_ptr<CQB_VemoObject> lasso_outline() {
    auto outline = std::make_unique<CQB_VemoObject>();
    const std::vector<Point> points = lasso_points();
    outline->path_list.MoveTo(points[0].x, points[0].y, 0);
    for (std::size_t i = 1; i < points.size(); ++i) {
        outline->path_list.LineTo(points[i].x, points[i].y);
    }
    outline->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    outline->UpdateBounds();
    return outline;
}

void BM_LassoSelect(benchmark::State& state) {
    std::unique_ptr<CQB_VemoPage> page = page_of(random_rects());
    std::unique_ptr<CQB_VemoObject> outline = lasso_outline();
    const CQB_VemoSubPath& loop = *outline->path_list.subPaths.front();
    const bool crossing = state.range(0) != 0;
    int taken = 0;
    for (auto _ : state) {
        taken = tarnix::ui::select_in_outline(*page, loop, crossing);
        benchmark::DoNotOptimize(taken);
    }
    state.counters["taken"] = taken;
}
BENCHMARK(BM_LassoSelect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// GEOS: the loop prepared once, each rectangle tested against it.
void BM_GeosPreparedLasso(benchmark::State& state) {
    GEOSContextHandle_t c = GEOS_init_r();
    const std::vector<Point> points = lasso_points();
    GEOSCoordSequence* ring = GEOSCoordSeq_create_r(c, points.size() + 1, 2);
    for (unsigned i = 0; i <= points.size(); ++i) {
        const Point& p = points[i % points.size()];
        GEOSCoordSeq_setXY_r(c, ring, i, p.x, p.y);
    }
    GEOSGeometry* loop =
        GEOSGeom_createPolygon_r(c, GEOSGeom_createLinearRing_r(c, ring), nullptr, 0);
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(c, loop);
    std::vector<GEOSGeometry*> rects;
    for (const Rect& r : random_rects()) {
        GEOSCoordSequence* box = GEOSCoordSeq_create_r(c, 5, 2);
        const double xs[5] = {r.x1, r.x2, r.x2, r.x1, r.x1};
        const double ys[5] = {r.y1, r.y1, r.y2, r.y2, r.y1};
        for (unsigned i = 0; i < 5; ++i) {
            GEOSCoordSeq_setXY_r(c, box, i, xs[i], ys[i]);
        }
        rects.push_back(
            GEOSGeom_createPolygon_r(c, GEOSGeom_createLinearRing_r(c, box), nullptr, 0));
    }
    const bool crossing = state.range(0) != 0;
    int taken = 0;
    for (auto _ : state) {
        taken = 0;
        for (const GEOSGeometry* r : rects) {
            taken += (crossing ? GEOSPreparedIntersects_r(c, prepared, r)
                               : GEOSPreparedContains_r(c, prepared, r)) == 1;
        }
        benchmark::DoNotOptimize(taken);
    }
    state.counters["taken"] = taken;
    for (GEOSGeometry* r : rects) {
        GEOSGeom_destroy_r(c, r);
    }
    GEOSPreparedGeom_destroy_r(c, prepared);
    GEOSGeom_destroy_r(c, loop);
    GEOS_finish_r(c);
}
BENCHMARK(BM_GeosPreparedLasso)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
