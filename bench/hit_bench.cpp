// Hit tests under the pointer: the node and segment search on one object of 10,000 nodes at
// 1,000 random points, and the object search over a page of 2,000 objects. Each runs on every
// pointer move, so a call should stay well under a millisecond.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "operations/hit_test.h"

namespace {

constexpr double kU = kInternalUnitsPerInch;

struct Point {
    double x, y;
};

// Display-unit points over the area [0, size] x [0, size] internal units.
std::vector<Point> random_points(int count, double size) {
    std::mt19937 random(76);
    std::uniform_real_distribution<double> along(0, size);
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({along(random) / kU, along(random) / kU});
    }
    return points;
}

// A closed star-like outline of 10,000 line nodes around a 960-unit circle.
std::unique_ptr<CQB_VemoObject> big_outline() {
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.14159265358979 * i / n;
        const double r = 400 + (i % 2 == 0 ? 40 : 0);
        const double x = 480 + r * std::cos(a);
        const double y = 480 + r * std::sin(a);
        if (i == 0) {
            shape->path_list.MoveTo(x, y, 0);
        } else {
            shape->path_list.LineTo(x, y);
        }
    }
    shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    return shape;
}

void BM_HitTestObjectPath(benchmark::State& state) {
    std::unique_ptr<CQB_VemoObject> shape = big_outline();
    const std::vector<Point> points = random_points(1000, 960);
    CQB_VemoPathHitRecord hit;
    std::size_t i = 0;
    for (auto _ : state) {
        const Point& p = points[i++ % points.size()];
        benchmark::DoNotOptimize(HitTestObjectPath(p.x, p.y, shape.get(), &hit));
        hit.Clear();
    }
}
BENCHMARK(BM_HitTestObjectPath);

// 2,000 circles in four layers over a 2,000-unit square; the search runs with the outline test.
std::unique_ptr<CQB_VemoPage> page_of_circles() {
    auto page = std::make_unique<CQB_VemoPage>(nullptr);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> along(0, 2000);
    std::vector<CQB_VemoObject*> layers;
    for (int l = 0; l < 4; ++l) {
        auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
        layers.push_back(layer.get());
        page->GetRoot()->AdoptChild(std::move(layer));
    }
    for (int i = 0; i < 2000; ++i) {
        auto shape = std::make_unique<CQB_VemoObject>();
        shape->kind = kKindShape;
        const double x = along(random), y = along(random);
        shape->path_list.AddEllipse({x - 15, y - 15, x + 15, y + 15});
        layers[static_cast<std::size_t>(i % 4)]->AdoptChild(std::move(shape));
    }
    return page;
}

void BM_HitTestObjectTree(benchmark::State& state) {
    std::unique_ptr<CQB_VemoPage> page = page_of_circles();
    const std::vector<Point> points = random_points(1000, 2000);
    std::size_t i = 0;
    const auto flags = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        const Point& p = points[i++ % points.size()];
        benchmark::DoNotOptimize(HitTestObjectTree(p.x, p.y, page->GetRoot(), flags));
    }
}
BENCHMARK(BM_HitTestObjectTree)->Arg(0x20)->Arg(0x264);

}  // namespace
