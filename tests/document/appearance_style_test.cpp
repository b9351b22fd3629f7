// The appearance style record: defaults, copies to and from objects, and the object's own form.
#include <gtest/gtest.h>

#include <memory>

#include "document/fills/gradient.h"
#include "document/fills/pen.h"
#include "document/objects/appearance_style.h"
#include "document/objects/object.h"
#include "tests/document/document_helpers.h"

namespace {

using document_test::rgb;

std::unique_ptr<CQB_VemoObject> appearance_style_shape(double x1 = 0, double y1 = 0, double x2 = 10,
                                                       double y2 = 10) {
    auto s = std::make_unique<CQB_VemoObject>();
    s->kind = kKindShape;
    s->path_list.AddRectangle(x1, y1, x2, y2);
    s->SetBoundsFromPathList(s->path_list);
    return s;
}

TEST(AppearanceStyle, ResetAppliesABlackOneUnitOutline) {
    CQB_VemoAppearanceStyle style;
    style.fill_color = rgb(1, 0, 0);
    style.stroke_width = 5;
    style.Reset();
    auto s = appearance_style_shape();
    s->fill_color = rgb(0, 1, 0);
    s->fill_type = kFillNone;
    s->fill_alpha = 0.5;
    s->stroke_type = kStrokeNone;
    s->stroke_width = 3;
    s->stroke_cap = 2;
    s->stroke_join = 1;
    s->stroke_miter = 4;
    style.ApplyFillTo(*s);
    style.ApplyStrokeTo(*s);
    EXPECT_TRUE(s->fill_color.IsEqual(rgb(0, 0, 0)));
    EXPECT_EQ(s->fill_type, 1u);
    EXPECT_EQ(s->fill_alpha, 1.0);
    EXPECT_TRUE(s->stroke_color.IsEqual(rgb(0, 0, 0)));
    EXPECT_EQ(s->stroke_type, 1u);
    EXPECT_EQ(s->stroke_alpha, 1.0);
    EXPECT_EQ(s->stroke_width, 1.0);
    EXPECT_EQ(s->stroke_cap, 0u);
    EXPECT_EQ(s->stroke_join, 0u);
    EXPECT_EQ(s->stroke_miter, 10.0);
    EXPECT_EQ(style.panel_value_b, 2);
}

TEST(AppearanceStyle, ResetKeepsTheGradientWithTwoDefaultStops) {
    CQB_VemoAppearanceStyle style;
    CQB_VemoGradient* before = style.gradient.get();
    style.gradient->SetStop(0.5f, rgb(1, 0, 0), 0.25f);
    style.Reset();
    EXPECT_EQ(style.gradient.get(), before);
    ASSERT_EQ(style.gradient->stops.size(), 2u);
    EXPECT_EQ(style.gradient->stops[0]->offset, 0.0f);
    EXPECT_TRUE(style.gradient->stops[0]->color.IsEqual(rgb(0, 0, 0)));
    EXPECT_EQ(style.gradient->stops[0]->opacity, 1.0f);
    EXPECT_EQ(style.gradient->stops[1]->offset, 1.0f);
    EXPECT_TRUE(style.gradient->stops[1]->color.IsEqual(rgb(1, 1, 1)));
    EXPECT_EQ(style.gradient->stops[1]->opacity, 1.0f);
}

TEST(AppearanceStyle, GradientFillsStoreAndPlace) {
    CQB_VemoAppearanceStyle style;
    style.gradient->SetStop(0.5f, rgb(1, 0, 0), 1.0f);
    auto without = appearance_style_shape();
    without->fill_type = kFillGradient;
    style.StoreFillFrom(*without);
    EXPECT_EQ(style.fill_type, 3);
    EXPECT_EQ(style.gradient->stops.size(), 3u) << "the record's gradient is kept";

    auto target = appearance_style_shape(96, 0, 288, 96);
    style.ApplyFillTo(*target);
    ASSERT_NE(target->gradient, nullptr);
    EXPECT_DOUBLE_EQ(target->gradient->base_start.x, 96);
    EXPECT_DOUBLE_EQ(target->gradient->base_end.x, 288);
    EXPECT_DOUBLE_EQ(target->gradient->base_start.y, 48);
    EXPECT_EQ(target->gradient->stops.size(), 3u);
}

TEST(AppearanceStyle, PenIsCopiedAndCleared) {
    CQB_VemoAppearanceStyle style;
    CQB_VemoPen pen;
    pen.name.Set(L"Fine");
    style.SetPen(&pen);
    style.stroke_type = 2;
    auto s = appearance_style_shape();
    style.ApplyStrokeTo(*s);
    ASSERT_NE(s->pen, nullptr);
    EXPECT_NE(s->pen.get(), style.pen.get());
    EXPECT_TRUE(s->pen->IsEqual(pen));
    style.SetPen(nullptr);
    EXPECT_EQ(style.pen, nullptr);
}

TEST(AppearanceStyle, ApplyingValuesTheObjectHasChangesNothing) {
    CQB_VemoAppearanceStyle style;
    auto s = appearance_style_shape();
    style.ApplyFillTo(*s);
    style.ApplyStrokeTo(*s);
    g_change_counter = 0;
    style.ApplyFillTo(*s);
    style.ApplyStrokeTo(*s);
    EXPECT_EQ(g_change_counter, 0u);
}

TEST(AppearanceStyle, StoreAndApplyAppearanceByFlags) {
    struct Case {
        std::uint32_t flags;
        bool fill;
        bool stroke;
    };
    for (const Case c : {Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
        CQB_VemoAppearanceStyle style;
        auto s = appearance_style_shape();
        s->fill_color = rgb(1, 0, 0);
        s->stroke_width = 4;
        s->StoreAppearance(style, c.flags);
        EXPECT_EQ(style.fill_color.IsEqual(rgb(1, 0, 0)), c.fill) << c.flags;
        EXPECT_EQ(style.stroke_width == 4.0, c.stroke) << c.flags;

        auto t = appearance_style_shape();
        t->fill_color = rgb(0, 0, 1);
        t->stroke_width = 2;
        t->gradient = std::make_unique<CQB_VemoGradient>(false);
        CQB_VemoGradient* kept = t->gradient.get();
        style.fill_type = kFillGradient;
        t->ApplyAppearance(style, c.flags);
        EXPECT_EQ(t->fill_color.IsEqual(rgb(0, 0, 1)), !c.fill) << c.flags;
        EXPECT_EQ(t->fill_type == kFillGradient, c.fill) << c.flags;
        EXPECT_EQ(t->stroke_width == style.stroke_width, c.stroke) << c.flags;
        EXPECT_EQ(t->gradient.get(), kept) << "no gradient is copied";
    }
}

TEST(AppearanceStyle, GlobalRecordIsOneAndStartsAtDefaults) {
    CQB_VemoAppearanceStyle& a = GetGlobalAppearanceStyle();
    EXPECT_EQ(&a, &GetGlobalAppearanceStyle());
    ASSERT_NE(a.gradient, nullptr);
    EXPECT_EQ(a.gradient->stops.size(), 2u);
}

}  // namespace
