// Object drawing and bounds upkeep: a page of 10,000 shapes and groups drawn into a
// 2000 x 2000 context, and the boxes refreshed after moving one object deep in a tree.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/draw/draw_context.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "geometry/kit/box.h"

namespace {

constexpr int kObjects = 10000;

std::unique_ptr<CQB_VemoObject> make_shape(int i) {
    auto shape = std::make_unique<CQB_VemoObject>();
    shape->kind = kKindShape;
    const double x = (i * 37) % 1900 + 20, y = (i * 91) % 1900 + 20;
    if (i % 2 == 0) {
        shape->path_list.AddRectangle(x, y, x + 40, y + 30);
    } else {
        shape->path_list.AddEllipse(tarnix::geometry::Box{x, y, x + 50, y + 40});
    }
    shape->fill_color.SetRgb((i % 7) / 7.0, 0.4, 0.8);
    return shape;
}

// Shapes at the top level and, every tenth, a group of four: 10,000 objects in all.
void fill_page(CQB_VemoPage& page) {
    int made = 0;
    for (int i = 0; made < kObjects; ++i) {
        if (i % 10 == 0 && made + 5 <= kObjects) {
            auto group = std::make_unique<CQB_VemoObjectGroup>();
            for (int k = 0; k < 4; ++k) {
                group->AdoptChild(make_shape(i * 5 + k));
            }
            page.GetRoot()->AdoptChild(std::move(group));
            made += 5;
        } else {
            page.GetRoot()->AdoptChild(make_shape(i));
            ++made;
        }
    }
}

void BM_DrawPage(benchmark::State& state) {
    CQB_VemoPage page(nullptr);
    fill_page(page);
    CQB_DrawContext ctx;
    ctx.CreateSurface(2000, 2000, 1);
    for (auto _ : state) {
        ctx.Clear(0xFFFFFF);
        page.GetRoot()->Draw(ctx, DRAW_FILL | DRAW_STROKE | DRAW_CHILDREN, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMillisecond);

void BM_DrawPageCutColours(benchmark::State& state) {
    CQB_VemoPage page(nullptr);
    fill_page(page);
    CQB_DrawContext ctx;
    ctx.CreateSurface(2000, 2000, 1);
    for (auto _ : state) {
        ctx.Clear(0xFFFFFF);
        page.GetRoot()->Draw(ctx, DRAW_STROKE | DRAW_CHILDREN | DRAW_CUT_COLORS, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DrawPageCutColours)->Unit(benchmark::kMillisecond);

// Groups nested 100 deep, each holding 99 shapes beside the next group: 10,000 objects.
void BM_MoveDeepObject(benchmark::State& state) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject* holder = page.GetRoot();
    int index = 0;
    CQB_VemoObject* deepest = nullptr;
    for (int level = 0; level < 100; ++level) {
        auto group = std::make_unique<CQB_VemoObjectGroup>();
        CQB_VemoObject* next = group.get();
        holder->AdoptChild(std::move(group));
        for (int k = 0; k < 99; ++k) {
            auto shape = make_shape(index++);
            deepest = shape.get();
            next->AdoptChild(std::move(shape));
        }
        holder = next;
    }
    CQB_Matrix3x3 step;
    double dx = 1;
    for (auto _ : state) {
        step.m = {1, 0, 0, 0, 1, 0, dx, 0, 1};
        dx = -dx;
        deepest->TransformPaths(step, kTransformKeep);
        benchmark::DoNotOptimize(page.GetRoot()->children.front()->GetBounds());
    }
}
BENCHMARK(BM_MoveDeepObject)->Unit(benchmark::kMicrosecond);

}  // namespace
