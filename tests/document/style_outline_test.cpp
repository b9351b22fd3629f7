// Style outlines: blackout holes, the stepwise shadow through the path engine and the setters.
#include <gtest/gtest.h>

#include "document/objects/shape_object.h"
#include "document/page/selection_list.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

// An "O" made of two squares: the inner one is its hole.
std::unique_ptr<CQB_VemoObject> style_outline_letter_o() {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(0, 0, 96, 96);
    shape->path_list.AddRectangle(24, 24, 72, 72);
    shape->path_list.UpdateBounds();
    shape->UpdateBoundsFromPaths();
    return shape;
}

}  // namespace

TEST(StyleOutline, BlackoutMarksTheHoleAndApplyingOnlyResetsTheStyle) {
    auto o = style_outline_letter_o();
    o->SetStyle(kStyleBlackout, true);
    EXPECT_EQ(o->style, kStyleBlackout);
    ASSERT_EQ(o->path_list.subPaths.size(), 2u);
    EXPECT_EQ(o->path_list.subPaths[1]->nestingState, kNestingInner) << "the hole is hidden";
    EXPECT_NE(o->path_list.subPaths[0]->nestingState, kNestingInner);
    EXPECT_FALSE(o->style_outline);

    // The node tool makes the style permanent after nudging nodes.
    CQB_VemoNodeSelection nodes;
    nodes.AddNode(o.get(), o->path_list.subPaths[0]->nodes[0].get(), o->path_list.subPaths[0].get(),
                  0);
    nodes.ApplyOwnerStyles();
    nodes.ClearNodeFlags();
    EXPECT_EQ(o->style, kStyleNormal);
    EXPECT_EQ(o->path_list.subPaths.size(), 2u) << "the hole is back";
}

TEST(StyleOutline, MixedStyleIsLeftAlone) {
    auto o = style_outline_letter_o();
    o->style = kStyleMixed;
    o->SetStyle(kStyleShadowBlackout, true);
    EXPECT_EQ(o->style, kStyleMixed);
    EXPECT_FALSE(o->style_outline);
}

TEST(StyleOutline, NegativeMiterIsRefused) {
    auto o = style_outline_letter_o();
    o->shadow_miter = 4;
    o->SetShadowMiterLimit(-1);
    EXPECT_EQ(o->shadow_miter, 4);
}

TEST(StyleOutline, StepwiseShadowGrowsInStepsOfFive) {
    struct Case {
        double size;  // inches
        bool outline;
        double grown;  // units: 5 per step while size / 100 * 1024 exceeds the step
    };
    const Case cases[] = {{0.05, false, 0}, {1.0, true, 10}};
    for (const Case& c : cases) {
        auto o = style_outline_letter_o();
        o->shadow_size = c.size;
        o->shadow_type = kShadowStraight;
        o->BuildStyleOutlineStepwise();
        ASSERT_EQ(static_cast<bool>(o->style_outline), c.outline) << c.size;
        if (!c.outline) {
            continue;
        }
        tarnix::geometry::Box box;
        o->style_outline->path_list.ComputeExactBounds(&box);
        EXPECT_NEAR(box.x1, -c.grown, 0.5);
        EXPECT_NEAR(box.x2, 96 + c.grown, 0.5);
        EXPECT_NEAR(box.y2, 96 + c.grown, 0.5);
    }
}
