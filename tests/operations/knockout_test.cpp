// Knockout: back and front pieces against Clipper's own booleans, offsets, order and ownership.
#include "operations/knockout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/kit/display_units.h"
#include "tests/operations/operation_fixtures.h"
#include "tests/operations/operation_helpers.h"

namespace {

using operations_test::polygons_of;

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

class Knockout : public ::testing::Test {
protected:
    void SetUp() override { tarnix::geometry::set_display_unit_scale(kInternalUnitsPerInch); }
    void TearDown() override { tarnix::geometry::set_display_unit_scale(kInternalUnitsPerInch); }
};

// A five-pointed star centred on the origin, closed.
std::unique_ptr<CQB_VemoObject> star_shape(double outer, double inner, int order) {
    auto star = new_shape();
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = M_PI / 2 + i * M_PI / 5;
        if (i == 0) {
            star->path_list.MoveTo(r * std::cos(a), r * std::sin(a), 0);
        } else {
            star->path_list.LineTo(r * std::cos(a), r * std::sin(a));
        }
    }
    star->path_list.FinishOpenSubPath(0);
    star->path_list.subPaths[0]->Close();
    star->path_list.RefreshBoundsAndNotify();
    star->order = order;
    return star;
}

double area_of_polygons(const IntPolygons& polygons) {
    double area = 0;
    for (const auto& p : polygons) {
        area += ClipperLib::Area(p);
    }
    return std::fabs(area) / (kPolygonScale * kPolygonScale);
}

IntPolygons clip(const IntPolygons& a, const IntPolygons& b, ClipperLib::ClipType type) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    IntPolygons out;
    clipper.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

IntPolygons grow(const IntPolygons& a, double distance) {
    ClipperLib::ClipperOffset offset(8.0);
    offset.AddPaths(a, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    IntPolygons out;
    offset.Execute(out, distance * kPolygonScale);
    return out;
}

CQB_VemoObject* child_named(CQB_VemoObject* layer, const wchar_t* name, int nth = 0) {
    for (const auto& child : layer->children) {
        if (name_of(*child) == name && nth-- == 0) {
            return child.get();
        }
    }
    return nullptr;
}

TEST_F(Knockout, StarInFrontOfCircle) {
    struct Case {
        const char* what;
        double star_radius;  // internal units; the circle's radius is 180
        double offset;       // inches
    };
    const Case cases[] = {
        {"offset 0, tips outside the circle", 220, 0.0},
        {"offset 0, star inside", 150, 0.0},
        {"offset 0.1: hole grown, whole star in front", 150, 0.1},
        {"offset -0.1: hole star-shaped, front shrunk", 150, -0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto circle = circle_shape(0, 0, 180, 1);
        auto star = star_shape(c.star_radius, c.star_radius * 0.4, 2);
        star->fill_color = CQB_Color::FromColorRef(0x0000FF00);
        star->stroke_color = CQB_Color::FromColorRef(0x00FF0000);
        circle->fill_color = CQB_Color::FromColorRef(0x000000FF);
        const double circle_area = area_of(circle.get());
        const double star_area = area_of(star.get());

        CQB_VemoObjectUtilsKnockout operation;
        operation.AddObject(star.get(), 0);
        operation.AddObject(circle.get(), 0);
        std::unique_ptr<CQB_VemoObject> layer = operation.Knockout(c.offset);
        ASSERT_TRUE(layer);
        EXPECT_EQ(name_of(*layer), L"<Knockout>");
        EXPECT_EQ(layer->kind, static_cast<std::uint32_t>(kKindLayer));
        ASSERT_EQ(layer->children.size(), 2u);
        EXPECT_EQ(name_of(*layer->GetChild(0)), L"Back");
        EXPECT_EQ(name_of(*layer->GetChild(1)), L"Front");

        const IntPolygons c_poly = polygons_of(circle.get());
        const IntPolygons s_poly = polygons_of(star.get());
        const double d = c.offset * kInternalUnitsPerInch;
        const IntPolygons hole = d > 0 ? grow(s_poly, d) : s_poly;
        const double back_expected = area_of_polygons(clip(c_poly, hole, ClipperLib::ctDifference));
        const IntPolygons front_source = d < 0 ? grow(s_poly, d) : s_poly;
        const double front_expected =
            area_of_polygons(clip(front_source, c_poly, ClipperLib::ctIntersection));

        const double back = result_children_area(layer->GetChild(0));
        const double front = result_children_area(layer->GetChild(1));
        EXPECT_NEAR(back, back_expected, back_expected * 0.005);
        EXPECT_NEAR(front, front_expected, front_expected * 0.005);
        if (c.offset > 0) {
            EXPECT_LT(back, circle_area - star_area - 1.0);
            EXPECT_NEAR(front, star_area, star_area * 0.005);
        }
        if (c.offset < 0) {
            EXPECT_LT(front, star_area - 1.0);
            EXPECT_NEAR(back, circle_area - star_area, (circle_area - star_area) * 0.005);
        }
        // The front piece carries the star's fill and stroke.
        CQB_VemoObject* front_group = layer->GetChild(1);
        ASSERT_FALSE(front_group->children.empty());
        for (const auto& piece : front_group->children) {
            EXPECT_TRUE(piece->fill_color.IsEqual(star->fill_color));
            EXPECT_TRUE(piece->stroke_color.IsEqual(star->stroke_color));
        }
    }
}

TEST_F(Knockout, FewerThanTwoSourcesGiveNull) {
    auto circle = circle_shape(0, 0, 10);
    CQB_VemoObjectUtilsKnockout none;
    EXPECT_EQ(none.Knockout(0), nullptr);
    CQB_VemoObjectUtilsKnockout one;
    one.AddObject(circle.get(), 0);
    EXPECT_EQ(one.Knockout(0), nullptr);
}

TEST_F(Knockout, ThreeBacksInBackToFrontOrderBeforeTheFront) {
    // Added out of order; the front square (order 9) covers the left half of each back.
    auto a = square_shape(0, 0, 100, 100, 3);
    auto b = square_shape(0, 200, 100, 260, 1);
    auto c = square_shape(0, 400, 100, 420, 2);
    auto front = square_shape(-10, -10, 50, 500, 9);
    CQB_VemoObjectUtilsKnockout operation;
    operation.AddObject(front.get(), 0);
    operation.AddObject(a.get(), 0);
    operation.AddObject(b.get(), 0);
    operation.AddObject(c.get(), 0);
    std::unique_ptr<CQB_VemoObject> layer = operation.Knockout(0);
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->children.size(), 4u);
    // Back to front: b (order 1, 100 x 60), c (order 2, 100 x 20), a (order 3, 100 x 100).
    struct Expected {
        const wchar_t* name;
        double area;
    };
    const Expected expected[] = {
        {L"Back", 50 * 60}, {L"Back", 50 * 20}, {L"Back", 50 * 100}, {L"Front", 50 * 180}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(name_of(*layer->GetChild(i)), expected[i].name);
        EXPECT_NEAR(result_children_area(layer->GetChild(i)), expected[i].area, 1.0);
    }
}

TEST_F(Knockout, SourcesAreUnchangedAndTheCallerOwnsTheResult) {
    auto layer = new_layer();
    auto circle = circle_shape(0, 0, 180, 1);
    auto star = star_shape(150, 60, 2);
    CQB_VemoObject* c = circle.get();
    CQB_VemoObject* s = star.get();
    layer->AdoptChild(std::move(circle));
    layer->AdoptChild(std::move(star));
    const double circle_area = area_of(c);
    const double star_area = area_of(s);
    CQB_VemoObjectUtilsKnockout operation;
    operation.AddObject(c, 0);
    operation.AddObject(s, 0);
    std::unique_ptr<CQB_VemoObject> result = operation.Knockout(0.1);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->parent, nullptr);
    ASSERT_EQ(layer->children.size(), 2u);
    EXPECT_EQ(layer->GetChild(0), c);
    EXPECT_EQ(layer->GetChild(1), s);
    EXPECT_DOUBLE_EQ(area_of(c), circle_area);
    EXPECT_DOUBLE_EQ(area_of(s), star_area);
    EXPECT_EQ(c->order, 1);
    EXPECT_EQ(s->order, 2);
}

TEST_F(Knockout, FrontAwayFromTheBacksLeavesThemWholeAndAnEmptyFront) {
    auto back = square_shape(0, 0, 100, 100, 1);
    auto front = square_shape(200, 0, 300, 100, 2);
    CQB_VemoObjectUtilsKnockout operation;
    operation.AddObject(back.get(), 0);
    operation.AddObject(front.get(), 0);
    std::unique_ptr<CQB_VemoObject> layer = operation.Knockout(0);
    ASSERT_TRUE(layer);
    ASSERT_NE(child_named(layer.get(), L"Back"), nullptr);
    EXPECT_NEAR(result_children_area(child_named(layer.get(), L"Back")), 100 * 100, 1.0);
    CQB_VemoObject* f = child_named(layer.get(), L"Front");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->children.empty());
}

}  // namespace
