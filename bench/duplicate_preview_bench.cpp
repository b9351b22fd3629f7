// The Rotated Duplicate dialog's preview rebuild after a committed change: a ring of 360 copies
// of a 5,000-node object, against the same object deep-copied 360 times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "formats/duplicate/duplicate.h"

namespace {

constexpr int kRingNodes = 5000;
constexpr int kRingCopies = 360;
constexpr std::uint32_t kRingCopyAllAttributes = 0xFFFF;

// A closed 5,000-node wavy ring, one inch across.
std::unique_ptr<CQB_VemoObject> ring_motif() {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    for (int i = 0; i < kRingNodes; ++i) {
        const double t = 2 * M_PI * i / kRingNodes;
        const double r = 40 + 8 * std::sin(24 * t);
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

void BM_RotatedDuplicatePreview(benchmark::State& state) {
    const std::unique_ptr<CQB_VemoObject> source = ring_motif();
    const std::vector<CQB_VemoObject*> selected{source.get()};
    CQB_VemoRotatedDuplicateSettings settings;
    settings.copies = kRingCopies;
    settings.pivot_offset_y = 0.75;
    for (auto _ : state) {
        DuplicateResult copies;
        benchmark::DoNotOptimize(DuplicateObjectsRotated(selected, copies, settings));
        benchmark::DoNotOptimize(copies.size());
    }
}
BENCHMARK(BM_RotatedDuplicatePreview)->Unit(benchmark::kMillisecond);

void BM_RingDeepCopies(benchmark::State& state) {
    const std::unique_ptr<CQB_VemoObject> source = ring_motif();
    for (auto _ : state) {
        std::vector<std::unique_ptr<CQB_VemoObject>> copies;
        copies.reserve(kRingCopies);
        for (int i = 0; i < kRingCopies; ++i) {
            copies.push_back(source->Duplicate(kCopyGeometry, kRingCopyAllAttributes));
        }
        benchmark::DoNotOptimize(copies.size());
    }
}
BENCHMARK(BM_RingDeepCopies)->Unit(benchmark::kMillisecond);

}  // namespace
