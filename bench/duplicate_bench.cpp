// The Duplicate dialog's preview of a 50 x 50 grid of a 1,000-node object, against the same
// object deep-copied 2,500 times: what the grid costs beyond its copies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "formats/duplicate/duplicate.h"

namespace {

constexpr int kNodes = 1000;
constexpr int kSide = 50;
constexpr std::uint32_t kCopyAllAttributes = 0xFFFF;

// A closed 1,000-node wavy ring, one inch across.
std::unique_ptr<CQB_VemoObject> thousand_node_shape() {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    for (int i = 0; i < kNodes; ++i) {
        const double t = 2 * M_PI * i / kNodes;
        const double r = 40 + 8 * std::sin(12 * t);
        const double x = 48 + r * std::cos(t);
        const double y = 48 + r * std::sin(t);
        if (i == 0) {
            shape->path_list.MoveTo(x, y, 0);
        } else {
            shape->path_list.LineTo(x, y);
        }
    }
    shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    shape->RefreshGeometry(0);
    return shape;
}

void BM_DuplicateGridPreview(benchmark::State& state) {
    const std::unique_ptr<CQB_VemoObject> source = thousand_node_shape();
    const std::vector<CQB_VemoObject*> selected{source.get()};
    CQB_VemoDuplicateSettings settings;
    settings.columns = kSide;
    settings.rows = kSide;
    for (auto _ : state) {
        DuplicateResult copies;
        benchmark::DoNotOptimize(DuplicateObjects(selected, copies, settings));
        benchmark::DoNotOptimize(copies.size());
    }
}
BENCHMARK(BM_DuplicateGridPreview)->Unit(benchmark::kMillisecond);

void BM_DeepCopyRepeated(benchmark::State& state) {
    const std::unique_ptr<CQB_VemoObject> source = thousand_node_shape();
    for (auto _ : state) {
        std::vector<std::unique_ptr<CQB_VemoObject>> copies;
        copies.reserve(kSide * kSide);
        for (int i = 0; i < kSide * kSide; ++i) {
            copies.push_back(source->Duplicate(kCopyGeometry, kCopyAllAttributes));
        }
        benchmark::DoNotOptimize(copies.size());
    }
}
BENCHMARK(BM_DeepCopyRepeated)->Unit(benchmark::kMillisecond);

}  // namespace
