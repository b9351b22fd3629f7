// Stroke to outline: frames, names, dashes, groups, texts and the miter limit.
#include "operations/stroke_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "document/fills/line_style.h"
#include "document/text/text_object.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

CQB_VemoLineStyle style_of(std::initializer_list<double> lengths) {
    CQB_VemoLineStyle style;
    int i = 0;
    for (double l : lengths) {
        style.lengths[i++] = l;
    }
    style.count = i;
    return style;
}

// The band of a closed outline, straight from Clipper: outward minus inward offset.
double band_area(CQB_VemoObject* object, double half_width) {
    IntPolygons closed, open;
    CQB_VemoClipperOptions options;
    ClipperConvertObject(object, &closed, &open, options);
    IntPolygons outer, inner;
    ClipperLib::ClipperOffset offset(8.0);
    offset.AddPaths(closed, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    offset.Execute(outer, half_width * kPolygonScale);
    offset.Execute(inner, -half_width * kPolygonScale);
    double area = 0;
    for (const auto& p : outer)
        area += ClipperLib::Area(p);
    for (const auto& p : inner)
        area -= ClipperLib::Area(p);
    return std::fabs(area) / (kPolygonScale * kPolygonScale);
}

TEST(StrokePath, RectanglesBecomeFrames) {
    struct Case {
        const wchar_t* name;
        double width;
        double area;  // worked: (10 + w)^2 - (10 - w)^2
        const wchar_t* expected_name;
    };
    const Case cases[] = {
        {L"R", 2.0, 144.0 - 64.0, L"R (stroke)"},
        {nullptr, 2.0, 80.0, L" (stroke)"},
        {L"thin", 0.5, 10.5 * 10.5 - 9.5 * 9.5, L"thin (stroke)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto layer = new_layer();
        layer->AdoptChild(square_shape(-5, -5, -1, -1));
        auto owned = square_shape(0, 0, 10, 10);
        CQB_VemoObject* r = owned.get();
        if (c.name != nullptr) {
            r->name.Set(c.name);
        }
        r->stroke_width = c.width;
        r->stroke_color = CQB_Color::FromColorRef(0x00140AC8);
        layer->AdoptChild(std::move(owned));
        layer->AdoptChild(square_shape(20, 20, 30, 30));

        const double direct = band_area(r, c.width / 2);
        CQB_VemoObjectUtilsStrokePath operation;
        ASSERT_TRUE(operation.StrokeToOutline(r));
        ASSERT_EQ(layer->children.size(), 3u);
        CQB_VemoObject* frame = layer->GetChild(1);
        EXPECT_NEAR(area_of(frame), c.area, 0.05);
        EXPECT_NEAR(area_of(frame), direct, 0.05);
        EXPECT_EQ(frame->path_list.subPaths.size(), 2u);
        EXPECT_EQ(name_of(*frame), c.expected_name);
        EXPECT_EQ(frame->stroke_type, static_cast<std::uint32_t>(kStrokeNone));
        EXPECT_TRUE(frame->fill_color.IsEqual(CQB_Color::FromColorRef(0x00140AC8)));
        EXPECT_NEAR(frame->GetBounds().x1, -c.width / 2, 0.02);
        EXPECT_NEAR(frame->GetBounds().x2, 10 + c.width / 2, 0.02);
    }
}

// The band of a closed outline at a miter limit, straight from Clipper.
double band_area_at(CQB_VemoObject* object, double half_width, double miter) {
    IntPolygons closed, open;
    CQB_VemoClipperOptions options;
    ClipperConvertObject(object, &closed, &open, options);
    IntPolygons outer, inner;
    ClipperLib::ClipperOffset offset(miter);
    offset.AddPaths(closed, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    offset.Execute(outer, half_width * kPolygonScale);
    offset.Execute(inner, -half_width * kPolygonScale);
    double area = 0;
    for (const auto& p : outer)
        area += ClipperLib::Area(p);
    for (const auto& p : inner)
        area -= ClipperLib::Area(p);
    return std::fabs(area) / (kPolygonScale * kPolygonScale);
}

TEST(StrokePath, MiterLimitIsJustUnderTheObjects) {
    // The sharp corner of this triangle needs a limit of 1 / sin(7.1 deg) = 8.1: 8.2 x 0.99
    // squares it off, 10 x 0.99 keeps the mitre.
    const double miters[] = {8.2, 10.0};
    for (double miter : miters) {
        SCOPED_TRACE(miter);
        auto layer = new_layer();
        auto owned = new_shape();
        owned->path_list.MoveTo(0, 0, 0);
        owned->path_list.LineTo(40, 0);
        owned->path_list.LineTo(0, 10);
        owned->path_list.FinishOpenSubPath(0);
        owned->path_list.subPaths[0]->Close();
        owned->path_list.RefreshBoundsAndNotify();
        CQB_VemoObject* r = owned.get();
        r->stroke_width = 2.0;
        r->stroke_miter = miter;
        layer->AdoptChild(std::move(owned));
        const double expected = band_area_at(r, 1.0, miter * 0.99);
        CQB_VemoObjectUtilsStrokePath operation;
        ASSERT_TRUE(operation.StrokeToOutline(r));
        EXPECT_NEAR(area_of(layer->GetChild(0)), expected, 0.05);
    }
}

TEST(StrokePath, DashedCircleGivesOnePiecePerDash) {
    auto layer = new_layer();
    // Circumference 2 pi 10 = 62.83: dashes of 5 every 10 give 7 dashes, but the last one
    // (60 to 62.83) runs on into the first at the start point, so their bands form one piece.
    auto owned = circle_shape(0, 0, 10);
    CQB_VemoObject* circle = owned.get();
    CQB_VemoLineStyle style = style_of({5, 5});
    circle->dash_style = &style;
    circle->stroke_width = 1.0;
    layer->AdoptChild(std::move(owned));
    CQB_VemoObjectUtilsStrokePath operation;
    ASSERT_TRUE(operation.StrokeToOutline(circle));
    ASSERT_EQ(layer->children.size(), 1u);
    CQB_VemoObject* pieces = layer->GetChild(0);
    EXPECT_EQ(closed_count(*pieces), 6);
    EXPECT_EQ(open_count(*pieces), 0);
    EXPECT_EQ(pieces->dash_style, nullptr);
    // Six dashes of 5 and one of 2.83, each about 1 wide (round ends of the dash are square).
    EXPECT_NEAR(area_of(pieces), 32.83, 1.5);
}

TEST(StrokePath, GroupIsProcessedChildByChild) {
    auto layer = new_layer();
    auto group = group_of(square_shape(0, 0, 10, 10), square_shape(20, 0, 30, 10));
    CQB_VemoObject* g = group.get();
    for (auto& child : g->children) {
        child->stroke_width = 2.0;
    }
    layer->AdoptChild(std::move(group));
    CQB_VemoObjectUtilsStrokePath operation;
    ASSERT_TRUE(operation.StrokeToOutline(g));
    ASSERT_EQ(layer->children.size(), 1u);
    EXPECT_EQ(layer->GetChild(0), g);
    EXPECT_EQ(g->kind, static_cast<std::uint32_t>(kKindGroup));
    ASSERT_EQ(g->children.size(), 2u);
    for (auto& child : g->children) {
        EXPECT_NEAR(area_of(child.get()), 80.0, 0.05);
        EXPECT_EQ(name_of(*child), L" (stroke)");
    }
}

TEST(StrokePath, TextsAndNullAreRefused) {
    CQB_VemoObjectUtilsStrokePath operation;
    EXPECT_FALSE(operation.StrokeToOutline(nullptr));
    auto layer = new_layer();
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    CQB_VemoObject* t = text.get();
    layer->AdoptChild(std::move(text));
    EXPECT_FALSE(operation.StrokeToOutline(t));
    EXPECT_EQ(layer->GetChild(0), t);
}

TEST(StrokePath, NoOutlineLeavesTheObject) {
    auto layer = new_layer();
    auto owned = new_shape();
    CQB_VemoObject* empty = owned.get();
    empty->name.Set(L"E");
    CQB_VemoLineStyle style = style_of({5, 5});
    empty->dash_style = &style;
    layer->AdoptChild(std::move(owned));
    CQB_VemoObjectUtilsStrokePath operation;
    EXPECT_TRUE(operation.StrokeToOutline(empty));
    ASSERT_EQ(layer->children.size(), 1u);
    EXPECT_EQ(layer->GetChild(0), empty);
    EXPECT_EQ(name_of(*empty), L"E");
    EXPECT_EQ(empty->stroke_type, static_cast<std::uint32_t>(kStrokeColor));
}

// Widths that give no band leave the shape as it was rather than putting an empty shape in its
// place.
TEST(StrokePath, WidthsWithoutBandLeaveTheShape) {
    const double widths[] = {0.0, -2.0, std::nan(""), std::numeric_limits<double>::infinity()};
    for (double width : widths) {
        SCOPED_TRACE(width);
        auto layer = new_layer();
        auto owned = square_shape(0, 0, 100, 100);
        CQB_VemoObject* r = owned.get();
        r->name.Set(L"R");
        r->stroke_width = width;
        layer->AdoptChild(std::move(owned));
        CQB_VemoObjectUtilsStrokePath operation;
        EXPECT_TRUE(operation.StrokeToOutline(r));
        ASSERT_EQ(layer->children.size(), 1u);
        EXPECT_EQ(layer->GetChild(0), r);
        EXPECT_EQ(name_of(*r), L"R");
        EXPECT_EQ(r->stroke_type, static_cast<std::uint32_t>(kStrokeColor));
        EXPECT_NEAR(area_of(r), 10000.0, 0.01);
    }
}

}  // namespace
