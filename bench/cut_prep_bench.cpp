// Cut preparation: the path sorter's sweeps on many small paths beside a bare nearest-neighbour
// chain of the same start points; the sorter's nesting of glyph outlines beside a Clipper
// PolyTree of the same polygons (their parent relations are checked to agree); and the
// processor's weld of overlapping circles beside one Clipper union of the same polygons.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/jobs/cut_object_processor.h"
#include "cutting/jobs/cut_path_sorter.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "operations/clipper_adapter.h"
#include "operations/object_services.h"

namespace {

constexpr double kInch = 96.0;

class BenchCutter : public CQB_VemoCutter {
public:
    BenchCutter() : settings_(this, L"Model") { AddModel(&settings_); }
    std::int32_t GetOriginCorner() const override { return 0; }
    CQB_VemoCutterSettings* GetModelSettings() const override {
        return const_cast<CQB_VemoCutterSettings*>(&settings_);
    }

private:
    CQB_VemoCutterSettings settings_;
};

using Owned = std::vector<std::unique_ptr<CQB_VemoObject>>;

std::vector<CQB_VemoObject*> raw(const Owned& owned) {
    std::vector<CQB_VemoObject*> out;
    out.reserve(owned.size());
    for (const auto& o : owned) {
        out.push_back(o.get());
    }
    return out;
}

// Squares a tenth of an inch wide scattered over a 12 x 24 inch mat (fixed seed).
const Owned& small_paths(int count) {
    static std::map<int, Owned> cache;
    Owned& owned = cache[count];
    if (owned.empty()) {
        std::mt19937 random(12345);
        std::uniform_real_distribution<double> across(0.0, 11.9 * kInch), down(0.0, 23.9 * kInch);
        for (int i = 0; i < count; ++i) {
            auto shape = tarnix::operations::new_shape();
            const double x = across(random), y = down(random);
            shape->path_list.AddRectangle(x, y, x + 0.1 * kInch, y + 0.1 * kInch);
            shape->UpdateBoundsFromPaths();
            owned.push_back(std::move(shape));
        }
    }
    return owned;
}

// Codes 0 to 3 (argument 1), with roller bands when argument 2 is set.
void BM_SorterSweep(benchmark::State& state) {
    const Owned& owned = small_paths(static_cast<int>(state.range(0)));
    const std::int32_t code = static_cast<std::int32_t>(state.range(1));
    const std::uint32_t flags = state.range(2) != 0 ? 0x40u : 0u;
    CQB_VemoDocument document;
    document.mat_width = 12000;
    document.mat_height = 24000;
    document.orientation = 0;
    BenchCutter cutter;
    CQB_VemoCutObjectSorter sorter(&document, &cutter);
    sorter.objects = raw(owned);
    for (auto _ : state) {
        sorter.BuildEntries(code, flags);
        benchmark::DoNotOptimize(sorter.main_list.entries.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SorterSweep)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The reference: a bare nearest-neighbour chain over the same start points in plain arrays.
void BM_BareNearestNeighbour(benchmark::State& state) {
    const Owned& owned = small_paths(static_cast<int>(state.range(0)));
    std::vector<double> xs, ys;
    for (const auto& o : owned) {
        const CQB_VemoPathNode* first = o->path_list.subPaths[0]->FirstNode();
        xs.push_back(first->x);
        ys.push_back(first->y);
    }
    const std::size_t n = xs.size();
    std::vector<std::uint8_t> taken(n);
    std::vector<std::size_t> order;
    order.reserve(n);
    for (auto _ : state) {
        std::fill(taken.begin(), taken.end(), 0);
        order.clear();
        std::size_t current = 0;
        taken[0] = 1;
        order.push_back(0);
        for (std::size_t k = 1; k < n; ++k) {
            std::size_t best = n;
            double best_d = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (taken[i]) {
                    continue;
                }
                const double dx = xs[i] - xs[current], dy = ys[i] - ys[current];
                const double d = dx * dx + dy * dy;
                if (best == n || d < best_d) {
                    best = i;
                    best_d = d;
                }
            }
            taken[best] = 1;
            order.push_back(best);
            current = best;
        }
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareNearestNeighbour)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Glyph-like outlines with counters, apart from each other: a ring, a letter with two counters,
// and a frame with a counter that holds a dot.
std::unique_ptr<CQB_VemoObject> glyph_with_counters(int index, double x, double y) {
    auto shape = tarnix::operations::new_shape();
    CQB_VemoPathList& list = shape->path_list;
    const double w = 0.4 * kInch, h = 0.5 * kInch;
    switch (index % 3) {
        case 0:
            list.AddEllipse({x, y, x + w, y + h});
            list.AddEllipse({x + 0.25 * w, y + 0.25 * h, x + 0.75 * w, y + 0.75 * h});
            break;
        case 1:
            list.AddRectangle(x, y, x + w, y + h);
            list.AddRectangle(x + 0.2 * w, y + 0.1 * h, x + 0.8 * w, y + 0.45 * h);
            list.AddRectangle(x + 0.2 * w, y + 0.55 * h, x + 0.8 * w, y + 0.9 * h);
            break;
        default:
            list.AddRectangle(x, y, x + w, y + h);
            list.AddEllipse({x + 0.1 * w, y + 0.1 * h, x + 0.9 * w, y + 0.9 * h});
            list.AddRectangle(x + 0.4 * w, y + 0.4 * h, x + 0.6 * w, y + 0.6 * h);
            break;
    }
    shape->UpdateBoundsFromPaths();
    return shape;
}

constexpr int kGlyphs = 2000;

const Owned& glyphs() {
    static const Owned owned = [] {
        Owned out;
        for (int i = 0; i < kGlyphs; ++i) {
            out.push_back(glyph_with_counters(i, (i % 50) * 0.6 * kInch, (i / 50) * 0.7 * kInch));
        }
        return out;
    }();
    return owned;
}

ClipperLib::IntRect int_box(const ClipperLib::Path& path) {
    ClipperLib::IntRect box{path[0].X, path[0].Y, path[0].X, path[0].Y};
    for (const auto& p : path) {
        box.left = std::min(box.left, p.X);
        box.top = std::min(box.top, p.Y);
        box.right = std::max(box.right, p.X);
        box.bottom = std::max(box.bottom, p.Y);
    }
    return box;
}

// Identifies a contour by its box, to the nearest internal unit.
using BoxKey = std::array<long, 4>;
BoxKey key_of(double x1, double y1, double x2, double y2) {
    return {std::lround(x1), std::lround(y1), std::lround(x2), std::lround(y2)};
}

const ClipperLib::Paths& glyph_polygons() {
    static const ClipperLib::Paths paths = [] {
        ClipperLib::Paths out;
        CQB_VemoClipperOptions options = ClipperPresetOptions(false);
        for (const auto& g : glyphs()) {
            for (const auto& sub : g->path_list.subPaths) {
                ClipperLib::Path polygon;
                if (ClipperFlattenSubPath(*sub, &polygon, options)) {
                    out.push_back(std::move(polygon));
                }
            }
        }
        return out;
    }();
    return paths;
}

// Parent of every contour by box, from the sorter's entries and from a PolyTree; the two must
// agree.
void sorter_parents(const CQB_VemoCutObjectSorterList& list,
                    const CQB_VemoCutObjectSorterEntry* parent, std::map<BoxKey, BoxKey>& out) {
    for (const auto& entry : list.entries) {
        const auto& b = entry->bounds;
        const BoxKey mine = key_of(b.x1, b.y1, b.x2, b.y2);
        out[mine] = parent != nullptr ? key_of(parent->bounds.x1, parent->bounds.y1,
                                               parent->bounds.x2, parent->bounds.y2)
                                      : BoxKey{};
        sorter_parents(entry->children, entry.get(), out);
    }
}

void tree_parents(const ClipperLib::PolyNode& node, std::map<BoxKey, BoxKey>& out) {
    using tarnix::operations::kPolygonScale;
    for (const ClipperLib::PolyNode* child : node.Childs) {
        const ClipperLib::IntRect b = int_box(child->Contour);
        const BoxKey mine = key_of(b.left / kPolygonScale, b.top / kPolygonScale,
                                   b.right / kPolygonScale, b.bottom / kPolygonScale);
        BoxKey parent{};
        if (node.Parent != nullptr) {
            const ClipperLib::IntRect p = int_box(node.Contour);
            parent = key_of(p.left / kPolygonScale, p.top / kPolygonScale,
                            p.right / kPolygonScale, p.bottom / kPolygonScale);
        }
        out[mine] = parent;
        tree_parents(*child, out);
    }
}

void BM_SorterNesting(benchmark::State& state) {
    CQB_VemoDocument document;
    BenchCutter cutter;
    CQB_VemoCutObjectSorter sorter(&document, &cutter);
    sorter.objects = raw(glyphs());
    sorter.BuildEntries(CQB_VemoCutObjectSorter::kCodeBackToFront,
                        CQB_VemoCutObjectSorter::kInnerFirst);
    std::map<BoxKey, BoxKey> ours, theirs;
    sorter_parents(sorter.main_list, nullptr, ours);
    ClipperLib::Clipper clipper;
    clipper.AddPaths(glyph_polygons(), ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    tree_parents(tree, theirs);
    if (ours != theirs || ours.size() != glyph_polygons().size()) {
        state.SkipWithError("the sorter's nesting differs from the PolyTree");
        return;
    }
    for (auto _ : state) {
        sorter.BuildEntries(CQB_VemoCutObjectSorter::kCodeBackToFront,
                            CQB_VemoCutObjectSorter::kInnerFirst);
        benchmark::DoNotOptimize(sorter.main_list.entries.data());
    }
    state.counters["contours"] = static_cast<double>(ours.size());
}
BENCHMARK(BM_SorterNesting)->Unit(benchmark::kMillisecond);

void BM_ClipperPolyTree(benchmark::State& state) {
    const ClipperLib::Paths& paths = glyph_polygons();
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(paths, ClipperLib::ptSubject, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd,
                        ClipperLib::pftEvenOdd);
        benchmark::DoNotOptimize(tree.Total());
    }
}
BENCHMARK(BM_ClipperPolyTree)->Unit(benchmark::kMillisecond);

// 1,000 circles of half an inch, each overlapping its neighbours, all flagged to weld.
const Owned& circles() {
    static const Owned owned = [] {
        Owned out;
        for (int i = 0; i < 1000; ++i) {
            auto shape = tarnix::operations::new_shape();
            const double x = (i % 40) * 0.35 * kInch, y = (i / 40) * 0.35 * kInch;
            shape->path_list.AddEllipse({x, y, x + 0.5 * kInch, y + 0.5 * kInch});
            shape->UpdateBoundsFromPaths();
            shape->weld = 1;
            out.push_back(std::move(shape));
        }
        return out;
    }();
    return owned;
}

void BM_ProcessorWeld(benchmark::State& state) {
    CQB_VemoCutObjectProcessor processor;
    processor.SetSourceObjects(raw(circles()));
    CQB_VemoCutObjectProcessorOptions options;
    options.crop = 0;
    options.dash = 0;
    for (auto _ : state) {
        processor.Process(options);
        if (processor.outputs.size() != 1) {
            state.SkipWithError("the circles did not weld into one shape");
            return;
        }
    }
}
BENCHMARK(BM_ProcessorWeld)->Unit(benchmark::kMillisecond);

void BM_ClipperUnion(benchmark::State& state) {
    ClipperLib::Paths paths;
    CQB_VemoClipperOptions options = ClipperPresetOptions(false);
    for (const auto& c : circles()) {
        ClipperLib::Path polygon;
        if (ClipperFlattenSubPath(*c->path_list.subPaths[0], &polygon, options)) {
            paths.push_back(std::move(polygon));
        }
    }
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(paths, ClipperLib::ptSubject, true);
        ClipperLib::Paths united;
        clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero,
                        ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(united.data());
    }
}
BENCHMARK(BM_ClipperUnion)->Unit(benchmark::kMillisecond);

}  // namespace
