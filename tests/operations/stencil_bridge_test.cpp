// Stencil bridge: welds and cuts against Clipper's own booleans, texts, misses and failed welds.
#include "operations/stencil_bridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "geometry/kit/display_units.h"
#include "geometry/kit/matrix.h"
#include "tests/operations/operation_fixtures.h"
#include "tests/operations/operation_helpers.h"

namespace {

using operations_test::polygons_of;

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

class StencilBridge : public ::testing::Test {
protected:
    void SetUp() override { tarnix::geometry::set_display_unit_scale(1.0); }
    void TearDown() override { tarnix::geometry::set_display_unit_scale(kInternalUnitsPerInch); }
};

CQB_VemoObject* stencil_bridge_add(CQB_VemoObject& parent, std::unique_ptr<CQB_VemoObject> object) {
    CQB_VemoObject* raw = object.get();
    parent.AdoptChild(std::move(object));
    return raw;
}

// The letter "O": a ring between radii 50 and 30 (even-odd).
std::unique_ptr<CQB_VemoObject> letter_o() {
    auto o = circle_shape(0, 0, 50);
    o->path_list.AddEllipse({-30, -30, 30, 30});
    o->name.Set(L"O");
    return o;
}

double stencil_bridge_clipper_area(const std::vector<CQB_VemoObject*>& subjects,
                                   CQB_VemoObject* clip, ClipperLib::ClipType type) {
    ClipperLib::Clipper clipper;
    for (CQB_VemoObject* subject : subjects) {
        clipper.AddPaths(polygons_of(subject), ClipperLib::ptSubject, true);
    }
    clipper.AddPaths(polygons_of(clip), ClipperLib::ptClip, true);
    IntPolygons out;
    clipper.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0;
    for (const auto& p : out) {
        area += ClipperLib::Area(p);
    }
    return std::fabs(area) / (kPolygonScale * kPolygonScale);
}

TEST_F(StencilBridge, BandIsARectangleCentredOnTheLine) {
    struct Case {
        CQB_Point<double> start, end;
        double width, scale;
        double x1, y1, x2, y2;  // expected bounds, internal units
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, 2, 1.0, 0, -1, 10, 1},
        {{5, 0}, {5, 20}, 4, 1.0, 3, 0, 7, 20},
        {{0, 0}, {1, 0}, 0.1, 96.0, 0, -4.8, 96, 4.8},
    };
    for (const Case& c : cases) {
        tarnix::geometry::set_display_unit_scale(c.scale);
        auto band = CQB_VemoObjectUtilsStencilBridge::BuildBand(c.start, c.end, c.width);
        ASSERT_EQ(band->path_list.subPaths.size(), 1u);
        EXPECT_TRUE(band->path_list.subPaths[0]->closed);
        const auto& b = band->GetBounds();
        EXPECT_NEAR(b.x1, c.x1, 1e-9);
        EXPECT_NEAR(b.y1, c.y1, 1e-9);
        EXPECT_NEAR(b.x2, c.x2, 1e-9);
        EXPECT_NEAR(b.y2, c.y2, 1e-9);
        const double length = std::hypot(c.end.x - c.start.x, c.end.y - c.start.y);
        EXPECT_NEAR(area_of(band.get()), length * c.width * c.scale * c.scale, 1e-3);
    }
    // A diagonal band keeps its width: the area is length x width.
    tarnix::geometry::set_display_unit_scale(1.0);
    auto diagonal = CQB_VemoObjectUtilsStencilBridge::BuildBand({0, 0}, {30, 40}, 6);
    EXPECT_NEAR(area_of(diagonal.get()), 50 * 6, 1e-3);
}

TEST_F(StencilBridge, BridgeAcrossTheLetterO) {
    struct Case {
        bool negative;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.negative);
        CQB_VemoPage page(nullptr);
        CQB_VemoObject& root = *page.GetRoot();
        CQB_VemoObject* before = stencil_bridge_add(root, square_shape(200, 200, 210, 210));
        CQB_VemoObject* o = stencil_bridge_add(root, letter_o());
        o->fill_color = CQB_Color::FromColorRef(0x000000FF);
        auto band = CQB_VemoObjectUtilsStencilBridge::BuildBand({-60, 0}, {60, 0}, 10);
        const double expected =
            c.negative ? stencil_bridge_clipper_area({o}, band.get(), ClipperLib::ctDifference)
                       : stencil_bridge_clipper_area({o}, band.get(), ClipperLib::ctUnion);

        CQB_VemoObjectUtilsStencilBridge operation;
        operation.AddObject(o, 0);
        EXPECT_EQ(operation.Bridge(&page, {-60, 0}, {60, 0}, 10, c.negative), 1);
        EXPECT_EQ(operation.count, 1);
        EXPECT_TRUE(operation.pending.empty());
        ASSERT_EQ(root.children.size(), 2u);
        EXPECT_EQ(root.GetChild(0), before);
        CQB_VemoObject* result = root.GetChild(1);
        EXPECT_NEAR(area_of(result), expected, expected * 0.01);
        EXPECT_TRUE(result->fill_color.IsEqual(CQB_Color::FromColorRef(0x000000FF)));
        if (c.negative) {
            // Two C-shaped halves, the gap 10 wide through both sides of the ring.
            EXPECT_EQ(closed_count(*result), 2);
            EXPECT_EQ(name_of(*result), L"O");
        } else {
            // The band sticks out 10 on each side; the counter is split in two.
            EXPECT_NEAR(result->GetBounds().x1, -60, 0.5);
            EXPECT_NEAR(result->GetBounds().x2, 60, 0.5);
            EXPECT_EQ(closed_count(*result), 3);
        }
    }
}

TEST_F(StencilBridge, BridgeAcrossTwoSeparateShapesWeldsAllIntoOne) {
    CQB_VemoPage page(nullptr);
    CQB_VemoObject& root = *page.GetRoot();
    CQB_VemoObject* a = stencil_bridge_add(root, square_shape(0, 0, 20, 20));
    CQB_VemoObject* b = stencil_bridge_add(root, square_shape(40, 0, 60, 20));
    a->fill_color = CQB_Color::FromColorRef(0x00123456);
    CQB_VemoObjectUtilsStencilBridge operation;
    operation.AddObject(a, 0);
    operation.AddObject(b, 0);
    EXPECT_EQ(operation.Bridge(&page, {10, 10}, {50, 10}, 4, false), 2);
    ASSERT_EQ(root.children.size(), 1u);
    CQB_VemoObject* weld = root.GetChild(0);
    // 400 + 400 + the 20 x 4 between the squares.
    EXPECT_NEAR(area_of(weld), 880, 0.5);
    EXPECT_EQ(closed_count(*weld), 1);
    EXPECT_TRUE(weld->fill_color.IsEqual(CQB_Color::FromColorRef(0x00123456)));
}

std::unique_ptr<CQB_VemoObject> three_glyph_text() {
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    const double lefts[] = {0, 40, 80};
    for (double left : lefts) {
        auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
        glyph->path_list.AddRectangle(left, 0, left + 20, 20);
        glyph->name.Set(L"g");
        glyph->UpdateBoundsFromPaths();
        text->AdoptChild(std::move(glyph));
    }
    text->UpdateBoundsFromChildren();
    return text;
}

TEST_F(StencilBridge, GlyphsTheBandMissesStayAsShapesInAGroup) {
    struct Case {
        bool negative;
        double touched_area;  // worked: the middle glyph 20 x 20 with a band 4 wide over it
    };
    const Case cases[] = {{false, 400 + 2 * 4 * 10}, {true, 400 - 4 * 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.negative);
        CQB_VemoPage page(nullptr);
        CQB_VemoObject& root = *page.GetRoot();
        CQB_VemoObject* first = stencil_bridge_add(root, square_shape(300, 300, 310, 310));
        CQB_VemoObject* text = stencil_bridge_add(root, three_glyph_text());
        CQB_VemoObject* last = stencil_bridge_add(root, square_shape(400, 300, 410, 310));
        CQB_VemoObjectUtilsStencilBridge operation;
        operation.AddObject(text, 0);
        // A vertical band through the middle glyph only, 10 beyond it at both ends.
        EXPECT_EQ(operation.Bridge(&page, {50, -10}, {50, 30}, 4, c.negative), 1);
        ASSERT_GE(root.children.size(), 3u);
        EXPECT_EQ(root.GetChild(0), first);
        CQB_VemoObject* group = root.GetChild(1);
        EXPECT_EQ(group->kind, static_cast<std::uint32_t>(kKindGroup));
        EXPECT_EQ(root.GetChild(2), last);
        if (c.negative) {
            ASSERT_EQ(group->children.size(), 3u);
            EXPECT_NEAR(area_of(group->GetChild(0)), 400, 0.5);
            EXPECT_NEAR(area_of(group->GetChild(1)), c.touched_area, 0.5);
            EXPECT_EQ(closed_count(*group->GetChild(1)), 2);
            EXPECT_NEAR(area_of(group->GetChild(2)), 400, 0.5);
        } else {
            ASSERT_EQ(group->children.size(), 2u);
            EXPECT_NEAR(area_of(group->GetChild(0)), 400, 0.5);
            EXPECT_NEAR(area_of(group->GetChild(1)), 400, 0.5);
            EXPECT_EQ(name_of(*group->GetChild(0)), L"g");
            ASSERT_EQ(root.children.size(), 4u);
            EXPECT_NEAR(area_of(root.GetChild(3)), c.touched_area, 0.5);
        }
    }
}

TEST_F(StencilBridge, BandThatTouchesNothingChangesNothing) {
    for (bool negative : {false, true}) {
        SCOPED_TRACE(negative);
        CQB_VemoPage page(nullptr);
        CQB_VemoObject& root = *page.GetRoot();
        CQB_VemoObject* a = stencil_bridge_add(root, square_shape(0, 0, 20, 20));
        CQB_VemoObject* o = stencil_bridge_add(root, letter_o());
        CQB_VemoObjectUtilsStencilBridge operation;
        operation.AddObject(a, 0);
        operation.AddObject(o, 0);
        EXPECT_EQ(operation.Bridge(&page, {100, 100}, {200, 100}, 5, negative), 0);
        EXPECT_EQ(operation.count, 0);
        ASSERT_EQ(root.children.size(), 2u);
        EXPECT_EQ(root.GetChild(0), a);
        EXPECT_EQ(root.GetChild(1), o);
    }
}

TEST_F(StencilBridge, WidthsWithoutBandChangeNothing) {
    const double widths[] = {0.0, -4.0, std::nan(""), std::numeric_limits<double>::infinity()};
    for (double width : widths) {
        for (bool negative : {false, true}) {
            SCOPED_TRACE(width);
            SCOPED_TRACE(negative);
            CQB_VemoPage page(nullptr);
            CQB_VemoObject& root = *page.GetRoot();
            CQB_VemoObject* a = stencil_bridge_add(root, square_shape(0, 0, 20, 20));
            CQB_VemoObject* b = stencil_bridge_add(root, square_shape(40, 0, 60, 20));
            CQB_VemoObjectUtilsStencilBridge operation;
            operation.AddObject(a, 0);
            operation.AddObject(b, 0);
            EXPECT_EQ(operation.Bridge(&page, {10, 10}, {50, 10}, width, negative), 0);
            ASSERT_EQ(root.children.size(), 2u);
            EXPECT_EQ(root.GetChild(0), a);
            EXPECT_EQ(root.GetChild(1), b);
            EXPECT_NEAR(area_of(a), 400, 0.01);
            EXPECT_NEAR(area_of(b), 400, 0.01);
        }
    }
}

TEST_F(StencilBridge, FailedWeldPutsEveryObjectBack) {
    // Without a page the weld cannot land: everything collected goes back where it was.
    CQB_VemoPage page(nullptr);
    CQB_VemoObject& root = *page.GetRoot();
    CQB_VemoObject* a = stencil_bridge_add(root, square_shape(40, -40, 60, -20));
    CQB_VemoObject* text = stencil_bridge_add(root, three_glyph_text());
    CQB_VemoObject* group = stencil_bridge_add(
        root, group_of(square_shape(0, 100, 20, 120), square_shape(45, 100, 65, 120)));
    // The group is moved: the detached square must come back without the move folded in twice.
    group->transform = tarnix::geometry::translation(3, 0);
    CQB_VemoObject* inner_first = group->GetChild(0);
    CQB_VemoObject* inner_second = group->GetChild(1);
    const tarnix::geometry::Box second_before = inner_second->GetBounds();
    CQB_VemoObject* middle_glyph = text->GetChild(1);
    CQB_VemoObjectUtilsStencilBridge operation;
    operation.AddObject(a, 0);
    operation.AddObject(text, 0);
    operation.AddObject(group, 0);
    // A band through the square, the middle glyph and the group's second square.
    EXPECT_EQ(operation.Bridge(nullptr, {50, -50}, {50, 130}, 4, false), 0);
    EXPECT_EQ(operation.count, 0);
    EXPECT_TRUE(operation.pending.empty());
    ASSERT_EQ(root.children.size(), 3u);
    EXPECT_EQ(root.GetChild(0), a);
    EXPECT_EQ(root.GetChild(1), text);
    EXPECT_EQ(root.GetChild(2), group);
    ASSERT_EQ(text->children.size(), 3u);
    EXPECT_EQ(text->GetChild(1), middle_glyph);
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_EQ(group->GetChild(0), inner_first);
    EXPECT_EQ(group->GetChild(1), inner_second);
    EXPECT_NEAR(inner_second->GetBounds().x1, second_before.x1, 1e-6);
    EXPECT_NEAR(inner_second->GetBounds().x2, second_before.x2, 1e-6);
    EXPECT_NEAR(area_of(a), 400, 1e-6);
}

}  // namespace
