// Outline objects through the scan-line engine: offsets, merged outlines and smoothing.
#include <gtest/gtest.h>

#include "document/derived/outline_object.h"
#include "document/derived/path_smoother.h"
#include "document/objects/containers.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "geometry/scanline/shape.h"

namespace {

std::unique_ptr<CQB_VemoObject> rectangles(std::initializer_list<std::array<double, 4>> boxes) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    for (const auto& b : boxes) {
        shape->path_list.AddRectangle(b[0], b[1], b[2], b[3]);
    }
    shape->path_list.UpdateBounds();
    shape->UpdateBoundsFromPaths();
    return shape;
}

tarnix::geometry::Box bounds_of(CQB_VemoObject& object) {
    tarnix::geometry::Box box;
    object.path_list.ComputeExactBounds(&box);
    return box;
}

}  // namespace

TEST(OutlineObject, OffsetGrowsTheBoundsByTheDistance) {
    auto source = rectangles({{0, 0, 96, 96}});
    CQB_VemoObjectLivarot outline;
    ASSERT_TRUE(outline.InitFromObject(source.get(), 1));
    auto grown = outline.MakeOffsetShape(24, 0);
    ASSERT_TRUE(grown);
    CQB_VemoObjectLivarot result;
    ASSERT_TRUE(result.SetFromShape(grown.get()));
    ASSERT_FALSE(result.path_list.subPaths.empty());
    const auto box = bounds_of(result);
    EXPECT_NEAR(box.x1, -24, 0.5);
    EXPECT_NEAR(box.y1, -24, 0.5);
    EXPECT_NEAR(box.x2, 120, 0.5);
    EXPECT_NEAR(box.y2, 120, 0.5);
}

TEST(OutlineObject, OffsetGivesUpAfterTenEmptyTries) {
    // Shrinking a 0.2-unit square by 5 leaves nothing at any threshold.
    auto source = rectangles({{0, 0, 0.2, 0.2}});
    CQB_VemoObjectLivarot outline;
    ASSERT_TRUE(outline.InitFromObject(source.get(), 1));
    auto shrunk = outline.MakeOffsetShape(-5, 0);
    ASSERT_TRUE(shrunk);
    EXPECT_TRUE(shrunk->edges.empty());
    // Thresholds 0.03, 0.08, ... 0.48: the tenth try used the last.
    EXPECT_NEAR(outline.last_offset_threshold, 0.48, 1e-5);
}

TEST(OutlineObject, NullSourcesAndUnreadPaths) {
    CQB_VemoObjectLivarot outline;
    EXPECT_FALSE(outline.InitFromObject(nullptr, 0));
    EXPECT_FALSE(outline.MakeOffsetShape(5, 0)) << "nothing read yet";
    EXPECT_FALSE(outline.SetFromShape(nullptr));
}

TEST(OutlineObject, TwoOverlappingSquaresCombineIntoOneContour) {
    auto a = rectangles({{0, 0, 96, 96}});
    auto b = rectangles({{48, 48, 144, 144}});
    EXPECT_FALSE(CombineObjectOutlines({a.get()}, 0.5));
    auto merged = CombineObjectOutlines({a.get(), b.get()}, 0.5);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->path_list.subPaths.size(), 1u);
    const auto box = bounds_of(*merged);
    EXPECT_NEAR(box.x1, 0, 0.5);
    EXPECT_NEAR(box.x2, 144, 0.5);
}

TEST(OutlineObject, BlackoutLeavesHolesOut) {
    // A frame: the inner square is a hole.
    auto frame = rectangles({{0, 0, 96, 96}, {24, 24, 72, 72}});
    frame->path_list.ClassifyNesting();
    struct Case {
        std::uint32_t style;
        size_t contours;
    };
    const Case cases[] = {{kStyleNormal, 2}, {kStyleBlackout, 1}};
    for (const Case& c : cases) {
        frame->style = c.style;
        CQB_VemoObjectLivarot outline;
        ASSERT_TRUE(outline.InitFromObject(frame.get(), 0));
        EXPECT_EQ(outline.path_list.subPaths.size(), c.contours) << c.style;
    }
}

TEST(OutlineObject, SmoothingStraightensCubicsAlongTheirChord) {
    auto source = std::make_unique<CQB_VemoObjectShape>();
    auto sub = std::make_unique<CQB_VemoSubPath>();
    sub->MoveTo(0, 0);
    sub->CurveTo(32, 0, 64, 0, 96, 0);
    sub->LineTo(96, 96);
    sub->LineTo(0, 96);
    sub->Close();
    source->path_list.AddSubPath(std::move(sub));
    CQB_VemoObjectLivarot smooth;
    smooth.use_base_positions = 1;
    ASSERT_TRUE(smooth.SmoothFrom(source.get(), 1.0));
    ASSERT_EQ(smooth.path_list.subPaths.size(), 1u);
    for (const auto& node : smooth.path_list.subPaths[0]->nodes) {
        EXPECT_FALSE(node->IsControl());
    }
}

TEST(PathSmoother, SmoothsEveryLeafButPathObjects) {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    for (int i = 0; i < 2; ++i) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        auto sub = std::make_unique<CQB_VemoSubPath>();
        sub->MoveTo(0, 0);
        sub->CurveTo(32, 0, 64, 0, 96, 0);
        sub->LineTo(96, 96);
        sub->Close();
        shape->path_list.AddSubPath(std::move(sub));
        group->AdoptChild(std::move(shape));
    }
    group->children[1]->kind = kKindPath;
    CQB_VemoPathSmoother smoother;
    smoother.Run({group.get()}, 1.0, nullptr);
    ASSERT_EQ(smoother.pairs.size(), 1u);
    EXPECT_EQ(smoother.pairs[0].leaf, group->children[0].get());
    for (const auto& node : group->children[0]->path_list.subPaths[0]->nodes) {
        EXPECT_FALSE(node->IsControl()) << "the straight cubic became a line";
    }
    EXPECT_TRUE(group->children[1]->path_list.subPaths[0]->nodes[1]->IsControl());
    smoother.Reset();
    EXPECT_TRUE(smoother.smoothed.empty());
}
