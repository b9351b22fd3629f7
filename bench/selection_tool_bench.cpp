// The selection tool's searches on a page of 10,000 objects: the hover (the press order, run on
// every pointer move) at 10,000 random points, and the rubber band's selection. GEOS's STRtree
// over the same outlines is the outside reference: an envelope query and an exact test of each
// candidate, for the point and for the band.
#include <benchmark/benchmark.h>

#include <geos_c.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/page_rects.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "geometry/kit/box.h"
#include "ui/canvas/tools/selection_hits.h"

namespace {

constexpr int kPoints = 10000;
constexpr double kU = kInternalUnitsPerInch;
constexpr double kSide = tarnix::bench::kPageSide;

using tarnix::bench::Rect;

std::vector<Rect> random_rects() {
    return tarnix::bench::random_rects(122);
}

struct Point {
    double x, y;  // inches
};

std::vector<Point> random_points() {
    std::mt19937 random(76);
    std::uniform_real_distribution<double> along(0, kSide);
    std::vector<Point> points;
    for (int i = 0; i < kPoints; ++i) {
        points.push_back({along(random) / kU, along(random) / kU});
    }
    return points;
}

// Four layers holding the rectangles in turn, filled, as a drawing imported onto a page.
std::unique_ptr<CQB_VemoPage> page_of(const std::vector<Rect>& rects) {
    auto page = std::make_unique<CQB_VemoPage>(nullptr);
    std::vector<CQB_VemoObject*> layers;
    for (int l = 0; l < 4; ++l) {
        auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
        layers.push_back(layer.get());
        page->GetRoot()->AdoptChild(std::move(layer));
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        auto shape = std::make_unique<CQB_VemoObject>();
        shape->kind = kKindShape;
        shape->path_list.AddRectangle(r.x1, r.y1, r.x2, r.y2);
        shape->UpdateBounds();
        layers[i % 4]->AdoptChild(std::move(shape));
    }
    for (CQB_VemoObject* layer : layers) {
        layer->UpdateBoundsDeep(false);
    }
    return page;
}

void BM_HoverPressOrder(benchmark::State& state) {
    std::unique_ptr<CQB_VemoPage> page = page_of(random_rects());
    const std::vector<Point> points = random_points();
    std::size_t i = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        const Point& p = points[i++ % points.size()];
        CQB_VemoObject* found = tarnix::ui::find_object_under(*page, p.x, p.y, false);
        hits += found != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_HoverPressOrder)->Unit(benchmark::kMicrosecond);

// A band over a fifth of the page's width and height (about 400 objects meet it).
constexpr Rect kBand{4000, 4000, 6000, 6000};

void BM_FinishMarquee(benchmark::State& state) {
    std::unique_ptr<CQB_VemoPage> page = page_of(random_rects());
    const bool touching = state.range(0) != 0;
    const tarnix::geometry::Box band{kBand.x1 / kU, kBand.y1 / kU, kBand.x2 / kU, kBand.y2 / kU};
    int taken = 0;
    for (auto _ : state) {
        taken = tarnix::ui::select_in_band(*page, band, touching);
        benchmark::DoNotOptimize(taken);
    }
    state.counters["taken"] = taken;
}
BENCHMARK(BM_FinishMarquee)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// GEOS: the same rectangles as polygons in an STRtree.
class GeosPage {
public:
    GeosPage() : context_(GEOS_init_r()) {
        tree_ = GEOSSTRtree_create_r(context_, 10);
        for (const Rect& r : random_rects()) {
            GEOSGeometry* polygon = rectangle(r);
            polygons_.push_back(polygon);
            GEOSSTRtree_insert_r(context_, tree_, polygon, polygon);
        }
        // GEOS 3.11 builds the tree at the first query; one here keeps that out of the timing.
        GEOSGeometry* nowhere = rectangle(Rect{-10, -10, -9, -9});
        count(nowhere, true, false);
        GEOSGeom_destroy_r(context_, nowhere);
    }
    ~GeosPage() {
        GEOSSTRtree_destroy_r(context_, tree_);
        for (GEOSGeometry* g : polygons_) {
            GEOSGeom_destroy_r(context_, g);
        }
        GEOS_finish_r(context_);
    }
    GeosPage(const GeosPage&) = delete;
    GeosPage& operator=(const GeosPage&) = delete;

    GEOSGeometry* rectangle(const Rect& r) const {
        GEOSCoordSequence* ring = GEOSCoordSeq_create_r(context_, 5, 2);
        const double xs[5] = {r.x1, r.x2, r.x2, r.x1, r.x1};
        const double ys[5] = {r.y1, r.y1, r.y2, r.y2, r.y1};
        for (unsigned i = 0; i < 5; ++i) {
            GEOSCoordSeq_setXY_r(context_, ring, i, xs[i], ys[i]);
        }
        return GEOSGeom_createPolygon_r(context_, GEOSGeom_createLinearRing_r(context_, ring),
                                        nullptr, 0);
    }

    // The candidates whose envelope meets `query`, then the exact test: the point inside the
    // outline, or the outline inside (or meeting) the band.
    int count(const GEOSGeometry* query, bool point, bool touching) {
        Search search{this, query, point, touching, 0};
        GEOSSTRtree_query_r(context_, tree_, query, &GeosPage::visit, &search);
        return search.found;
    }

    GEOSContextHandle_t context() const { return context_; }

private:
    struct Search {
        GeosPage* page;
        const GEOSGeometry* query;
        bool point;
        bool touching;
        int found;
    };
    static void visit(void* item, void* data) {
        auto* s = static_cast<Search*>(data);
        auto* polygon = static_cast<const GEOSGeometry*>(item);
        GEOSContextHandle_t c = s->page->context_;
        const char hit = s->point      ? GEOSIntersects_r(c, polygon, s->query)
                         : s->touching ? GEOSIntersects_r(c, s->query, polygon)
                                       : GEOSContains_r(c, s->query, polygon);
        s->found += hit == 1;
    }

    GEOSContextHandle_t context_;
    GEOSSTRtree* tree_ = nullptr;
    std::vector<GEOSGeometry*> polygons_;
};

void BM_GeosStrtreeHover(benchmark::State& state) {
    GeosPage geos;
    GEOSContextHandle_t c = geos.context();
    std::vector<GEOSGeometry*> points;
    for (const Point& p : random_points()) {
        points.push_back(GEOSGeom_createPointFromXY_r(c, p.x * kU, p.y * kU));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(geos.count(points[i++ % points.size()], true, false));
    }
    for (GEOSGeometry* p : points) {
        GEOSGeom_destroy_r(c, p);
    }
}
BENCHMARK(BM_GeosStrtreeHover)->Unit(benchmark::kMicrosecond);

void BM_GeosStrtreeBand(benchmark::State& state) {
    GeosPage geos;
    GEOSGeometry* band = geos.rectangle(kBand);
    const bool touching = state.range(0) != 0;
    int taken = 0;
    for (auto _ : state) {
        taken = geos.count(band, false, touching);
        benchmark::DoNotOptimize(taken);
    }
    state.counters["taken"] = taken;
    GEOSGeom_destroy_r(geos.context(), band);
}
BENCHMARK(BM_GeosStrtreeBand)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
