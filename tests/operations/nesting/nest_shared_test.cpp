// Copies of one part share their no-fit polygons, and the worker pool that computes a part's
// missing polygons gives the layout one thread gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "operations/nesting/nest.h"
#include "operations/nesting/nest_workers.h"
#include "operations/object_services.h"
#include "tests/operations/nesting/random_parts.h"

namespace {

using tarnix::operations::new_layer;
using tarnix::operations::new_shape;

// An L of 200 x 200 units with arms 40 wide, its corner at (x, y).
std::unique_ptr<CQB_VemoObject> shared_ell(double x, double y) {
    auto shape = new_shape();
    shape->path_list.MoveTo(x, y, 0);
    shape->path_list.LineTo(x + 200, y);
    shape->path_list.LineTo(x + 200, y + 40);
    shape->path_list.LineTo(x + 40, y + 40);
    shape->path_list.LineTo(x + 40, y + 200);
    shape->path_list.LineTo(x, y + 200);
    shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    return shape;
}

// A triangle of 120 units, its corner at (x, y).
std::unique_ptr<CQB_VemoObject> shared_triangle(double x, double y) {
    auto shape = new_shape();
    shape->path_list.MoveTo(x, y, 0);
    shape->path_list.LineTo(x + 120, y);
    shape->path_list.LineTo(x, y + 120);
    shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    return shape;
}

struct SharedNest {
    std::unique_ptr<CQB_VemoObject> layer = new_layer();
    CQB_VemoObjectUtilsNest op;

    CQB_VemoNestLayout first_pass(double width, double height, int rotations, unsigned threads) {
        CQB_VemoNestSettings s;
        s.materialWidth = width;
        s.materialHeight = height;
        s.rotationCount = rotations;
        s.spacing = 0;
        op.workerCount = threads;
        op.AddObject(layer.get(), 0);
        op.PrepareSources(s);
        op.BeginPass(s);
        return op.RunPass(1);
    }
    // A searching pass from the last one (on an even one every part may take another turn).
    CQB_VemoNestLayout next_pass(std::int32_t number) {
        op.SearchFromLastPass();
        return op.RunPass(number);
    }
};

TEST(NestShared, CopiesOfAPartShareItsPolygons) {
    // Copies stand at offsets off the polygon grid; one rotation. Lists: one inner fit per
    // shape and one no-fit list per pair of shapes in placing order (larger shape first).
    struct Case {
        int ells;
        int triangles;
        std::size_t lists;
    };
    const Case cases[] = {{8, 0, 2}, {1, 0, 1}, {5, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ells * 100 + c.triangles);
        SharedNest nest;
        for (int i = 0; i < c.ells; ++i) {
            nest.layer->AdoptChild(shared_ell(230.37 * i + 0.013 * i, 3.71 * i));
        }
        for (int i = 0; i < c.triangles; ++i) {
            nest.layer->AdoptChild(shared_triangle(140.29 * i + 0.007 * i, 400.55));
        }
        const CQB_VemoNestLayout layout = nest.first_pass(40, 20, 1, 1);
        EXPECT_EQ(layout.placed.size(), static_cast<std::size_t>(c.ells + c.triangles));
        EXPECT_EQ(layout.verificationFailures, 0);
        EXPECT_EQ(nest.op.cache.size() + nest.op.transientCache.size(), c.lists);
        for (int i = 0; i < c.ells; ++i) {
            EXPECT_EQ(nest.op.ShapeOf(i), 0) << i;
        }
        for (int i = 0; i < c.triangles; ++i) {
            EXPECT_EQ(nest.op.ShapeOf(c.ells + i), c.ells) << i;
        }
        // Checked again from the parts' own polygons: no overlaps, all on the material.
        CQB_VemoNestLayout again = layout;
        EXPECT_EQ(VerifyNestLayout(*nest.op.BaseMaterial(), nest.op.BasePolygons(), &again), 0);
    }
}

TEST(NestShared, DifferentPartsKeepTheirOwnPolygons) {
    SharedNest nest;
    std::mt19937 rng(5);
    for (int i = 0; i < 6; ++i) {
        nest.layer->AdoptChild(nesting_test::random_part_shape(rng, 60.0 * i, 0, 25));
    }
    nest.first_pass(10, 10, 1, 1);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(nest.op.ShapeOf(i), i);
    }
}

TEST(NestShared, LayoutOnSeveralThreadsIsTheOneThreadLayout) {
    const unsigned thread_counts[] = {1, 2, 4, 0};
    std::vector<CQB_VemoNestLayout> layouts;
    std::vector<CQB_VemoNestLayout> searched;
    std::vector<std::set<std::string>> keys;
    for (unsigned threads : thread_counts) {
        SharedNest nest;
        std::mt19937 rng(17);
        // Twelve shapes, three copies of each, in shuffled positions.
        for (int i = 0; i < 36; ++i) {
            std::mt19937 shape_rng(100 + i % 12);
            nest.layer->AdoptChild(nesting_test::random_part_shape(shape_rng, 55.3 * (i % 9), 55.7 * (i / 9), 24));
        }
        layouts.push_back(nest.first_pass(6, 5, 4, threads));
        searched.push_back(nest.next_pass(2));
        searched.push_back(nest.next_pass(3));
        std::set<std::string> stored;
        for (const auto& [key, list] : nest.op.cache) {
            stored.insert(key);
        }
        keys.push_back(stored);
        EXPECT_EQ(layouts.back().verificationFailures, 0);
    }
    ASSERT_GT(layouts[0].placed.size(), 20u);
    const auto expect_same = [](const CQB_VemoNestLayout& got, const CQB_VemoNestLayout& one) {
        ASSERT_EQ(got.placed.size(), one.placed.size());
        for (std::size_t i = 0; i < one.placed.size(); ++i) {
            EXPECT_EQ(got.placed[i].index, one.placed[i].index);
            EXPECT_EQ(got.placed[i].rotation, one.placed[i].rotation);
            EXPECT_EQ(got.placed[i].offsetX, one.placed[i].offsetX);
            EXPECT_EQ(got.placed[i].offsetY, one.placed[i].offsetY);
        }
        EXPECT_EQ(got.verificationFailures, 0);
    };
    for (std::size_t t = 1; t < layouts.size(); ++t) {
        SCOPED_TRACE(thread_counts[t]);
        EXPECT_EQ(keys[t], keys[0]);
        expect_same(layouts[t], layouts[0]);
        // The searching passes try their turns side by side.
        expect_same(searched[2 * t], searched[0]);
        expect_same(searched[2 * t + 1], searched[1]);
    }
}

// 200 parts no two alike along a strip: a part's no-fit polygons are computed only with the
// placed parts a spot with room for it comes near, so far fewer than all pairs; the layout is the
// one every thread count gives, no two parts overlap, and the density is the one every pair gives
// within a point.
TEST(NestShared, DifferentPartsComputeOnlyThePairsThatCanMeet) {
    constexpr int kParts = 200;
    const unsigned thread_counts[] = {1, 2, 4, 0};
    // Dented rings of 6 to 10 corners, 20 to 58 units across, on a 10 inch strip.
    const auto nest_parts = [](SharedNest* nest, unsigned threads) {
        std::mt19937 rng(29);
        std::uniform_int_distribution<int> corners(3, 5);
        std::uniform_real_distribution<double> radius(10, 29);
        std::uniform_real_distribution<double> dent(0.0, 0.3);
        for (int i = 0; i < kParts; ++i) {
            const int n = 2 * corners(rng);
            const double r = radius(rng);
            const double d = dent(rng);
            auto shape = new_shape();
            for (int k = 0; k < n; ++k) {
                const double a = 2 * M_PI * k / n;
                const double rr = k % 2 == 0 ? r : r * (1 - d);
                const double x = 60.0 * i + rr * std::cos(a);
                const double y = rr * std::sin(a);
                if (k == 0) {
                    shape->path_list.MoveTo(x, y, 0);
                } else {
                    shape->path_list.LineTo(x, y);
                }
            }
            shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
            nest->layer->AdoptChild(std::move(shape));
        }
        return nest->first_pass(kParts * 60 / 96.0, 10, 4, threads);
    };
    std::vector<CQB_VemoNestLayout> layouts;
    for (unsigned threads : thread_counts) {
        SCOPED_TRACE(threads);
        SharedNest nest;
        layouts.push_back(nest_parts(&nest, threads));
        const CQB_VemoNestLayout& layout = layouts.back();
        EXPECT_EQ(layout.placed.size(), static_cast<std::size_t>(kParts));
        EXPECT_EQ(layout.verificationFailures, 0);
        CQB_VemoNestLayout again = layout;
        EXPECT_EQ(VerifyNestLayout(*nest.op.BaseMaterial(), nest.op.BasePolygons(), &again), 0);
        // One inner fit per part at its turn, and under half of all pairs.
        EXPECT_LT(nest.op.cache.size(),
                  static_cast<std::size_t>(kParts + kParts * (kParts - 1) / 4));
    }
    for (std::size_t t = 1; t < layouts.size(); ++t) {
        SCOPED_TRACE(thread_counts[t]);
        ASSERT_EQ(layouts[t].placed.size(), layouts[0].placed.size());
        for (std::size_t i = 0; i < layouts[0].placed.size(); ++i) {
            EXPECT_EQ(layouts[t].placed[i].index, layouts[0].placed[i].index);
            EXPECT_EQ(layouts[t].placed[i].rotation, layouts[0].placed[i].rotation);
            EXPECT_EQ(layouts[t].placed[i].offsetX, layouts[0].placed[i].offsetX);
            EXPECT_EQ(layouts[t].placed[i].offsetY, layouts[0].placed[i].offsetY);
        }
    }
    SharedNest every_pair;
    every_pair.op.boundNoFitPairs = false;
    const CQB_VemoNestLayout all = nest_parts(&every_pair, 0);
    EXPECT_EQ(every_pair.op.cache.size(), static_cast<std::size_t>(kParts * (kParts + 1) / 2));
    EXPECT_NEAR(layouts[0].Density(10 * 96), all.Density(10 * 96), 0.01);
}

// A run's search strays further from the best order while passes find nothing better: one
// square leaves nothing to improve, so every pass after the first is stale.
TEST(NestShared, StaleSearchStraysFurther) {
    struct Case {
        std::int32_t passes;
        std::int32_t strength;
    };
    // 1 + (passes - 1) / 50, at most 4.
    const Case cases[] = {{1, 1}, {50, 1}, {51, 2}, {120, 3}, {400, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passes);
        SharedNest nest;
        nest.layer->AdoptChild(shared_triangle(0, 0));
        nest.first_pass(4, 4, 1, 1);
        nest.op.searchStrength = 7;
        CQB_VemoNestRun run;
        run.passLimit = c.passes;
        run.budget = std::chrono::hours(1);
        run.Run(nest.op);
        EXPECT_EQ(run.passesCompleted, c.passes);
        EXPECT_EQ(nest.op.searchStrength, c.strength);
    }
}

// Stronger perturbations swap more neighbours; strengths below one are one.
TEST(NestShared, PerturbStrengthScalesTheSwaps) {
    const auto order_after = [](int strength) {
        SharedNest nest;
        for (int i = 0; i < 32; ++i) {
            nest.layer->AdoptChild(shared_triangle(130.0 * (i % 8), 130.0 * (i / 8)));
        }
        nest.first_pass(12, 6, 1, 1);
        nest.op.candidates.Initialise(&nest.op, 1);
        const auto ids = [&] {
            std::vector<std::int32_t> out;
            for (const auto* part : nest.op.candidates.candidate->partOrder) {
                out.push_back(part->id);
            }
            return out;
        };
        const std::vector<std::int32_t> before = ids();
        nest.op.random.seed(11);
        nest.op.candidates.Perturb(strength);
        const std::vector<std::int32_t> after = ids();
        std::size_t moved = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            moved += after[i] != before[i] ? 1 : 0;
        }
        return std::make_pair(after, moved);
    };
    const auto one = order_after(1);
    EXPECT_EQ(order_after(0), one);
    EXPECT_EQ(order_after(-3), one);
    const auto eight = order_after(8);
    EXPECT_NE(eight.first, one.first);
    auto sorted = eight.first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.front(), 0);
    EXPECT_EQ(sorted.back(), 31);
    // Four neighbour swaps move at most eight parts; 32 move more.
    EXPECT_LE(one.second, 8u);
    EXPECT_GT(eight.second, 8u);
}

TEST(NestWorkerPool, RunsEveryIndexOnce) {
    struct Case {
        unsigned threads;
        std::size_t count;
    };
    const Case cases[] = {{1, 0}, {1, 5}, {3, 1}, {3, 2}, {3, 200}, {8, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threads * 10000 + c.count);
        tarnix::operations::WorkerPool pool(c.threads);
        EXPECT_EQ(pool.size(), c.threads);
        for (int batch = 0; batch < 3; ++batch) {
            std::vector<std::atomic<int>> calls(c.count);
            pool.Run(c.count, [&](std::size_t i) { calls[i].fetch_add(1); });
            for (std::size_t i = 0; i < c.count; ++i) {
                EXPECT_EQ(calls[i].load(), 1) << i;
            }
        }
    }
}

}  // namespace
