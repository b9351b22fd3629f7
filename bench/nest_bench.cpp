// Nest runs (5 s budget) over the kept strip-packing instances and random part sets, with the
// no-fit cache kept across passes and without it, beside the no-fit work alone; the density of
// each kept instance after its first pass and after budgets of 5 s and 60 s, and after its first
// pass at a tenth of its size.
// Nesting outline polygons of 200 glyph hulls grown by 0.05 inch, beside the same Clipper
// simplify, offset and clean calls made directly on the integer paths: the gap is the cost of
// the conversions. Then the orbiting and Minkowski no-fit polygons, each beside a bare Clipper
// Minkowski sum and union of the same paths.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "bench/glyph_outlines.h"
#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "operations/object_services.h"
#include "operations/hull.h"
#include "operations/nesting/nest.h"
#include "operations/nesting/nest_instance.h"
#include "operations/nesting/no_fit_polygon.h"
#include "operations/nesting/orbit_no_fit_polygon.h"
#include "operations/nesting/outline_polygon.h"
#include "ui/dialogs/effects/nest_dialog.h"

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

// A regular polygon of n vertices, every other vertex pulled in by `dent` (0: convex).
std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper> ring(int n, double r, double cx, double cy,
                                                            double dent) {
    auto polygon = std::make_unique<CQB_VemoObjectUtilsNest_ObjectClipper>();
    polygon->AddPointList();
    for (int k = 0; k < n; ++k) {
        const double angle = 2 * 3.14159265358979 * k / n;
        const double radius = k % 2 == 0 ? r : r * (1 - dent);
        auto point = std::make_shared<CQB_VemoNestPoint>();
        point->x = cx + radius * std::cos(angle);
        point->y = cy + radius * std::sin(angle);
        polygon->points->push_back(std::move(point));
    }
    return polygon;
}

ClipperLib::Paths bare_minkowski(const CQB_VemoObjectUtilsNest_ObjectClipper& a,
                                 const CQB_VemoObjectUtilsNest_ObjectClipper& b) {
    ClipperLib::Path ap, bp;
    a.ToIntPath(&ap);
    b.ToIntPath(&bp);
    for (auto& p : bp) {
        p.X = -p.X;
        p.Y = -p.Y;
    }
    ClipperLib::Paths sum, united;
    ClipperLib::MinkowskiSum(ap, bp, sum, true);
    ClipperLib::Clipper clipper;
    clipper.AddPaths(sum, ClipperLib::ptSubject, true);
    clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return united;
}

void BM_OrbitNoFitPolygonInside(benchmark::State& state) {
    const auto material = ring(200, 100, 0, 0, 0);
    const auto part = ring(50, 10, 0, 0, 0);
    size_t points = 0;
    for (auto _ : state) {
        const auto list = OrbitNoFitPolygon(*material, *part, true);
        points = list.empty() ? 0 : list[0]->points->size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}

void BM_ClipperMinkowskiOrbitPair(benchmark::State& state) {
    const auto material = ring(200, 100, 0, 0, 0);
    const auto part = ring(50, 10, 0, 0, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bare_minkowski(*material, *part));
    }
}

// 100 pairs of 20- to 200-vertex parts with dents.
const std::vector<std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper>>& pair_parts() {
    static const auto parts = [] {
        std::vector<std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper>> out;
        for (int i = 0; i < 200; ++i) {
            const int n = 20 + (i * 37) % 181;
            out.push_back(ring(n, 5 + i % 7, i * 0.35, -i * 0.2, 0.1 + 0.05 * (i % 5)));
        }
        return out;
    }();
    return parts;
}

// The argument is the number of pairs taken from the 100.
void BM_MinkowskiNoFitPolygonPairs(benchmark::State& state) {
    const auto& parts = pair_parts();
    const auto count = static_cast<size_t>(state.range(0)) * 2;
    for (auto _ : state) {
        for (size_t i = 0; i + 1 < std::min(count, parts.size()); i += 2) {
            benchmark::DoNotOptimize(MinkowskiNoFitPolygon(*parts[i], *parts[i + 1]));
        }
    }
}

void BM_ClipperMinkowskiPairs(benchmark::State& state) {
    const auto& parts = pair_parts();
    const auto count = static_cast<size_t>(state.range(0)) * 2;
    for (auto _ : state) {
        for (size_t i = 0; i + 1 < std::min(count, parts.size()); i += 2) {
            benchmark::DoNotOptimize(bare_minkowski(*parts[i], *parts[i + 1]));
        }
    }
}


struct NestCase {
    const char* name;
    int rotationCount;
};

// The kept instances, then random sets (file name empty: 50, 100 and 200 parts).
const NestCase kNestCases[] = {{"mixed25.txt", 4}, {"mixed43.txt", 2}, {"mixed64.txt", 4},
                               {"mixed99.txt", 1}, {"tiling16.txt", 4}, {"", 4},
                               {"", 4},            {"", 4},             {"mixed25.txt", 4},
                               {"mixed43.txt", 2}, {"tiling16.txt", 4}};
const int kRandomCounts[] = {50, 100, 200};
// Cases 8 to 10 take a material too short for all pieces: parts stay unplaced,
// so the run goes on pass after pass and the no-fit cache is reused.
const int kTightOf[] = {0, 1, 4};
// 200 random parts of 40 shapes, four rotations.
constexpr int kSharedCase = 11;

// Random dented parts of 20 to 200 vertices, 0.2 to 0.6 inch across, on a 10 inch strip:
// `distinct` parts drawn, repeated in turn up to `count`.
tarnix::operations::NestInstanceScene random_scene(int count, int distinct) {
    using namespace tarnix::operations;
    std::mt19937 rng(static_cast<unsigned>(count));
    std::uniform_int_distribution<int> vertices(20, 200);
    std::uniform_real_distribution<double> radius(10, 29);
    std::uniform_real_distribution<double> dent(0.0, 0.4);
    NestInstanceScene scene;
    scene.layer = new_layer();
    double x = 0;
    std::vector<int> drawn_n;
    std::vector<double> drawn_r, drawn_d;
    for (int i = 0; i < count; ++i) {
        if (i < distinct) {
            drawn_n.push_back(vertices(rng));
            drawn_r.push_back(radius(rng));
            drawn_d.push_back(dent(rng));
        }
        const int n = drawn_n[i % distinct];
        const double r = drawn_r[i % distinct];
        const double d = drawn_d[i % distinct];
        auto shape = new_shape();
        double area = 0;
        double px = 0, py = 0, fx = 0, fy = 0;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * 3.14159265358979 * k / n;
            const double rr = k % 2 == 0 ? r : r * (1 - d);
            const double vx = x + r + rr * std::cos(a);
            const double vy = r + rr * std::sin(a);
            if (k == 0) {
                shape->path_list.MoveTo(vx, vy, 0);
                fx = vx;
                fy = vy;
            } else {
                shape->path_list.LineTo(vx, vy);
                area += px * vy - vx * py;
            }
            px = vx;
            py = vy;
        }
        area += px * fy - fx * py;
        shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
        scene.layer->AdoptChild(std::move(shape));
        scene.pieceArea += std::fabs(area) / 2;
        x += 2 * r;
    }
    scene.pieceCount = count;
    scene.materialWidth = x / 96;
    scene.materialHeight = 10;
    return scene;
}

tarnix::operations::NestInstanceScene nest_scene(int index) {
    using namespace tarnix::operations;
    if (index >= 8 && index != kSharedCase) {
        NestInstanceScene scene = nest_scene(kTightOf[index - 8]);
        // Shorter than the pieces' area needs even at density 1.
        scene.materialWidth = 0.8 * scene.pieceArea / (scene.materialHeight * 96) / 96;
        return scene;
    }
    if (index < 5) {
        std::ifstream in(std::string(TARNIX_SOURCE_DIR) + "/tests/data/nesting/" +
                         kNestCases[index].name);
        std::stringstream text;
        text << in.rdbuf();
        NestInstance instance;
        std::string error;
        if (!read_nest_instance(text.str(), &instance, &error)) {
            return {};
        }
        return make_nest_instance_scene(instance);
    }
    // Case 11 draws 40 parts and repeats each five times.
    const int count = index == kSharedCase ? 200 : kRandomCounts[index - 5];
    return random_scene(count, index == kSharedCase ? 40 : count);
}

// Arguments: the case index and whether the no-fit cache is kept across passes.
// The case's material, no spacing, concave outlines and its rotation count; sources prepared
// and the first pass begun.
void begin_nest_turned(const tarnix::operations::NestInstanceScene& scene, int rotation_count,
                       CQB_VemoObjectUtilsNest* op) {
    CQB_VemoNestSettings s;
    s.materialWidth = scene.materialWidth;
    s.materialHeight = scene.materialHeight;
    s.spacing = 0;
    s.fitThreshold = 100;
    s.rotationCount = rotation_count;
    op->AddObject(scene.layer.get(), 0);
    op->PrepareSources(s);
    op->BeginPass(s);
}

void begin_nest(const tarnix::operations::NestInstanceScene& scene, int index,
                CQB_VemoObjectUtilsNest* op) {
    begin_nest_turned(scene, index == kSharedCase ? 4 : kNestCases[index].rotationCount, op);
}

void BM_NestRun(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const bool keep = state.range(1) != 0;
    auto scene = nest_scene(index);
    if (!scene.layer) {
        state.SkipWithError("instance not readable");
        return;
    }
    CQB_VemoNestLayout layout;
    CQB_VemoNestRun run;
    double no_fit_seconds = 0;
    double bare_seconds = -1;
    for (auto _ : state) {
        CQB_VemoObjectUtilsNest op;
        op.keepNoFitCache = keep;
        begin_nest(scene, index, &op);
        layout = run.Run(op);
        op.EndPass();

        state.PauseTiming();
        // The no-fit work alone: every pair at the rotations of the result.
        const auto parts = op.BasePolygons();
        std::vector<int> rotation(parts.size(), 0);
        for (const auto& placed : layout.placed) {
            rotation[placed.index] = placed.rotation;
        }
        std::vector<std::unique_ptr<CQB_VemoObjectUtilsNest_ObjectClipper>> turned;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            turned.push_back(parts[i]->Rotated(rotation[i]));
        }
        auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < turned.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                benchmark::DoNotOptimize(MinkowskiNoFitPolygon(*turned[j], *turned[i]));
            }
        }
        no_fit_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                             .count();
        // Clipper's own sum unites all n x m quads at once: only for the instances' small parts.
        if (index < 5 || index >= 8) {
            start = std::chrono::steady_clock::now();
            for (std::size_t i = 0; i < turned.size(); ++i) {
                for (std::size_t j = 0; j < i; ++j) {
                    benchmark::DoNotOptimize(bare_minkowski(*turned[j], *turned[i]));
                }
            }
            bare_seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.ResumeTiming();
    }
    state.counters["density"] = layout.Density(scene.materialHeight * 96);
    state.counters["placed"] = static_cast<double>(layout.placed.size());
    state.counters["total"] = static_cast<double>(scene.pieceCount);
    state.counters["passes"] = run.passesCompleted;
    state.counters["to_best_s"] = run.secondsToBest;
    state.counters["per_pass_s"] = run.passesCompleted > 0 ? run.seconds / run.passesCompleted : 0;
    state.counters["verify_fail"] = run.verificationFailures;
    state.counters["nfp_alone_s"] = no_fit_seconds;
    state.counters["clipper_sum_s"] = bare_seconds;
}

void nest_args(benchmark::internal::Benchmark* b) {
    for (int keep : {0, 1}) {
        for (int i = 0; i < 11; ++i) {
            b->Args({i, keep});
        }
    }
}

// The density a budget buys on each kept instance: the first pass alone (where a run stopped
// as soon as every part stood), then every pass that 5 s and 60 s allow, the best kept.
void BM_NestBudget(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const int seconds = static_cast<int>(state.range(1));
    auto scene = nest_scene(index);
    if (!scene.layer) {
        state.SkipWithError("instance not readable");
        return;
    }
    CQB_VemoNestLayout layout;
    CQB_VemoNestRun run;
    for (auto _ : state) {
        CQB_VemoObjectUtilsNest op;
        op.keepNoFitCache = true;
        op.seed = 1;
        begin_nest(scene, index, &op);
        run.passLimit = seconds == 0 ? 1 : 0;
        run.budget = std::chrono::seconds(seconds == 0 ? 3600 : seconds);
        layout = run.Run(op);
        op.EndPass();
    }
    state.counters["density"] = layout.Density(scene.materialHeight * 96);
    state.counters["placed"] = static_cast<double>(layout.placed.size());
    state.counters["passes"] = run.passesCompleted;
    state.counters["to_best_s"] = run.secondsToBest;
    state.counters["verify_fail"] = run.verificationFailures;
}

void budget_args(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < 5; ++i) {
        for (int seconds : {0, 5, 60}) {
            b->Args({i, seconds});
        }
    }
}

// The first pass over each kept instance at its own size and at a tenth of it: the outlines'
// growth past their parts is about the nest grid's rounding, so small parts stand as close as
// large ones and the density hardly moves.
void BM_NestSmallParts(benchmark::State& state) {
    using namespace tarnix::operations;
    const int index = static_cast<int>(state.range(0));
    const double scale = 1.0 / static_cast<double>(state.range(1));
    std::ifstream in(std::string(TARNIX_SOURCE_DIR) + "/tests/data/nesting/" +
                     kNestCases[index].name);
    std::stringstream text;
    text << in.rdbuf();
    NestInstance instance;
    std::string error;
    if (!read_nest_instance(text.str(), &instance, &error)) {
        state.SkipWithError("instance not readable");
        return;
    }
    scale_nest_instance(&instance, scale);
    const NestInstanceScene scene = make_nest_instance_scene(instance);
    CQB_VemoNestLayout layout;
    for (auto _ : state) {
        CQB_VemoObjectUtilsNest op;
        begin_nest(scene, index, &op);
        CQB_VemoNestRun run;
        run.passLimit = 1;
        run.budget = std::chrono::seconds(3600);
        layout = run.Run(op);
        op.EndPass();
    }
    state.counters["density"] = layout.Density(scene.materialHeight * 96);
    state.counters["placed"] = static_cast<double>(layout.placed.size());
}

void small_parts_args(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < 5; ++i) {
        for (int divisor : {1, 10}) {
            b->Args({i, divisor});
        }
    }
}

// Whether two layouts place the same parts at the same places and turns.
bool same_placements(const CQB_VemoNestLayout& a, const CQB_VemoNestLayout& b) {
    if (a.placed.size() != b.placed.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.placed.size(); ++i) {
        if (a.placed[i].index != b.placed[i].index || a.placed[i].offsetX != b.placed[i].offsetX ||
            a.placed[i].offsetY != b.placed[i].offsetY ||
            a.placed[i].rotation != b.placed[i].rotation) {
            return false;
        }
    }
    return true;
}

// The first pass over 200 parts of 40 shapes on 1 and on 8 threads, wall time: copies share
// their no-fit polygons and a part's missing ones are computed side by side. "same_as_one"
// compares the layout with the one thread's.
void BM_NestFirstPassShared(benchmark::State& state) {
    const unsigned threads = static_cast<unsigned>(state.range(0));
    auto scene = nest_scene(kSharedCase);
    static CQB_VemoNestLayout one_thread;
    CQB_VemoNestLayout layout;
    std::size_t lists = 0;
    for (auto _ : state) {
        CQB_VemoObjectUtilsNest op;
        op.workerCount = threads;
        begin_nest(scene, kSharedCase, &op);
        layout = op.RunPass(1);
        lists = op.cache.size() + op.transientCache.size();
    }
    if (threads == 1) {
        one_thread = layout;
    }
    const bool same = same_placements(layout, one_thread);
    state.counters["placed"] = static_cast<double>(layout.placed.size());
    state.counters["density"] = layout.Density(scene.materialHeight * 96);
    state.counters["lists"] = static_cast<double>(lists);
    state.counters["same_as_one"] = same ? 1 : 0;
}

// The first pass over 10, 50 and 200 random parts no two alike (arguments: the count and the
// threads), wall time: each part needs no-fit polygons only with the placed parts it can
// touch. "lists" counts the polygon lists computed, "same_as_one" compares the layout with the
// one thread's of the same count.
void BM_NestFirstPassDifferent(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const unsigned threads = static_cast<unsigned>(state.range(1));
    const auto scene = random_scene(count, count);
    static std::map<int, CQB_VemoNestLayout> one_thread;
    CQB_VemoNestLayout layout;
    std::size_t lists = 0;
    for (auto _ : state) {
        CQB_VemoObjectUtilsNest op;
        op.workerCount = threads;
        begin_nest(scene, kSharedCase, &op);
        layout = op.RunPass(1);
        lists = op.cache.size() + op.transientCache.size();
    }
    if (threads == 1) {
        one_thread[count] = layout;
    }
    const bool same = same_placements(layout, one_thread[count]);
    state.counters["placed"] = static_cast<double>(layout.placed.size());
    state.counters["density"] = layout.Density(scene.materialHeight * 96);
    state.counters["lists"] = static_cast<double>(lists);
    state.counters["same_as_one"] = same ? 1 : 0;
    // One figure of the whole layout, to compare it with another build's.
    double sum = 0;
    for (const CQB_VemoNestPlacedPart& placed : layout.placed) {
        sum += (placed.index + 1) * (placed.offsetX + 0.5 * placed.offsetY + placed.rotation);
    }
    state.counters["layout_sum"] = sum;
}

// The irregular strip-packing instances of the shared corpus (outside the tree), with the turns
// their published results allow, each scaled to a strip 10 inches wide: the polygon grid and the
// outlines' growth then resolve the smallest (the strip of 40 units) as they do the largest.
struct CorpusCase {
    const char* name;
    int rotationCount;
    double publishedMedian;  // the corpus README's: 89.7 and 91.7 %, 89-90 % for the others
    // The corpus's dagli leads each piece's vertices with the piece's number, (k, k): read as a
    // vertex it cuts notches and spikes into the pieces and a fifth off their area.
    bool numberedFirstVertices = false;
};
const CorpusCase kCorpusCases[] = {{"albano", 2, 0.895},  {"dagli", 2, 0.895, true},
                                   {"dighe1", 1, 0.895},  {"jakobs1", 4, 0.895},
                                   {"shirts", 2, 0.897},  {"trousers", 2, 0.917}};
constexpr double kCorpusStripInches = 10;

// The instance as a scene; the bench ends with a message when the corpus cannot be read, so
// that its rows never go missing unseen.
tarnix::operations::NestInstanceScene corpus_scene(const CorpusCase& c, double* scale) {
    using namespace tarnix::operations;
    const std::string path = std::string(TARNIX_NEST_CORPUS) + "/" + c.name + ".txt";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    NestInstance instance;
    std::string error;
    if (!in || !read_nest_instance(text.str(), &instance, &error)) {
        std::fprintf(stderr,
                     "nest_bench: the irregular-packing instance %s cannot be read (%s); the "
                     "corpus rows need the folder %s\n",
                     path.c_str(), in ? error.c_str() : "missing", TARNIX_NEST_CORPUS);
        std::exit(EXIT_FAILURE);
    }
    if (c.numberedFirstVertices) {
        drop_numbered_first_vertices(&instance);
    }
    *scale = kCorpusStripInches * 96 / instance.stripWidth;
    scale_nest_instance(&instance, *scale);
    return make_nest_instance_scene(instance);
}

// Arguments: the corpus case and the seconds. The searching run: every pass the budget allows
// on 8 threads (no pass limit), the best kept, beside the published median; seconds 0 is the
// Nest dialog's run (its pass limit and budget).
void BM_NestCorpus(benchmark::State& state) {
    const CorpusCase& c = kCorpusCases[state.range(0)];
    const auto seconds = static_cast<int>(state.range(1));
    double scale = 1;
    const auto scene = corpus_scene(c, &scale);
    CQB_VemoNestLayout layout;
    CQB_VemoNestRun run;
    for (auto _ : state) {
        CQB_VemoObjectUtilsNest op;
        op.seed = 1;
        op.workerCount = 8;
        begin_nest_turned(scene, c.rotationCount, &op);
        run.passLimit = seconds == 0 ? CQB_VemoFxDialog_Nest::kPassLimit : 0;
        run.budget = seconds == 0 ? CQB_VemoFxDialog_Nest::kBudget
                                  : std::chrono::milliseconds(seconds * 1000);
        layout = run.Run(op);
        op.EndPass();
    }
    state.SetLabel(c.name);
    state.counters["density"] = layout.Density(scene.materialHeight * 96);
    // The pieces' own area over the used strip, as the published figures count it (the density
    // above counts the part polygons, grown past their pieces).
    state.counters["piece_density"] =
        layout.Width() > 0 ? scene.pieceArea / (layout.Width() * scene.materialHeight * 96) : 0;
    state.counters["published_median"] = c.publishedMedian;
    // How much of the strip's width the layout's box takes, and its length (inches).
    state.counters["box_height"] = (layout.y2 - layout.y1) / (scene.materialHeight * 96);
    state.counters["length_in"] = layout.Width() / 96;
    state.counters["placed"] = static_cast<double>(layout.placed.size());
    state.counters["total"] = static_cast<double>(scene.pieceCount);
    state.counters["passes"] = run.passesCompleted;
    state.counters["to_best_s"] = run.secondsToBest;
    state.counters["verify_fail"] = run.verificationFailures;
    state.counters["scale"] = scale;
}

void corpus_args(benchmark::internal::Benchmark* b) {
    for (int seconds : {0, 60}) {
        for (int i = 0; i < static_cast<int>(std::size(kCorpusCases)); ++i) {
            b->Args({i, seconds});
        }
    }
}

BENCHMARK(BM_NestCorpus)
    ->Apply(corpus_args)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestFirstPassShared)->Arg(1)->Arg(8)->Iterations(1)->UseRealTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_NestFirstPassDifferent)
    ->ArgsProduct({{10, 50, 200}, {1, 8}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestSmallParts)->Apply(small_parts_args)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestRun)->Apply(nest_args)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestBudget)->Apply(budget_args)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrbitNoFitPolygonInside)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperMinkowskiOrbitPair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinkowskiNoFitPolygonPairs)->Arg(5)->Arg(100)->Unit(benchmark::kMillisecond);
// Clipper's one union of all n x m quads takes minutes for the 5 pairs (about two for the
// second one alone) and far longer for the 100.
BENCHMARK(BM_ClipperMinkowskiPairs)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildOutlinePolygons)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClipperOutlineCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
