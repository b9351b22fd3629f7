// Chop to a rectangle: inside, crossing, touching and outside targets, texts, groups and units.
#include "operations/chop.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "geometry/kit/display_units.h"
#include "tests/operations/operation_fixtures.h"
#include "tests/operations/operation_helpers.h"

namespace {

using operations_test::kRect;

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

// Display units equal internal units for the duration of a test, unless a test sets its own.
class Chop : public ::testing::Test {
protected:
    void SetUp() override { tarnix::geometry::set_display_unit_scale(1.0); }
    void TearDown() override { tarnix::geometry::set_display_unit_scale(kInternalUnitsPerInch); }
};

TEST_F(Chop, ShapesAgainstTheRectangle) {
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        int count;
        bool kept;
        double area;
    };
    const Case cases[] = {
        {"wholly inside", 10, 10, 50, 50, 1, true, 40 * 40},
        {"crossing the right side", 50, 10, 150, 50, 1, true, 50 * 40},
        {"covering the rectangle", -10, -10, 110, 110, 1, true, 100 * 100},
        {"right edge on the left edge", -50, 10, 0, 50, 0, false, 0},
        {"corner on the corner", 100, 100, 150, 150, 0, false, 0},
        {"wholly outside", 200, 200, 300, 300, 0, false, 0},
        {"negative and off the grid", -0.5, -0.25, 0.75, 0.5, 1, true, 0.75 * 0.5},
    };
    for (const Case& c : cases) {
        auto layer = new_layer();
        CQB_VemoObject* target = nullptr;
        layer->AdoptChild(square_shape(c.x1, c.y1, c.x2, c.y2));
        target = layer->children[0].get();
        const std::uint32_t id = target->GetId();
        CQB_VemoObjectUtilsChop chop;
        chop.AddObject(layer.get(), 0);
        EXPECT_EQ(chop.SplitByRectangle(kRect), c.count) << c.what;
        ASSERT_EQ(layer->children.size(), c.kept ? 1u : 0u) << c.what;
        if (c.kept) {
            EXPECT_EQ(layer->children[0]->GetId(), id) << c.what;
            // Flattening and the refit stay within the refit tolerance along the outline.
            const double perimeter = 2 * ((c.x2 - c.x1) + (c.y2 - c.y1));
            EXPECT_NEAR(area_of(layer->children[0].get()), c.area, 0.1 * perimeter) << c.what;
            const auto& b = layer->children[0]->GetBounds();
            EXPECT_GE(b.x1, -0.1) << c.what;
            EXPECT_LE(b.x2, 100.1) << c.what;
        }
    }
}

TEST_F(Chop, CrossingTargetKeepsIdentityAttributesAndPlace) {
    auto layer = new_layer();
    layer->AdoptChild(square_shape(-300, -300, -200, -200));
    layer->AdoptChild(square_shape(50, 50, 150, 150));
    layer->AdoptChild(square_shape(300, 300, 400, 400));
    CQB_VemoObject* target = layer->children[1].get();
    CQB_Color red;
    red.SetRgb(1, 0, 0);
    target->SetFillColor(red);
    target->name.Set(L"N");
    target->style = kStyleBlackout;
    CQB_VemoObjectUtilsChop chop;
    chop.AddObject(layer.get(), 0);
    EXPECT_EQ(chop.SplitByRectangle(kRect), 1);
    ASSERT_EQ(layer->children.size(), 1u);
    EXPECT_EQ(layer->children[0].get(), target);
    EXPECT_EQ(target->style, kStyleNormal);
    EXPECT_EQ(name_of(*target), L"N");
    CQB_Color fill;
    target->GetFillColor(&fill);
    EXPECT_EQ(fill.red, 1.0);
    EXPECT_NEAR(area_of(target), 50 * 50, 0.1 * 200);
}

TEST_F(Chop, NoCrossingTargetDeletesTheOutsideOnes) {
    auto layer = new_layer();
    layer->AdoptChild(square_shape(200, 0, 300, 50));
    layer->AdoptChild(group_of(square_shape(-90, 0, -50, 50), square_shape(0, 150, 50, 200)));
    CQB_VemoObject* group = layer->children[1].get();
    CQB_VemoObjectUtilsChop chop;
    chop.AddObject(layer.get(), 0);
    EXPECT_EQ(chop.SplitByRectangle(kRect), 0);
    // The group whose children all lay outside stays, empty.
    ASSERT_EQ(layer->children.size(), 1u);
    EXPECT_EQ(layer->children[0].get(), group);
    EXPECT_TRUE(group->children.empty());
}

// With the skip on, hidden and locked objects (and what a hidden or locked group holds) are
// neither clipped nor deleted; without it they are targets like any other.
TEST_F(Chop, SkipLeavesHiddenAndLockedObjectsAsTheyAre) {
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        auto layer = new_layer();
        layer->AdoptChild(square_shape(200, 0, 300, 50));
        layer->AdoptChild(square_shape(250, 0, 300, 50));
        layer->AdoptChild(square_shape(50, 50, 150, 150));
        layer->AdoptChild(group_of(square_shape(-90, 0, -50, 50), square_shape(0, 150, 50, 200)));
        layer->AdoptChild(square_shape(400, 0, 450, 50));
        CQB_VemoObject* hidden = layer->children[0].get();
        CQB_VemoObject* locked = layer->children[1].get();
        CQB_VemoObject* crossing_locked = layer->children[2].get();
        CQB_VemoObject* hidden_group = layer->children[3].get();
        hidden->SetVisible(false);
        locked->SetLocked(true);
        crossing_locked->SetLocked(true);
        hidden_group->SetVisible(false);
        CQB_VemoObjectUtilsChop chop;
        chop.skipHiddenAndLocked = skip;
        chop.AddObject(layer.get(), 0);
        chop.SplitByRectangle(kRect);
        if (skip) {
            // Only the plain square outside went.
            ASSERT_EQ(layer->children.size(), 4u);
            EXPECT_EQ(layer->children[0].get(), hidden);
            EXPECT_EQ(layer->children[1].get(), locked);
            EXPECT_EQ(layer->children[2].get(), crossing_locked);
            EXPECT_NEAR(area_of(crossing_locked), 100.0 * 100.0, 1e-6);
            EXPECT_EQ(hidden_group->children.size(), 2u);
        } else {
            ASSERT_EQ(layer->children.size(), 2u);
            EXPECT_EQ(layer->children[0].get(), crossing_locked);
            EXPECT_NEAR(area_of(crossing_locked), 50.0 * 50.0, 1e-6);
            EXPECT_TRUE(hidden_group->children.empty());
        }
    }
}

TEST_F(Chop, TextBecomesAGroupOfTheGlyphsThatMeetTheRectangle) {
    auto layer = new_layer();
    layer->AdoptChild(square_shape(10, 10, 20, 20));
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    const double lefts[] = {10, 90, 200};  // inside, crossing the right side, outside
    for (double left : lefts) {
        auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
        glyph->path_list.AddRectangle(left, 40, left + 20, 60);
        glyph->name.Set(L"g");
        glyph->UpdateBoundsFromPaths();
        text->AdoptChild(std::move(glyph));
    }
    text->UpdateBoundsFromChildren();
    layer->AdoptChild(std::move(text));
    layer->AdoptChild(square_shape(30, 30, 40, 40));
    CQB_VemoObjectUtilsChop chop;
    chop.AddObject(layer.get(), 0);
    EXPECT_EQ(chop.SplitByRectangle(kRect), 3);
    ASSERT_EQ(layer->children.size(), 3u);
    CQB_VemoObject* group = layer->children[1].get();
    EXPECT_EQ(group->kind, kKindGroup);
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_NEAR(area_of(group->children[0].get()), 20 * 20, 0.1 * 80);
    EXPECT_NEAR(area_of(group->children[1].get()), 10 * 20, 0.1 * 60);
    EXPECT_EQ(name_of(*group->children[0]), L"g");
}

TEST_F(Chop, TextWithNoGlyphInsideIsDeletedAndNotCounted) {
    auto layer = new_layer();
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
    // The glyph's box meets the rectangle's corner, its outline does not.
    glyph->path_list.MoveTo(100, 100, 0);
    glyph->path_list.LineTo(130, 100);
    glyph->path_list.LineTo(130, 130);
    glyph->path_list.LineTo(100, 100);
    glyph->path_list.FinishOpenSubPath(1);
    glyph->UpdateBoundsFromPaths();
    text->AdoptChild(std::move(glyph));
    text->UpdateBoundsFromChildren();
    layer->AdoptChild(std::move(text));
    CQB_VemoObjectUtilsChop chop;
    chop.AddObject(layer.get(), 0);
    EXPECT_EQ(chop.SplitByRectangle(kRect), 0);
    EXPECT_TRUE(layer->children.empty());
}

TEST_F(Chop, RectangleInDisplayUnitsIsScaled) {
    struct Case {
        double scale;
        double rect[4];
        double area;
    };
    const Case cases[] = {
        {96.0 / 25.4, {0, 0, 25.4, 25.4}, 96 * 48},  // millimetres
        {96.0, {0, 0, 1, 1}, 96 * 48},               // inches
        {96.0, {1, 1, 0, 0}, 96 * 48},               // drawn from the far corner
    };
    for (const Case& c : cases) {
        tarnix::geometry::set_display_unit_scale(c.scale);
        auto layer = new_layer();
        layer->AdoptChild(square_shape(0, 0, 192, 48));
        CQB_VemoObjectUtilsChop chop;
        chop.AddObject(layer.get(), 0);
        EXPECT_EQ(chop.SplitByRectangle(c.rect), 1) << c.scale;
        ASSERT_EQ(layer->children.size(), 1u);
        EXPECT_NEAR(area_of(layer->children[0].get()), c.area, 0.1 * 288) << c.scale;
    }
}

TEST(ChopTargets, TextsAndChildlessObjectsDepthFirst) {
    auto layer = new_layer();
    layer->AdoptChild(square_shape(0, 0, 1, 1));
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    text->AdoptChild(std::make_unique<CQB_VemoObjectGlyph>());
    CQB_VemoObject* text_ptr = text.get();
    layer->AdoptChild(group_of(std::move(text), new_group()));
    CQB_VemoObjectUtilsBase::ObjectList out;
    CollectChopTargets({layer.get()}, &out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], layer->children[0].get());
    EXPECT_EQ(out[1], text_ptr);
    EXPECT_EQ(out[2], layer->children[1]->children[1].get());
}

}  // namespace
