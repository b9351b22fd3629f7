// The nest operation: sources, outlines, passes, runs with budgets and progress, the Clipper
// check of every layout and the application of the result to the objects.
#include "operations/nesting/nest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "document/objects/object.h"
#include "document/text/arched_text.h"
#include "geometry/path/path_list.h"
#include "operations/clipper_adapter.h"
#include "operations/groups.h"
#include "operations/hull.h"
#include "operations/object_services.h"
#include "tests/document/text_support.h"
#include "tests/operations/nesting/random_parts.h"
#include "tests/operations/operation_fixtures.h"
#include "tests/operations/operation_helpers.h"

namespace {

using operations_test::add;
using operations_test::kUnit;

using namespace tarnix::operations;
using namespace tarnix::operations::testing;
using Polygon = CQB_VemoObjectUtilsNest_ObjectClipper;

CQB_VemoNestSettings material(double width, double height) {
    CQB_VemoNestSettings s;
    s.materialWidth = width;
    s.materialHeight = height;
    return s;
}

// Clipper paths of an object and its descendants at 100 steps per unit.
void collect_paths(CQB_VemoObject* object, IntPolygons* out) {
    for (const auto& child : object->children) {
        collect_paths(child.get(), out);
    }
    IntPolygons closed, open;
    CQB_VemoClipperOptions options;
    ClipperConvertObject(object, &closed, &open, options);
    IntPolygons simple;
    ClipperLib::SimplifyPolygons(closed, simple, ClipperLib::pftNonZero);
    out->insert(out->end(), simple.begin(), simple.end());
}

double area_of_paths(const IntPolygons& paths) {
    double area = 0;
    for (const auto& p : paths) {
        area += ClipperLib::Area(p);
    }
    return std::fabs(area) / (kPolygonScale * kPolygonScale);
}

double clip_area(const IntPolygons& a, const IntPolygons& b, ClipperLib::ClipType type) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    IntPolygons out;
    clipper.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return area_of_paths(out);
}

// Every layout check: the pass's own verification counted nothing, a second verification of
// the kept layout finds nothing, and the drawn preview objects of the placed parts neither
// overlap nor leave the material rectangle.
void nest_expect_sound(CQB_VemoObjectUtilsNest& op, double width_in, double height_in) {
    CQB_VemoNestLayout again = op.GetLayout();
    EXPECT_EQ(again.verificationFailures, 0);
    if (op.BaseMaterial() != nullptr) {
        const std::size_t placed = again.placed.size();
        EXPECT_EQ(VerifyNestLayout(*op.BaseMaterial(), op.BasePolygons(), &again), 0);
        EXPECT_EQ(again.placed.size(), placed);
    }
    IntPolygons sheet{{{0, 0},
                       {static_cast<ClipperLib::cInt>(width_in * kUnit * kPolygonScale), 0},
                       {static_cast<ClipperLib::cInt>(width_in * kUnit * kPolygonScale),
                        static_cast<ClipperLib::cInt>(height_in * kUnit * kPolygonScale)},
                       {0, static_cast<ClipperLib::cInt>(height_in * kUnit * kPolygonScale)}}};
    std::vector<IntPolygons> drawn;
    for (const CQB_VemoNestPlacedPart& placed : op.GetLayout().placed) {
        CQB_VemoNestPartRecord& record = op.partRecords[placed.index];
        CQB_VemoObject* object = record.previewCopy ? record.previewCopy.get() : record.outline;
        IntPolygons paths;
        collect_paths(object, &paths);
        // Outlines contain what they outline: nothing drawn leaves the sheet or meets another.
        EXPECT_EQ(clip_area(paths, sheet, ClipperLib::ctDifference), 0);
        for (const IntPolygons& other : drawn) {
            EXPECT_EQ(clip_area(paths, other, ClipperLib::ctIntersection), 0);
        }
        drawn.push_back(std::move(paths));
    }
}

struct NestScene {
    std::unique_ptr<CQB_VemoObject> layer = new_layer();
    CQB_VemoObjectUtilsNest op;

    CQB_VemoObject* square(double x, double y, double side) {
        return add(*layer, square_shape(x, y, x + side, y + side));
    }
    void prepare(const CQB_VemoNestSettings& s) {
        op.leafObjects.clear();
        op.AddObject(layer.get(), 0);
        op.PrepareSources(s);
    }
};

TEST(Nest, NoVisibleSourcePlacesNothing) {
    NestScene scene;
    scene.square(0, 0, 50)->visible = 0;
    const CQB_VemoNestSettings s = material(4, 4);
    scene.prepare(s);
    EXPECT_FALSE(scene.op.Nest(s));
    EXPECT_TRUE(scene.op.previewList.empty());
    EXPECT_TRUE(scene.op.unplacedList.empty());
    EXPECT_FALSE(scene.op.HasUnplacedParts());
    EXPECT_TRUE(scene.op.GetLayout().placed.empty());
}

TEST(Nest, HiddenAndUnselectedObjectsAreNeverParts) {
    struct Case {
        bool selectionOnly;
        std::size_t parts;
    };
    const Case cases[] = {{false, 2}, {true, 1}};
    for (const Case& c : cases) {
        NestScene scene;
        CQB_VemoObject* hidden = scene.square(0, 0, 30);
        hidden->visible = 0;
        CQB_VemoObject* selected = scene.square(40, 0, 30);
        selected->selected = 1;
        CQB_VemoObject* plain = scene.square(80, 0, 30);
        CQB_VemoNestSettings s = material(4, 4);
        s.selectionOnly = c.selectionOnly ? 1 : 0;
        scene.prepare(s);
        ASSERT_EQ(scene.op.sourceList.size(), c.parts);
        EXPECT_EQ(scene.op.sourceList[0], selected);
        if (c.parts == 2) {
            EXPECT_EQ(scene.op.sourceList[1], plain);
        }
        EXPECT_TRUE(scene.op.Nest(s));
        EXPECT_EQ(scene.op.partRecords.size(), c.parts);
        for (const auto& record : scene.op.partRecords) {
            EXPECT_NE(record.source, hidden);
        }
        nest_expect_sound(scene.op, 4, 4);
    }
}

TEST(Nest, PartLargerThanTheMaterialStaysWhereItWas) {
    NestScene scene;
    // 3 x 2.5 inches does not fit a 2 x 2 inch material either way round.
    CQB_VemoObject* big = add(*scene.layer, square_shape(10, 20, 10 + 3 * kUnit, 20 + 2.5 * kUnit));
    CQB_VemoObject* small = scene.square(400, 400, 48);
    CQB_VemoNestSettings s = material(2, 2);
    s.spacing = 0;
    scene.prepare(s);
    scene.op.Nest(s);
    ASSERT_EQ(scene.op.unplacedList.size(), 1u);
    EXPECT_TRUE(scene.op.HasUnplacedParts());
    const auto before = big->GetBounds();
    const auto small_before = small->GetBounds();
    ASSERT_TRUE(scene.op.ApplyPlacements(nullptr));
    const auto after = big->GetBounds();
    EXPECT_DOUBLE_EQ(after.x1, before.x1);
    EXPECT_DOUBLE_EQ(after.y1, before.y1);
    EXPECT_DOUBLE_EQ(after.x2, before.x2);
    EXPECT_DOUBLE_EQ(after.y2, before.y2);
    // The small square went to the material's left edge.
    EXPECT_NEAR(small->GetBounds().x1, 0, 0.2);
    EXPECT_LE(small->GetBounds().y2, 2 * kUnit + 0.2);
    EXPECT_NE(small->GetBounds().x1, small_before.x1);
    nest_expect_sound(scene.op, 2, 2);
}

// Two inch squares nest side by side in a 2.5 x 1.5 inch material: placed and applied, they
// touch and never overlap, and neither leaves the material.
TEST(Nest, SquaresEdgeToEdgeNeverOverlap) {
    NestScene scene;
    CQB_VemoObject* a = scene.square(300, 300, kUnit);
    CQB_VemoObject* b = scene.square(500, 300, kUnit);
    CQB_VemoNestSettings s = material(2.5, 1.5);
    s.spacing = 0;
    scene.prepare(s);
    scene.op.Nest(s);
    ASSERT_EQ(scene.op.GetLayout().placed.size(), 2u);
    nest_expect_sound(scene.op, 2.5, 1.5);
    ASSERT_TRUE(scene.op.ApplyPlacements(nullptr));
    const auto& ba = a->GetBounds();
    const auto& bb = b->GetBounds();
    // Side by side, each outline 0.1 past its square: a square on whole units loses nothing to
    // the nest grid's rounding, so the least growth covers it.
    EXPECT_NEAR(std::max(ba.x2, bb.x2) - std::min(ba.x1, bb.x1), 2 * kUnit + 0.2, 0.15);
    IntPolygons pa, pb;
    collect_paths(a, &pa);
    collect_paths(b, &pb);
    const auto w = static_cast<ClipperLib::cInt>(2.5 * kUnit * kPolygonScale);
    const auto h = static_cast<ClipperLib::cInt>(1.5 * kUnit * kPolygonScale);
    const IntPolygons sheet{{{0, 0}, {w, 0}, {w, h}, {0, h}}};
    EXPECT_EQ(clip_area(pa, pb, ClipperLib::ctIntersection), 0);
    EXPECT_EQ(clip_area(pa, sheet, ClipperLib::ctDifference), 0);
    EXPECT_EQ(clip_area(pb, sheet, ClipperLib::ctDifference), 0);
}

TEST(Nest, UngroupUncheckedRebuildsOutlinesFromTopLevelObjects) {
    NestScene scene;
    add(*scene.layer, group_of(square_shape(0, 0, 40, 40), square_shape(100, 0, 140, 40)));
    scene.square(200, 0, 40);
    CQB_VemoNestSettings s = material(5, 5);
    s.ungroup = 1;
    scene.prepare(s);
    EXPECT_EQ(scene.op.preparedOutlines.size(), 3u);
    scene.op.Nest(s);
    EXPECT_EQ(scene.op.partList.size(), 3u);
    s.ungroup = 0;
    scene.prepare(s);
    EXPECT_EQ(scene.op.preparedOutlines.size(), 2u);
    scene.op.Nest(s);
    ASSERT_EQ(scene.op.partList.size(), 2u);
    // The group is one part whose outline wraps both squares.
    double x1, y1, x2, y2;
    scene.op.BasePolygons()[0]->GetBounds(&x1, &y1, &x2, &y2);
    EXPECT_NEAR(x2 - x1, 140 + 9.6, 0.5);
    nest_expect_sound(scene.op, 5, 5);
}

TEST(Nest, RotationCountZeroOrOneKeepsOrientationAndRepeats) {
    for (int count : {0, 1}) {
        SCOPED_TRACE(count);
        NestScene scene;
        add(*scene.layer, square_shape(0, 0, 120, 30));
        add(*scene.layer, square_shape(0, 50, 30, 140));
        add(*scene.layer, circle_shape(300, 300, 25));
        CQB_VemoNestSettings s = material(3, 3);
        s.rotationCount = count;
        scene.prepare(s);
        scene.op.Nest(s);
        const CQB_VemoNestLayout first = scene.op.GetLayout();
        EXPECT_EQ(first.placed.size(), 3u);
        for (const auto& placed : first.placed) {
            EXPECT_EQ(placed.rotation, 0);
        }
        nest_expect_sound(scene.op, 3, 3);
        scene.op.Nest(s);
        const CQB_VemoNestLayout second = scene.op.GetLayout();
        ASSERT_EQ(second.placed.size(), first.placed.size());
        for (std::size_t i = 0; i < first.placed.size(); ++i) {
            EXPECT_EQ(second.placed[i].index, first.placed[i].index);
            EXPECT_DOUBLE_EQ(second.placed[i].offsetX, first.placed[i].offsetX);
            EXPECT_DOUBLE_EQ(second.placed[i].offsetY, first.placed[i].offsetY);
        }
    }
}

// An L whose convex and concave hulls differ.
std::unique_ptr<CQB_VemoObject> ell_shape() {
    auto shape = new_shape();
    shape->path_list.MoveTo(0, 0, 0);
    shape->path_list.LineTo(200, 0);
    shape->path_list.LineTo(200, 40);
    shape->path_list.LineTo(40, 40);
    shape->path_list.LineTo(40, 200);
    shape->path_list.LineTo(0, 200);
    shape->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    return shape;
}

TEST(Nest, FitThresholdChoosesTheOutline) {
    struct Case {
        int threshold;
        bool concave;
        int limit;
    };
    const Case cases[] = {{19, false, 0}, {20, true, 90}, {100, true, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        auto source = ell_shape();
        CQB_VemoObjectUtilsNest op;
        op.settings.fitThreshold = c.threshold;
        auto outline = op.BuildPartOutline(source.get(), true);
        ASSERT_NE(outline, nullptr);
        CQB_VemoObjectUtilsHull hull;
        hull.concavity = c.limit;
        hull.AddObject(source.get(), 0);
        auto expected = c.concave ? hull.ConcaveHull() : hull.ConvexHull();
        ASSERT_NE(expected, nullptr);
        // The outline is the hull grown a little (0.1 for this L) along a perimeter under 1,000.
        EXPECT_NEAR(area_of(outline.get()), area_of(expected.get()), 240.0);
        EXPECT_GT(area_of(outline.get()), area_of(expected.get()));
        // The convex hull of the L covers the triangle its notch leaves open.
        if (!c.concave) {
            EXPECT_NEAR(area_of(outline.get()), 200.0 * 200 - 160.0 * 160 / 2, 240.0);
        } else {
            EXPECT_LT(area_of(outline.get()), 200.0 * 200 - 160.0 * 160 / 2 - 1000);
        }
    }
}

TEST(Nest, SpacingGrowsOutlinesAndKeepsPartsApart) {
    NestScene scene;
    for (int i = 0; i < 6; ++i) {
        scene.square(i * 10.0, 0, 48);
    }
    CQB_VemoNestSettings s = material(3, 3);
    s.spacing = 0.1;
    scene.prepare(s);
    scene.op.Nest(s);
    ASSERT_EQ(scene.op.GetLayout().placed.size(), 6u);
    for (const Polygon* polygon : scene.op.BasePolygons()) {
        double x1, y1, x2, y2;
        polygon->GetBounds(&x1, &y1, &x2, &y2);
        // The outline stands 0.1 past the square, then grows by half the spacing.
        EXPECT_NEAR(x2 - x1, 48.2 + 2 * 4.8, 0.11);
        EXPECT_NEAR(y2 - y1, 48.2 + 2 * 4.8, 0.11);
    }
    // Squares turned by quarter turns stay axis-aligned: their gaps are box gaps.
    std::vector<CQB_VemoObject::Box> boxes;
    for (CQB_VemoObject* preview : scene.op.previewList) {
        boxes.push_back(preview->GetBounds());
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const double gap_x = std::max(boxes[j].x1 - boxes[i].x2, boxes[i].x1 - boxes[j].x2);
            const double gap_y = std::max(boxes[j].y1 - boxes[i].y2, boxes[i].y1 - boxes[j].y2);
            EXPECT_GE(std::max(gap_x, gap_y), 9.6 - 0.1 - 1e-9) << i << " " << j;
        }
    }
    nest_expect_sound(scene.op, 3, 3);
}

TEST(Nest, EarlierRotationCentreStillLandsOnThePreview) {
    struct Case {
        double cx, cy;
    };
    const Case cases[] = {{0, 0}, {3, 4}, {-2, 7.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cx);
        NestScene scene;
        // 2.5 x 0.5 inches fits a 1 x 3 inch material only when turned.
        CQB_VemoObject* bar =
            add(*scene.layer, square_shape(300, 200, 300 + 2.5 * kUnit, 200 + 0.5 * kUnit));
        bar->rotation_center = {c.cx, c.cy};
        CQB_VemoNestSettings s = material(1, 3);
        s.spacing = 0;
        scene.prepare(s);
        scene.op.Nest(s);
        ASSERT_EQ(scene.op.GetLayout().placed.size(), 1u);
        const int rotation = scene.op.GetLayout().placed[0].rotation;
        EXPECT_TRUE(rotation == 90 || rotation == 270) << rotation;
        const auto preview = scene.op.previewList[0]->GetBounds();
        ASSERT_TRUE(scene.op.ApplyPlacements(nullptr));
        const auto applied = bar->GetBounds();
        EXPECT_NEAR(applied.x1, preview.x1, 0.01);
        EXPECT_NEAR(applied.y1, preview.y1, 0.01);
        EXPECT_NEAR(applied.x2, preview.x2, 0.01);
        EXPECT_NEAR(applied.y2, preview.y2, 0.01);
        nest_expect_sound(scene.op, 1, 3);
    }
}

class NestText : public text_test::FontFixture {};

TEST_F(NestText, ArchedTextWithUngroupLandsWhereThePreviewShowedIt) {
    NestScene scene;
    auto made = std::make_unique<CQB_VemoObjectGroupTextArch>(2.0, 0);
    text_test::type(*made, font_, U"ABC", 0.5);
    add(*scene.layer, std::move(made));
    CQB_VemoNestSettings s = material(4, 4);
    s.ungroup = 1;
    scene.prepare(s);
    ASSERT_EQ(scene.op.sourceList.size(), 3u);
    scene.op.Nest(s);
    ASSERT_EQ(scene.op.GetLayout().placed.size(), 3u);
    std::vector<CQB_VemoObject::Box> previews;
    for (CQB_VemoObject* preview : scene.op.previewList) {
        previews.push_back(preview->GetBounds());
    }
    nest_expect_sound(scene.op, 4, 4);
    ASSERT_TRUE(scene.op.ApplyPlacements(nullptr));
    // The text became a folder of letter shapes, each where its preview was drawn.
    ASSERT_EQ(scene.layer->children.size(), 1u);
    CQB_VemoObject* folder = scene.layer->children[0].get();
    ASSERT_EQ(folder->children.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto box = folder->children[i]->GetBounds();
        EXPECT_NEAR(box.x1, previews[i].x1, 0.5) << i;
        EXPECT_NEAR(box.y1, previews[i].y1, 0.5) << i;
        EXPECT_NEAR(box.x2, previews[i].x2, 0.5) << i;
        EXPECT_NEAR(box.y2, previews[i].y2, 0.5) << i;
    }
}

// Random convex and concave parts, the same for a seed.
void add_random_parts(NestScene* scene, int count, unsigned seed, double size) {
    std::mt19937 rng(seed);
    for (int i = 0; i < count; ++i) {
        const double cx = (i % 10) * size * 2;
        const double cy = (i / 10) * size * 2;
        scene->layer->AdoptChild(nesting_test::random_part_shape(rng, cx, cy, size));
    }
}

TEST(Nest, SameSourcesSettingsAndSeedGiveIdenticalLayouts) {
    std::vector<CQB_VemoNestLayout> layouts;
    for (int run = 0; run < 2; ++run) {
        NestScene scene;
        add_random_parts(&scene, 12, 7, 30);
        CQB_VemoNestSettings s = material(5, 4);
        s.fitThreshold = 50;
        scene.prepare(s);
        scene.op.seed = 11;
        scene.op.BeginPass(s);
        CQB_VemoNestRun runner;
        runner.passLimit = 3;
        runner.budget = std::chrono::hours(1);
        runner.Run(scene.op);
        scene.op.EndPass();
        nest_expect_sound(scene.op, 5, 4);
        layouts.push_back(scene.op.GetLayout());
    }
    ASSERT_EQ(layouts[0].placed.size(), layouts[1].placed.size());
    EXPECT_EQ(layouts[0].pass, layouts[1].pass);
    for (std::size_t i = 0; i < layouts[0].placed.size(); ++i) {
        EXPECT_EQ(layouts[0].placed[i].index, layouts[1].placed[i].index);
        EXPECT_EQ(layouts[0].placed[i].rotation, layouts[1].placed[i].rotation);
        EXPECT_DOUBLE_EQ(layouts[0].placed[i].offsetX, layouts[1].placed[i].offsetX);
        EXPECT_DOUBLE_EQ(layouts[0].placed[i].offsetY, layouts[1].placed[i].offsetY);
    }
}

// Asked to, a run ends with the first pass that places every part; otherwise it goes on to its
// pass limit looking for a denser layout.
TEST(Nest, ARunEndsAtTheFirstCompleteLayoutOnlyWhenAsked) {
    struct Case {
        bool endWhenAllPlaced;
        int passes;
    };
    for (const Case c : {Case{true, 1}, Case{false, 3}}) {
        SCOPED_TRACE(c.endWhenAllPlaced);
        NestScene scene;
        add_random_parts(&scene, 6, 21, 20);
        CQB_VemoNestSettings s = material(8, 8);
        scene.prepare(s);
        scene.op.BeginPass(s);
        CQB_VemoNestRun runner;
        runner.passLimit = 3;
        runner.budget = std::chrono::hours(1);
        runner.endWhenAllPlaced = c.endWhenAllPlaced;
        const CQB_VemoNestLayout layout = runner.Run(scene.op);
        EXPECT_EQ(runner.passesCompleted, c.passes);
        EXPECT_EQ(layout.placed.size(), 6u);
    }
}

TEST(Nest, TwoHundredRandomPartsInOnePass) {
    NestScene scene;
    add_random_parts(&scene, 200, 200, 12);
    CQB_VemoNestSettings s = material(12, 10);
    s.spacing = 0.02;
    scene.prepare(s);
    scene.op.BeginPass(s);
    CQB_VemoNestRun runner;
    runner.passLimit = 1;
    runner.budget = std::chrono::seconds(20);
    const CQB_VemoNestLayout layout = runner.Run(scene.op);
    scene.op.EndPass();
    EXPECT_EQ(runner.passesCompleted, 1);
    EXPECT_EQ(runner.verificationFailures, 0);
    EXPECT_GT(layout.placed.size(), 0u);
    EXPECT_EQ(layout.placed.size() + layout.unplaced.size(), 200u);
    nest_expect_sound(scene.op, 12, 10);
}

// Records the reports; sets the stop flag once a number of parts stand, as a cancel would.
class Recorder : public CQB_VemoNestProgress {
public:
    void Report(const CQB_VemoNestProgressReport& report) override {
        reports.push_back(report);
        if (stopAt > 0 && report.placed >= stopAt && stop != nullptr) {
            stop->store(true);
        }
    }
    std::vector<CQB_VemoNestProgressReport> reports;
    int stopAt = 0;
    std::atomic<bool>* stop = nullptr;
};

TEST(Nest, StopFromAnotherThreadKeepsTheVerifiedPartsPlaced) {
    NestScene scene;
    add_random_parts(&scene, 60, 3, 12);
    CQB_VemoNestSettings s = material(8, 6);
    scene.prepare(s);
    scene.op.BeginPass(s);
    std::atomic<int> placed_seen{0};
    class Watch : public CQB_VemoNestProgress {
    public:
        explicit Watch(std::atomic<int>* seen) : seen_(seen) {}
        void Report(const CQB_VemoNestProgressReport& report) override {
            seen_->store(report.placed);
        }

    private:
        std::atomic<int>* seen_;
    } watch(&placed_seen);
    CQB_VemoNestLayout layout;
    CQB_VemoNestRun runner;
    runner.passLimit = 20;
    runner.budget = std::chrono::hours(1);
    runner.progress = &watch;
    std::thread worker([&] { layout = runner.Run(scene.op); });
    // Cancel once the first pass has placed a few parts, while it computes no-fit polygons.
    while (placed_seen.load() < 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    scene.op.stop = true;
    worker.join();
    scene.op.EndPass();
    EXPECT_TRUE(scene.op.WasStopped());
    EXPECT_EQ(runner.passesCompleted, 1);
    EXPECT_TRUE(layout.stopped);
    EXPECT_GE(layout.placed.size(), 3u);
    EXPECT_LT(layout.placed.size(), 60u);
    EXPECT_EQ(runner.verificationFailures, 0);
    nest_expect_sound(scene.op, 8, 6);
}

TEST(Nest, SpentBudgetEndsTheRunWithTheLayoutSoFar) {
    NestScene scene;
    add_random_parts(&scene, 60, 4, 12);
    CQB_VemoNestSettings s = material(8, 6);
    scene.prepare(s);
    scene.op.BeginPass(s);
    CQB_VemoNestRun runner;
    runner.passLimit = 20;
    runner.budget = std::chrono::milliseconds(1);
    const CQB_VemoNestLayout layout = runner.Run(scene.op);
    scene.op.EndPass();
    // The budget is gone long before a 60-part pass ends; no second pass starts after it.
    EXPECT_TRUE(scene.op.WasStopped());
    EXPECT_EQ(runner.passesCompleted, 1);
    EXPECT_TRUE(layout.stopped);
    EXPECT_EQ(layout.placed.size() + layout.unplaced.size(), 60u);
    EXPECT_EQ(runner.verificationFailures, 0);
    nest_expect_sound(scene.op, 8, 6);
}

TEST(Nest, RunPassOnAWorkerMovesNoGlobalCounter) {
    NestScene scene;
    add_random_parts(&scene, 30, 5, 15);
    CQB_VemoNestSettings s = material(6, 6);
    scene.prepare(s);
    scene.op.BeginPass(s);
    const std::uint32_t ids_before = g_next_object_id;
    const std::uint32_t changes_before = g_change_counter;
    std::atomic<bool> done{false};
    CQB_VemoNestLayout layout;
    std::thread worker([&] {
        layout = scene.op.RunPass(1, nullptr, 1);
        done = true;
    });
    // The test thread keeps making and changing objects meanwhile.
    std::uint32_t made = 0;
    std::uint32_t changes = 0;
    while (!done.load() || made < 10) {
        const std::uint32_t ids = g_next_object_id;
        const std::uint32_t before = g_change_counter;
        auto shape = square_shape(0, 0, 1, 1);
        shape->TranslateBy(1, 0, kTransformKeep);
        made += g_next_object_id - ids;
        changes += g_change_counter - before;
    }
    worker.join();
    EXPECT_EQ(g_next_object_id - ids_before, made);
    EXPECT_EQ(g_change_counter - changes_before, changes);
    EXPECT_EQ(layout.verificationFailures, 0);
    scene.op.SetLayout(layout);
    scene.op.EndPass();
    nest_expect_sound(scene.op, 6, 6);
}

TEST(Nest, ProgressEveryPassWithRisingCounts) {
    NestScene scene;
    add_random_parts(&scene, 25, 9, 30);
    // Too small for all: every pass leaves parts out, so the run does all its passes.
    CQB_VemoNestSettings s = material(2, 2);
    scene.prepare(s);
    scene.op.BeginPass(s);
    Recorder recorder;
    CQB_VemoNestRun runner;
    runner.passLimit = 3;
    runner.budget = std::chrono::hours(1);
    runner.progress = &recorder;
    runner.Run(scene.op);
    scene.op.EndPass();
    EXPECT_EQ(runner.passesCompleted, 3);
    int last_pass = 0;
    int last_placed = 0;
    std::vector<int> per_pass(4, 0);
    for (const auto& r : recorder.reports) {
        ASSERT_GE(r.pass, 1);
        ASSERT_LE(r.pass, 3);
        EXPECT_EQ(r.passLimit, 3);
        EXPECT_EQ(r.partCount, 25);
        EXPECT_GE(r.pass, last_pass);
        if (r.pass == last_pass) {
            EXPECT_GE(r.placed, last_placed);
        }
        last_pass = r.pass;
        last_placed = r.placed;
        ++per_pass[r.pass];
        EXPECT_GE(r.elapsedSeconds, 0);
    }
    for (int pass = 1; pass <= 3; ++pass) {
        EXPECT_GE(per_pass[pass], 1) << pass;
    }
    // From the second pass on, the best result of the first is known.
    EXPECT_GT(recorder.reports.back().bestPlaced, 0);
    EXPECT_GT(recorder.reports.back().bestDensity, 0);
    nest_expect_sound(scene.op, 2, 2);
}

TEST(Nest, RunawaySettingsAreClampedOrRefused) {
    struct Case {
        const char* name;
        int rotationCount;
        double spacing;
        double width;
        int expectedCount;
        CQB_VemoObjectUtilsNest::Refusal refusal;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"huge rotation count", INT_MAX, 0.1, 4, 360, CQB_VemoObjectUtilsNest::kRefusalNone},
        {"negative rotation count", -5, 0.1, 4, 0, CQB_VemoObjectUtilsNest::kRefusalNone},
        {"spacing NaN", 4, nan, 4, 4, CQB_VemoObjectUtilsNest::kRefusalSpacing},
        {"negative spacing", 4, -1, 4, 4, CQB_VemoObjectUtilsNest::kRefusalSpacing},
        {"material width 0", 4, 0.1, 0, 4, CQB_VemoObjectUtilsNest::kRefusalMaterial},
        {"material width infinite", 4, 0.1, std::numeric_limits<double>::infinity(), 4,
         CQB_VemoObjectUtilsNest::kRefusalMaterial},
        {"material over 1000 inches", 4, 0.1, 1000.5, 4, CQB_VemoObjectUtilsNest::kRefusalMaterial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NestScene scene;
        scene.square(0, 0, 40);
        scene.square(50, 0, 40);
        CQB_VemoNestSettings s = material(c.width, 4);
        s.rotationCount = c.rotationCount;
        s.spacing = c.spacing;
        s.fitThreshold = 1000;
        scene.prepare(s);
        scene.op.Nest(s);
        EXPECT_EQ(scene.op.settings.rotationCount, c.expectedCount);
        EXPECT_EQ(scene.op.settings.fitThreshold, 100);
        EXPECT_EQ(scene.op.refusal, c.refusal);
        if (c.refusal == CQB_VemoObjectUtilsNest::kRefusalNone) {
            EXPECT_EQ(scene.op.GetLayout().placed.size(), 2u);
            nest_expect_sound(scene.op, c.width, 4);
        } else {
            EXPECT_TRUE(scene.op.GetLayout().refused);
            EXPECT_TRUE(scene.op.GetLayout().placed.empty());
            EXPECT_EQ(scene.op.unplacedList.size(), 2u);
        }
    }
}

TEST(NestLayout, VerificationTakesOutOverlapsAndPartsOutsideTheMaterial) {
    auto rectangle = [](double x1, double y1, double x2, double y2, int id) {
        auto p = std::make_unique<Polygon>();
        p->SetFromIntPath({{static_cast<ClipperLib::cInt>(x1 * 10), static_cast<ClipperLib::cInt>(y1 * 10)},
                           {static_cast<ClipperLib::cInt>(x2 * 10), static_cast<ClipperLib::cInt>(y1 * 10)},
                           {static_cast<ClipperLib::cInt>(x2 * 10), static_cast<ClipperLib::cInt>(y2 * 10)},
                           {static_cast<ClipperLib::cInt>(x1 * 10), static_cast<ClipperLib::cInt>(y2 * 10)}});
        p->id = id;
        return p;
    };
    auto sheet = rectangle(0, 0, 100, 100, -1);
    auto a = rectangle(0, 0, 10, 10, 0);
    std::vector<const Polygon*> parts{a.get(), a.get(), a.get(), a.get(), a.get()};
    CQB_VemoNestLayout layout;
    layout.placed = {{0, 0, 0, 0},      // kept
                     {1, 10, 0, 0},     // touches the first: kept
                     {2, 5, 5, 0},      // overlaps both: out
                     {3, 95, 0, 0},     // half outside: out
                     {4, 10, 10, 90}};  // turned onto (0..10, 10..20): kept
    const int failures = VerifyNestLayout(*sheet, parts, &layout);
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(layout.verificationFailures, 2);
    ASSERT_EQ(layout.placed.size(), 3u);
    EXPECT_EQ(layout.placed[0].index, 0);
    EXPECT_EQ(layout.placed[1].index, 1);
    EXPECT_EQ(layout.placed[2].index, 4);
    EXPECT_EQ(layout.unplaced, (std::vector<std::int32_t>{2, 3}));
    EXPECT_NEAR(layout.Width(), 20, 1e-9);
    EXPECT_NEAR(layout.score, 2 * 20 + 20, 1e-9);
    EXPECT_NEAR(layout.placedArea, 300, 1e-9);
}

TEST(Nest, NoFitCacheIsBoundedByPoints) {
    auto list_of = [](int points) {
        CQB_VemoNestPolygonList list;
        auto polygon = std::make_unique<Polygon>();
        ClipperLib::Path path;
        for (int i = 0; i < points; ++i) {
            path.emplace_back(i, i * i);
        }
        polygon->SetFromIntPath(path);
        list.push_back(std::move(polygon));
        return list;
    };
    EXPECT_EQ(CQB_VemoObjectUtilsNest::kCachePointLimit, 4'000'000u);
    CQB_VemoObjectUtilsNest op;
    op.cachePointLimit = 10;
    op.StorePolygons("a", list_of(8));
    op.StorePolygons("b", list_of(8));  // over the bound: used for the part, then dropped
    op.StorePolygons("c", list_of(2));
    EXPECT_EQ(op.cachePoints, 10u);
    EXPECT_EQ(op.cache.size(), 2u);
    ASSERT_NE(op.FindPolygons("b"), nullptr);
    op.transientCache.clear();
    EXPECT_EQ(op.FindPolygons("b"), nullptr);
    EXPECT_NE(op.FindPolygons("a"), nullptr);
    EXPECT_NE(op.FindPolygons("c"), nullptr);
    op.ClearPolygonCache();
    EXPECT_EQ(op.cachePoints, 0u);
    EXPECT_EQ(op.FindPolygons("a"), nullptr);
}

TEST(NestLayout, BestLayoutOrder) {
    CQB_VemoNestLayout more, fewer, tighter, later;
    more.placed.resize(3);
    more.score = 50;
    more.pass = 2;
    fewer.placed.resize(2);
    fewer.score = 10;
    fewer.pass = 1;
    tighter = more;
    tighter.score = 40;
    tighter.pass = 3;
    later = more;
    later.pass = 4;
    EXPECT_TRUE(IsBetterNestLayout(more, fewer));
    EXPECT_FALSE(IsBetterNestLayout(fewer, more));
    EXPECT_TRUE(IsBetterNestLayout(tighter, more));
    EXPECT_TRUE(IsBetterNestLayout(more, later));
    EXPECT_FALSE(IsBetterNestLayout(later, more));
    // A shorter used length beats a lower score: the layout of a lower box but longer strip
    // takes more material.
    CQB_VemoNestLayout shorter = more, lower = more;
    shorter.x2 = 10;
    shorter.score = 2 * 10 + 100;
    lower.x2 = 12;
    lower.score = 2 * 12 + 60;
    EXPECT_TRUE(IsBetterNestLayout(shorter, lower));
    EXPECT_FALSE(IsBetterNestLayout(lower, shorter));
}

}  // namespace
