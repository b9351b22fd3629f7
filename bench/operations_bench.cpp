// Weld of glyph outlines and of rhinestone circles, the offset of a text outline and the chop of
// a page into tiles, each beside the direct Clipper operation on the same polygons; and the join
// of loose segments as a drawing import leaves them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "document/objects/object.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "operations/boolean_operations.h"
#include "operations/chop.h"
#include "operations/clipper_adapter.h"
#include "operations/object_services.h"
#include "operations/offset.h"
#include "operations/path_segment_join.h"
#include "bench/glyph_outlines.h"

namespace {

using namespace tarnix::operations;

constexpr double kInch = 96;

struct Design {
    std::unique_ptr<CQB_VemoObject> layer = new_layer();
    std::vector<CQB_VemoObject*> objects;

    void add(std::unique_ptr<CQB_VemoObject> object, int order) {
        object->order = order;
        objects.push_back(object.get());
        layer->AdoptChild(std::move(object));
    }
};

// Lines of text: glyphs 0.36 inch apart, rows 0.6 inch apart.
Design glyphs(int count, int per_line) {
    Design design;
    for (int i = 0; i < count; ++i) {
        const double x = (i % per_line) * 0.36 * kInch, y = (i / per_line) * 0.6 * kInch;
        design.add(tarnix::bench::glyph(i, x, y), i);
    }
    return design;
}

// A rhinestone template: stones of 0.1 inch on a 0.09 inch grid, so neighbours overlap.
Design circles(int count) {
    Design design;
    const double r = 0.05 * kInch, pitch = 0.09 * kInch;
    for (int i = 0; i < count; ++i) {
        auto stone = new_shape();
        const double cx = (i % 40) * pitch, cy = (i / 40) * pitch;
        stone->path_list.AddEllipse({cx - r, cy - r, cx + r, cy + r});
        design.add(std::move(stone), i);
    }
    return design;
}

// The polygons a weld hands to Clipper: each object converted and normalised on its own.
IntPolygons normalised_polygons(const Design& design) {
    IntPolygons all;
    for (CQB_VemoObject* object : design.objects) {
        IntPolygons closed, open, simple;
        CQB_VemoClipperOptions options;
        ClipperConvertObject(object, &closed, &open, options);
        ClipperLib::SimplifyPolygons(closed, simple, ClipperLib::pftEvenOdd);
        all.insert(all.end(), simple.begin(), simple.end());
    }
    return all;
}

void weld(benchmark::State& state, const Design& design) {
    size_t contours = 0;
    for (auto _ : state) {
        CQB_VemoObjectUtilsBoolOp operation;
        for (CQB_VemoObject* object : design.objects) {
            operation.AddObject(object, 0);
        }
        OperationResult result = operation.Union(0);
        contours = result ? result->path_list.subPaths.size() : 0;
        benchmark::DoNotOptimize(result.get());
    }
    state.counters["contours"] = static_cast<double>(contours);
}

void clipper_union(benchmark::State& state, const Design& design) {
    const IntPolygons polygons = normalised_polygons(design);
    size_t contours = 0;
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(polygons, ClipperLib::ptSubject, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        IntPolygons out;
        ClipperLib::ClosedPathsFromPolyTree(tree, out);
        contours = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["contours"] = static_cast<double>(contours);
}

// The raw polygons of each object, as the adapter's conversion makes them.
std::vector<IntPolygons> raw_polygons(const Design& design) {
    std::vector<IntPolygons> all;
    for (CQB_VemoObject* object : design.objects) {
        IntPolygons closed, open;
        CQB_VemoClipperOptions options;
        ClipperConvertObject(object, &closed, &open, options);
        all.push_back(std::move(closed));
    }
    return all;
}

// Clipper alone doing what a weld needs of it: each object's polygons made simple (even-odd),
// then one union.
void clipper_normalise_and_union(benchmark::State& state, const Design& design) {
    const std::vector<IntPolygons> raw = raw_polygons(design);
    for (auto _ : state) {
        IntPolygons all;
        for (const IntPolygons& polygons : raw) {
            IntPolygons simple;
            ClipperLib::SimplifyPolygons(polygons, simple, ClipperLib::pftEvenOdd);
            all.insert(all.end(), simple.begin(), simple.end());
        }
        ClipperLib::Clipper clipper;
        clipper.AddPaths(all, ClipperLib::ptSubject, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        IntPolygons out;
        ClipperLib::ClosedPathsFromPolyTree(tree, out);
        benchmark::DoNotOptimize(out.data());
    }
}

const Design& glyph_design() {
    static const Design design = glyphs(200, 20);
    return design;
}

const Design& circle_design() {
    static const Design design = circles(1000);
    return design;
}

const Design& text_design() {
    static const Design design = glyphs(12, 12);
    return design;
}

void BM_WeldGlyphs(benchmark::State& state) {
    weld(state, glyph_design());
}

void BM_ClipperUnionGlyphs(benchmark::State& state) {
    clipper_union(state, glyph_design());
}

void BM_ClipperNormaliseAndUnionGlyphs(benchmark::State& state) {
    clipper_normalise_and_union(state, glyph_design());
}

void BM_WeldCircles(benchmark::State& state) {
    weld(state, circle_design());
}

void BM_ClipperUnionCircles(benchmark::State& state) {
    clipper_union(state, circle_design());
}

// The path-offset dialog's first run: conversion, union and a round offset of 0.05 inch.
void BM_OffsetText(benchmark::State& state) {
    CQB_VemoOffsetSettings settings;
    settings.join = 1;
    settings.distance = 0.05 * kInch;
    for (auto _ : state) {
        CQB_VemoObjectUtilsOffset offset;
        for (CQB_VemoObject* object : text_design().objects) {
            offset.AddObject(object, 0);
        }
        auto outline = offset.BuildOffsetOutlines(settings);
        benchmark::DoNotOptimize(outline.get());
    }
}

// Later runs with another distance reuse the merged polygons.
void BM_OffsetTextAgain(benchmark::State& state) {
    CQB_VemoOffsetSettings settings;
    settings.join = 1;
    settings.distance = 0.05 * kInch;
    CQB_VemoObjectUtilsOffset offset;
    for (CQB_VemoObject* object : text_design().objects) {
        offset.AddObject(object, 0);
    }
    offset.BuildOffsetOutlines(settings);
    for (auto _ : state) {
        auto outline = offset.BuildOffsetOutlines(settings);
        benchmark::DoNotOptimize(outline.get());
    }
}

void BM_ClipperUnionText(benchmark::State& state) {
    clipper_union(state, text_design());
}

void BM_ClipperOffsetText(benchmark::State& state) {
    const IntPolygons polygons = normalised_polygons(text_design());
    for (auto _ : state) {
        ClipperLib::ClipperOffset offset;
        offset.ArcTolerance = 0.25;
        offset.AddPaths(polygons, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        IntPolygons out;
        offset.Execute(out, 0.05 * kInch * kPolygonScale);
        benchmark::DoNotOptimize(out.data());
    }
}

// A page of 500 objects, 25 to a row half an inch apart: every fifth a text of three glyphs,
// the others glyph-like shapes. The leaves are what Clipper sees.
struct Page {
    std::unique_ptr<CQB_VemoObject> layer = new_layer();
    std::vector<CQB_VemoObject*> leaves;
};

const Page& chop_page() {
    static const Page page = [] {
        Page p;
        for (int i = 0; i < 500; ++i) {
            const double x = (i % 25) * 0.5 * kInch, y = (i / 25) * 0.6 * kInch;
            if (i % 5 == 4) {
                auto text = std::make_unique<CQB_VemoObjectGroupText>();
                for (int g = 0; g < 3; ++g) {
                    auto letter = std::make_unique<CQB_VemoObjectGlyph>();
                    auto outline = tarnix::bench::glyph(g, x + g * 0.15 * kInch, y);
                    letter->path_list.AppendCopiesFrom(&outline->path_list, 0);
                    letter->UpdateBoundsFromPaths();
                    p.leaves.push_back(letter.get());
                    text->AdoptChild(std::move(letter));
                }
                text->UpdateBoundsFromChildren();
                p.layer->AdoptChild(std::move(text));
            } else {
                auto shape = tarnix::bench::glyph(i, x, y);
                p.leaves.push_back(shape.get());
                p.layer->AdoptChild(std::move(shape));
            }
        }
        return p;
    }();
    return page;
}

// The 4 x 4 tiles over the page, in inches.
std::vector<std::array<double, 4>> chop_tiles() {
    const double width = 25 * 0.5, height = 20 * 0.6;
    std::vector<std::array<double, 4>> tiles;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            tiles.push_back({column * width / 4, row * height / 4, (column + 1) * width / 4,
                             (row + 1) * height / 4});
        }
    }
    return tiles;
}

// What the tiling dialog does per tile: a copy of the page cut down to the tile (the copy made
// outside the timing).
void BM_ChopPageIntoTiles(benchmark::State& state) {
    const auto tiles = chop_tiles();
    std::int64_t kept = 0;
    for (auto _ : state) {
        kept = 0;
        for (const auto& tile : tiles) {
            state.PauseTiming();
            auto copy = chop_page().layer->Duplicate(kCopyGeometry, 0xffff);
            state.ResumeTiming();
            CQB_VemoObjectUtilsChop chop;
            chop.AddObject(copy.get(), 0);
            kept += chop.SplitByRectangle(tile.data());
            state.PauseTiming();
            copy.reset();
            state.ResumeTiming();
        }
    }
    state.counters["kept"] = static_cast<double>(kept);
}

// One Clipper intersection of all the page's polygons with each tile.
void BM_ClipperIntersectTiles(benchmark::State& state) {
    IntPolygons all;
    for (CQB_VemoObject* leaf : chop_page().leaves) {
        IntPolygons closed, open;
        CQB_VemoClipperOptions options;
        ClipperConvertObject(leaf, &closed, &open, options);
        all.insert(all.end(), closed.begin(), closed.end());
    }
    const auto tiles = chop_tiles();
    for (auto _ : state) {
        for (const auto& tile : tiles) {
            const ClipperLib::cInt x1 = round_to_grid(tile[0] * kInch);
            const ClipperLib::cInt y1 = round_to_grid(tile[1] * kInch);
            const ClipperLib::cInt x2 = round_to_grid(tile[2] * kInch);
            const ClipperLib::cInt y2 = round_to_grid(tile[3] * kInch);
            const IntPolygon rectangle{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
            ClipperLib::Clipper clipper;
            clipper.AddPaths(all, ClipperLib::ptSubject, true);
            clipper.AddPath(rectangle, ClipperLib::ptClip, true);
            IntPolygons out;
            clipper.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftEvenOdd,
                            ClipperLib::pftEvenOdd);
            benchmark::DoNotOptimize(out.data());
        }
    }
}

}  // namespace

// 1,000 closed decagons cut into 10,000 loose segments, each its own shape, shuffled and with
// every other segment reversed; JoinSegments welds them back into loops.
std::unique_ptr<CQB_VemoObject> loose_loops(int loops, int sides) {
    std::vector<std::unique_ptr<CQB_VemoObject>> segments;
    constexpr double kPi = 3.14159265358979323846;
    for (int loop = 0; loop < loops; ++loop) {
        const double cx = (loop % 40) * 30.0, cy = (loop / 40) * 30.0;
        for (int side = 0; side < sides; ++side) {
            const double t0 = 2 * kPi * side / sides, t1 = 2 * kPi * (side + 1) / sides;
            double x0 = cx + 10 * std::cos(t0), y0 = cy + 10 * std::sin(t0);
            double x1 = cx + 10 * std::cos(t1), y1 = cy + 10 * std::sin(t1);
            if (side % 2 == 1) {
                std::swap(x0, x1);
                std::swap(y0, y1);
            }
            auto shape = new_shape();
            shape->path_list.MoveTo(x0, y0, 0);
            shape->path_list.LineTo(x1, y1);
            shape->path_list.FinishOpenSubPath(0);
            segments.push_back(std::move(shape));
        }
    }
    std::mt19937 random(83);
    std::shuffle(segments.begin(), segments.end(), random);
    auto layer = new_layer();
    for (auto& segment : segments) {
        layer->AdoptChild(std::move(segment));
    }
    return layer;
}

void BM_JoinSegmentsLoops(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto layer = loose_loops(1000, 10);
        state.ResumeTiming();
        CQB_VemoObjectUtilsPathSegmentJoin join;
        join.leafObjects.push_back(layer.get());
        join.JoinSegments();
        benchmark::DoNotOptimize(layer->children.size());
        if (layer->children.size() != 1000) {
            state.SkipWithError("loops not joined");
        }
    }
}

BENCHMARK(BM_JoinSegmentsLoops)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChopPageIntoTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperIntersectTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeldGlyphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperUnionGlyphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperNormaliseAndUnionGlyphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeldCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperUnionCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetTextAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperUnionText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperOffsetText)->Unit(benchmark::kMillisecond);
