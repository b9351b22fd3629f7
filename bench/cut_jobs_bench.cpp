// Cut job building: 10,000 objects in 50 colours and 50 presets built by each of the four job
// kinds; and the tiling of a job of 2,000 objects over 16 selected tiles beside a Clipper
// intersection of the same polygons with the same 16 tile rectangles.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/objects/object.h"
#include "document/page/tiling.h"
#include "geometry/path/path_list.h"
#include "operations/object_services.h"

namespace {

constexpr double kInch = 96.0;

class BenchCutter : public CQB_VemoCutter {
public:
    BenchCutter() : settings_(this, L"Model") {
        AddModel(&settings_);
        settings_.GetToolDataManager().BuildToolData();
    }
    std::int32_t GetOriginCorner() const override { return 0; }
    CQB_VemoCutterSettings* GetModelSettings() const override {
        return const_cast<CQB_VemoCutterSettings*>(&settings_);
    }

private:
    CQB_VemoCutterSettings settings_;
};

using Owned = std::vector<std::unique_ptr<CQB_VemoObject>>;

// Squares a tenth of an inch wide over a 12 x 24 inch mat (fixed seed); object i has colour
// i % 50 and preset (i / 50) % 50.
Owned make_objects(int count) {
    Owned owned;
    std::mt19937 random(4321);
    std::uniform_real_distribution<double> across(0.0, 11.8 * kInch), down(0.0, 23.8 * kInch);
    for (int i = 0; i < count; ++i) {
        auto shape = tarnix::operations::new_shape();
        const double x = across(random), y = down(random);
        shape->path_list.AddRectangle(x, y, x + 0.1 * kInch, y + 0.1 * kInch);
        shape->UpdateBoundsFromPaths();
        CQB_Color colour;
        const int c = i % 50;
        colour.SetRgb(c / 49.0, 1.0 - c / 49.0, (c % 7) / 6.0);
        shape->SetFillType(kFillColor);
        shape->SetFillColor(colour);
        wchar_t name[16];
        std::swprintf(name, 16, L"P%02d", (i / 50) % 50);
        CQB_VemoCutMaterialPreset preset(name, 10, 20, CQB_VemoCutMaterialPreset::kKindCut);
        shape->SetMaterialPreset(&preset);
        shape->order = i;
        owned.push_back(std::move(shape));
    }
    return owned;
}

void group(CQB_VemoCutJobList& list, const Owned& owned) {
    for (const auto& object : owned) {
        list.color_groups.all_objects.push_back(object.get());
        list.color_groups.AddObject(object.get(), false);
        list.material_groups.AddObject(object.get(), nullptr);
    }
    list.material_groups.MoveDrawPresetsFirst();
}

// Argument: 0 standard, 1 material, 2 colour, 3 colour and material.
void BM_BuildJobs(benchmark::State& state) {
    static const Owned owned = make_objects(10000);
    BenchCutter cutter;
    CQB_VemoCutJobList list;
    group(list, owned);
    CQB_VemoCutJobOptions options;
    options.color_job_mode = state.range(0) >= 2 ? 1 : 0;
    options.material_presets_on = state.range(0) % 2 == 1 ? 1 : 0;
    int jobs = 0;
    for (auto _ : state) {
        jobs = list.BuildJobs(options, &cutter);
        benchmark::DoNotOptimize(jobs);
    }
    state.counters["jobs"] = jobs;
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_BuildJobs)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

const Owned& tile_objects() {
    static const Owned owned = make_objects(2000);
    return owned;
}

// A 4 x 4 grid over the 12 x 24 inch mat, every tile selected.
void make_tiles(CQB_VemoTilingSettings& tiling) {
    const auto w = static_cast<std::int32_t>(3 * kInch), h = static_cast<std::int32_t>(6 * kInch);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            tiling.AddTile(col * w, row * h, (col + 1) * w, (row + 1) * h);
        }
    }
}

void BM_SplitIntoTiles(benchmark::State& state) {
    const Owned& owned = tile_objects();
    CQB_VemoTilingSettings tiling;
    make_tiles(tiling);
    std::size_t made = 0;
    for (auto _ : state) {
        CQB_VemoCutJobList list;
        auto job = std::make_unique<CQB_VemoCutJob>(CQB_VemoCutJob::kToolCut);
        for (const auto& object : owned) {
            job->objects.push_back(object.get());
        }
        list.AddJob(std::move(job));
        list.SplitIntoTiles(tiling);
        made = list.jobs.size();
        benchmark::DoNotOptimize(made);
    }
    state.counters["tile_jobs"] = static_cast<double>(made);
}
BENCHMARK(BM_SplitIntoTiles)->Unit(benchmark::kMillisecond);

// The reference: the same squares (scaled by 32 to Clipper's integers) intersected with each
// tile rectangle.
void BM_ClipperTileIntersection(benchmark::State& state) {
    const Owned& owned = tile_objects();
    ClipperLib::Paths subjects;
    for (const auto& object : owned) {
        const auto& b = object->GetBounds();
        auto at = [](double v) { return static_cast<ClipperLib::cInt>(v * 32); };
        subjects.push_back({{at(b.x1), at(b.y1)}, {at(b.x2), at(b.y1)}, {at(b.x2), at(b.y2)},
                            {at(b.x1), at(b.y2)}});
    }
    CQB_VemoTilingSettings tiling;
    make_tiles(tiling);
    std::size_t pieces = 0;
    for (auto _ : state) {
        pieces = 0;
        for (const auto& tile : tiling.tiles) {
            ClipperLib::Path rect{{tile->l * 32LL, tile->t * 32LL},
                                  {tile->r * 32LL, tile->t * 32LL},
                                  {tile->r * 32LL, tile->b * 32LL},
                                  {tile->l * 32LL, tile->b * 32LL}};
            for (const ClipperLib::Path& subject : subjects) {
                ClipperLib::Clipper clipper;
                clipper.AddPath(subject, ClipperLib::ptSubject, true);
                clipper.AddPath(rect, ClipperLib::ptClip, true);
                ClipperLib::Paths out;
                clipper.Execute(ClipperLib::ctIntersection, out);
                pieces += out.size();
            }
        }
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_ClipperTileIntersection)->Unit(benchmark::kMillisecond);

}  // namespace
