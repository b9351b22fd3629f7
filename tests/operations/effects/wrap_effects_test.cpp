// Barrel distortion and can wrap: the mappings, the placed result and the can outline.
#include "operations/effects/wrap_effects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "geometry/path/sub_path.h"
#include "tests/operations/effects/effect_support.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using effect_test::Point;

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

// Box (0, 0)..(2, 2) inches: centre (96, 96), W = H = 192.
template <class Mapper>
Point wrap_effects_map(Mapper& mapper, double x, double y) {
    mapper.boxX1 = 0;
    mapper.boxY1 = 0;
    mapper.boxX2 = 2;
    mapper.boxY2 = 2;
    mapper.ComputeCenter();
    Point p{0, 0};
    EXPECT_TRUE(mapper.MapPoint(x, y, &p.x, &p.y));
    return p;
}

TEST(BarrelDistortion, EdgeMiddlesMoveInwardsAndCornersStay) {
    struct Case {
        int threshold;
        Point in, out;
    };
    // Threshold 10 on a 192-unit box: A = (97 - 2) × 0.1 = 9.5.
    const Case cases[] = {
        {0, {0, 0}, {0, 0}},         {0, {96, 0}, {96, 0}},       {0, {30, 150}, {30, 150}},
        {10, {0, 0}, {0, 0}},        {10, {192, 192}, {192, 192}}, {10, {96, 0}, {96, 9.5}},
        {10, {0, 96}, {9.5, 96}},    {10, {192, 96}, {182.5, 96}}, {10, {96, 192}, {96, 182.5}},
        {-10, {0, 0}, {9.5, 9.5}},   {-10, {96, 0}, {96, 0}},
    };
    for (const Case& c : cases) {
        CQB_VemoFxBarrelDistortion fx;
        fx.settings.threshold = c.threshold;
        Point q = wrap_effects_map(fx.mapper, c.in.x, c.in.y);
        EXPECT_NEAR(q.x, c.out.x, 1e-9) << c.threshold << " " << c.in.x << "," << c.in.y;
        EXPECT_NEAR(q.y, c.out.y, 1e-9) << c.threshold << " " << c.in.x << "," << c.in.y;
    }
}

TEST(BarrelDistortion, ApplyPlacesOneCentredGroupInTheLiveTree) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObjectRoot* root = page.GetRoot();
    ASSERT_NE(root, nullptr);
    auto layer = new_layer();
    CQB_VemoObject* layerRaw = layer.get();
    auto square = square_shape(96, 96, 288, 288);
    CQB_VemoObject* squareRaw = square.get();
    layer->AdoptChild(std::move(square));
    root->AdoptChild(std::move(layer));
    layerRaw->SetPage(&page);
    squareRaw->SetPage(&page);
    squareRaw->UpdateBoundsDeep(true);
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {squareRaw};
    CQB_VemoFxBarrelDistortion fx;
    fx.settings.threshold = 0;
    fx.SetSource(&selection, 1);
    fx.Compute();
    auto preview = fx.BuildPreviewGroup(0);
    preview->UpdateBoundsDeep(true);
    EXPECT_NEAR((preview->GetBounds().x1 + preview->GetBounds().x2) / 2, 192, 1e-6);
    EXPECT_TRUE(fx.Apply(nullptr));
    // The emptied layer went; the result sits in the root.
    ASSERT_EQ(root->children.size(), 1u);
    CQB_VemoObject* group = root->children[0].get();
    EXPECT_EQ(name_of(*group), L"<barreldistort>");
    ASSERT_EQ(group->children.size(), 1u);
    group->UpdateBoundsDeep(true);
    EXPECT_NEAR((group->GetBounds().x1 + group->GetBounds().x2) / 2, 192, 1e-6);
    EXPECT_NEAR((group->GetBounds().y1 + group->GetBounds().y2) / 2, 192, 1e-6);
}

TEST(CanWrap, CentreColumnAndQuarterTurn) {
    CQB_VemoFxTunaCan fx;
    EXPECT_DOUBLE_EQ(fx.settings.angle, -10);
    EXPECT_DOUBLE_EQ(fx.settings.diameter, 3.0);
    const double r = 144;
    const double lift = -std::sin(-10 * M_PI / 180) * r;
    Point a = wrap_effects_map(fx.mapper, 96, 50);
    EXPECT_NEAR(a.x, 96, 1e-9);
    EXPECT_NEAR(a.y, 50 + lift, 1e-9);
    Point b = wrap_effects_map(fx.mapper, 96 + M_PI * r / 1.999990243152822, 50);
    EXPECT_NEAR(b.x, 96 + r, 1e-9);
    EXPECT_NEAR(b.y, 50, 1e-9);
}

TEST(CanWrap, PreviewShowsTheOutlineWhichNeverReachesTheDocument) {
    auto layer = new_layer();
    layer->AdoptChild(square_shape(0, 0, 192, 192));
    CQB_VemoObject* square = layer->children[0].get();
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {square};
    CQB_VemoFxTunaCan fx;
    fx.SetSource(&selection, 1);
    EXPECT_TRUE(fx.Compute());
    ASSERT_TRUE(fx.canOutline);
    EXPECT_EQ(fx.canOutline->subPaths.size(), 4u);
    auto preview = fx.BuildPreviewGroup(0);
    ASSERT_EQ(preview->children.size(), 2u);
    CQB_VemoObject* outline = preview->children[1].get();
    EXPECT_EQ(outline->path_list.subPaths.size(), 4u);
    int fill = -1;
    outline->GetPathList()->owner->GetFillType(&fill);
    EXPECT_EQ(fill, static_cast<int>(kFillNone));
    fx.SmoothResults();
    EXPECT_TRUE(fx.Apply(nullptr));
    ASSERT_EQ(layer->children.size(), 1u);
    EXPECT_EQ(fx.createdObjects.size(), 1u);
}

}  // namespace
