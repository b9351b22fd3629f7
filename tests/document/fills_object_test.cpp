// Tests of how objects use the shared fills: their gradient follows transforms, and the pen
// stroke takes the closest pen of the registered pen sets.
#include <gtest/gtest.h>

#include <memory>

#include "document/fills/gradient.h"
#include "document/fills/pen_set.h"
#include "document/objects/object.h"
#include "tests/document/document_helpers.h"

namespace {

using document_test::rgb8;

TEST(FillsObject, GradientFollowsTheObjectsTransforms) {
    CQB_VemoObject object;
    CQB_VemoGradient preset;
    const double box[4] = {0, 0, 9, 9};
    ASSERT_TRUE(object.SetGradient(&preset, box));
    ASSERT_NE(object.gradient, nullptr);
    EXPECT_EQ(object.gradient->base_start.y, 4);
    EXPECT_EQ(object.gradient->end.x, 9);

    const CQB_Matrix3x3 move{{1, 0, 0, 0, 1, 0, 10, 20, 1}};
    object.gradient->SavePlacement();
    object.TransformPaths(move, 0);
    EXPECT_EQ(object.gradient->start_drawn.x, 10);
    EXPECT_EQ(object.gradient->start_drawn.y, 24);
    EXPECT_EQ(object.gradient->start.x, 0);

    object.TransformPaths(move, kTransformKeep);
    EXPECT_EQ(object.gradient->start.x, 10);
    EXPECT_EQ(object.gradient->matrix.m[7], 20);
    object.gradient->RestoreSavedPlacement();
    EXPECT_EQ(object.gradient->start_drawn.x, 0);
    EXPECT_EQ(object.gradient->start_drawn.y, 4);
}

TEST(FillsObject, PenStrokeTakesTheClosestRegisteredPen) {
    FreePenSetLists();
    CQB_VemoPenSetList& list = *CreatePenSetList();
    auto set = std::make_unique<CQB_VemoPenSet>();
    set->name.Set(L"Standard");
    for (const auto& [color, name] :
         {std::pair{rgb8(250, 0, 0), L"Red"}, std::pair{rgb8(0, 0, 250), L"Blue"}}) {
        auto pen = std::make_unique<CQB_VemoPen>();
        pen->color = color;
        pen->name.Set(name);
        set->AddPen(std::move(pen));
    }
    list.default_set = set.get();
    list.sets.push_back(std::move(set));
    tarnix::document::use_pen_set_lists_for_closest_pen();

    CQB_VemoObject object;
    object.stroke_color = rgb8(10, 10, 200);
    object.SetStrokeType(kStrokePen);
    ASSERT_NE(object.pen, nullptr);
    EXPECT_TRUE(object.pen->name.Equals(L"Blue", true));
    EXPECT_TRUE(object.pen->set_name.Equals(L"Standard", true));
    EXPECT_NE(object.pen.get(), list.sets[0]->pens[1].get()) << "the object keeps its own copy";

    FreePenSetLists();
    tarnix::document::set_closest_pen_finder(nullptr);
}

}  // namespace
