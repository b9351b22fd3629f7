// The SVG importer's paint: colour, none and gradient fills, strokes with width and opacity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/fills/gradient.h"
#include "document/fills/line_style.h"
#include "document/objects/object.h"
#include "formats/svg/svg_importer.h"

namespace {

struct SvgImportPaintImport {
    CQB_VemoObjectImporterSvg importer;
    std::unique_ptr<CQB_VemoObject> result;
    CQB_VemoObject* shape = nullptr;
};

void svg_import_paint_first_leaf(CQB_VemoObject* o, CQB_VemoObject*& out) {
    if (out == nullptr && o->children.empty()) {
        out = o;
    }
    for (auto& c : o->children) {
        svg_import_paint_first_leaf(c.get(), out);
    }
}

// One shape in a 100 x 100 user-unit document at 96 units per inch, so user units stay as they
// are.
std::unique_ptr<SvgImportPaintImport> import_shape(const std::string& body) {
    auto r = std::make_unique<SvgImportPaintImport>();
    const std::string text =
        "<svg xmlns='http://www.w3.org/2000/svg' width='100px' height='100px' "
        "viewBox='0 0 100 100'>" +
        body + "</svg>";
    r->result = r->importer.ImportFromMemory(text.data(), static_cast<int>(text.size()), 0);
    if (r->result) {
        svg_import_paint_first_leaf(r->result.get(), r->shape);
    }
    return r;
}

// Where the import put user space: a 100 x 100 rect at the origin fixes the scale and corner.
struct Placement {
    double scale = 1, left = 0, top = 0;
    double x(double user) const { return left + scale * user; }
    double y(double user) const { return top + scale * user; }
};

Placement placement_of(CQB_VemoObject& shape) {
    const CQB_VemoObject::Box& b = shape.bounds;
    return {(b.x2 - b.x1) / 100, b.x1, b.y1};
}

struct FillCase {
    const char* attributes;
    std::uint32_t fillType;
    double red, green, blue, alpha;
};

TEST(SvgImportPaint, FillsOfColourAndNone) {
    const FillCase cases[] = {
        {"fill='#ff8000'", 1, 1, 128 / 255.0, 0, 1},
        {"fill='#ff8000' fill-opacity='0.25'", 1, 1, 128 / 255.0, 0, 0.25},
        {"fill='none' stroke='black'", 0, 1, 1, 1, 1},
        {"", 1, 0, 0, 0, 1},
        // The style attribute outranks presentation attributes; alone, an attribute applies.
        {"fill='green' style='fill:red'", 1, 1, 0, 0, 1},
        {"style='fill-opacity:0.5' fill='#ff8000'", 1, 1, 128 / 255.0, 0, 0.5},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto r = import_shape(std::string("<rect width='10' height='10' ") + c.attributes + "/>");
        ASSERT_NE(r->shape, nullptr);
        std::uint32_t type = 99;
        r->shape->GetFillType(&type);
        EXPECT_EQ(type, c.fillType);
        CQB_Color colour;
        r->shape->GetFillColor(&colour);
        EXPECT_NEAR(colour.red, c.red, 1e-5);
        EXPECT_NEAR(colour.green, c.green, 1e-5);
        EXPECT_NEAR(colour.blue, c.blue, 1e-5);
        if (c.fillType == 1) {
            double alpha = -1;
            r->shape->GetFillAlpha(&alpha);
            EXPECT_NEAR(alpha, c.alpha, 1e-9);
        }
    }
}

TEST(SvgImportPaint, StrokesTakeWidthAndOpacity) {
    struct Case {
        const char* attributes;
        std::uint32_t strokeType;
        double width, alpha;
    };
    const Case cases[] = {
        {"stroke='#0000ff' stroke-width='3' stroke-opacity='0.5'", 1, 3, 0.5},
        {"stroke='#0000ff' stroke-width='1in'", 1, 96, 1},
        {"stroke='none' stroke-width='3'", 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto r = import_shape(std::string("<path d='M0 0 L10 10' ") + c.attributes + "/>");
        ASSERT_NE(r->shape, nullptr);
        std::uint32_t type = 99;
        r->shape->GetStrokeType(&type);
        EXPECT_EQ(type, c.strokeType);
        if (c.strokeType == 1) {
            double width = -1, alpha = -1;
            r->shape->GetStrokeWidth(&width);
            r->shape->GetStrokeAlpha(&alpha);
            EXPECT_NEAR(width, c.width, 1e-9);
            EXPECT_NEAR(alpha, c.alpha, 1e-9);
            CQB_Color colour;
            r->shape->GetStrokeColor(&colour);
            EXPECT_NEAR(colour.blue, 1, 1e-9);
            EXPECT_NEAR(colour.red, 0, 1e-9);
        }
    }
}

TEST(SvgImportPaint, DashArraysBecomeLineStyles) {
    struct Case {
        const char* dashes;
        std::vector<double> lengths;  // empty: solid
    };
    const Case cases[] = {
        {"0.5,3", {1, 3}},
        {"1 2 3 4 5 6 7 8 9 10 11 12", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"2 4 6", {2, 4, 6, 2, 4, 6}},
        {"none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dashes);
        ClearLineStyleSets();
        auto r = import_shape(std::string("<path d='M0 0 L50 50' stroke='black' "
                                          "stroke-dasharray='") +
                              c.dashes + "'/>");
        ASSERT_NE(r->shape, nullptr);
        const CQB_VemoLineStyle* dash = r->shape->dash_style;
        if (c.lengths.empty()) {
            EXPECT_EQ(dash, nullptr);
            continue;
        }
        ASSERT_NE(dash, nullptr);
        ASSERT_EQ(dash->count, static_cast<std::int32_t>(c.lengths.size()));
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            EXPECT_DOUBLE_EQ(dash->lengths[i], c.lengths[i]) << i;
        }
    }
    ClearLineStyleSets();
}

TEST(SvgImportPaint, LinearGradientRotated) {
    auto r = import_shape(
        "<defs><linearGradient id='g' x1='0' y1='0' x2='10' y2='0' "
        "gradientUnits='userSpaceOnUse' gradientTransform='rotate(90)'>"
        "<stop offset='1' stop-color='#0000ff'/>"
        "<stop offset='0' stop-color='#ff0000' stop-opacity='0'/>"
        "</linearGradient></defs><rect width='100' height='100' fill='url(#g)'/>");
    ASSERT_NE(r->shape, nullptr);
    const Placement p = placement_of(*r->shape);
    std::uint32_t type = 99;
    r->shape->GetFillType(&type);
    EXPECT_EQ(type, 3u);
    CQB_VemoGradient* g = nullptr;
    r->shape->GetGradient(&g);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->type, CQB_VemoGradient::kLinear);
    // The axis (0,0)-(10,0) turned a quarter, then placed with the shape.
    EXPECT_NEAR(g->start.x, p.x(0), 1e-9);
    EXPECT_NEAR(g->start.y, p.y(0), 1e-9);
    EXPECT_NEAR(g->end.x, p.x(0), 1e-9);
    EXPECT_NEAR(g->end.y, p.y(10), 1e-9);
    ASSERT_EQ(g->stops.size(), 2u);
    EXPECT_FLOAT_EQ(g->stops[0]->offset, 0);
    EXPECT_FLOAT_EQ(g->stops[0]->opacity, 0);
    EXPECT_NEAR(g->stops[0]->color.red, 1, 1e-9);
    EXPECT_FLOAT_EQ(g->stops[1]->offset, 1);
    EXPECT_FLOAT_EQ(g->stops[1]->opacity, 1);
    EXPECT_NEAR(g->stops[1]->color.blue, 1, 1e-9);
    // The rotation as the matrix, followed by the shape's own scale.
    const std::vector<double> rotation = {0, p.scale, 0, -p.scale, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(g->matrix.m[i], rotation[i], 1e-12) << i;
    }
}

TEST(SvgImportPaint, RadialGradientRunsFromTheFocusToTheCircle) {
    auto r = import_shape(
        "<defs><radialGradient id='g' cx='50' cy='40' r='20' fx='45' "
        "gradientUnits='userSpaceOnUse'><stop offset='0' stop-color='#fff'/>"
        "<stop offset='1' stop-color='#000'/></radialGradient></defs>"
        "<rect width='100' height='100' fill='url(#g)'/>");
    ASSERT_NE(r->shape, nullptr);
    const Placement p = placement_of(*r->shape);
    CQB_VemoGradient* g = nullptr;
    r->shape->GetGradient(&g);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->type, CQB_VemoGradient::kRadial);
    EXPECT_NEAR(g->start.x, p.x(45), 1e-9);
    EXPECT_NEAR(g->start.y, p.y(40), 1e-9);
    EXPECT_NEAR(g->start_radius.x, p.x(45), 1e-9);
    EXPECT_NEAR(g->end.x, p.x(50), 1e-9);
    EXPECT_NEAR(g->end.y, p.y(40), 1e-9);
    EXPECT_NEAR(g->end_radius.x, p.x(70), 1e-9);
    EXPECT_NEAR(g->end_radius.y, p.y(40), 1e-9);
    EXPECT_EQ(g->stops.size(), 2u);
}

TEST(SvgImportPaint, BoundingBoxGradientsFollowTheShape) {
    struct Case {
        const char* gradient;
        double x1, y1, x2, y2;  // expected axis in user units
    };
    const Case cases[] = {
        // no attributes: (0%, 0%) to (100%, 0%) of the rect from (20, 10) 60 wide and 40 high
        {"<linearGradient id='g'>", 20, 10, 80, 10},
        {"<linearGradient id='g' x1='0.5' y1='0' x2='0.5' y2='1'>", 50, 10, 50, 50},
        {"<linearGradient id='g' x1='25%' y1='50%' x2='75%' y2='50%'>", 35, 30, 65, 30},
        // the gradient transform works in the box's unit square
        {"<linearGradient id='g' gradientTransform='rotate(90)'>", 20, 10, 20, 50},
        // user space: as written
        {"<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='1' x2='9'>", 1, 0, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gradient);
        auto r = import_shape(std::string("<defs>") + c.gradient +
                              "<stop offset='0' stop-color='#000'/><stop offset='1' "
                              "stop-color='#fff'/></linearGradient></defs><rect x='20' y='10' "
                              "width='60' height='40' fill='url(#g)'/>");
        ASSERT_NE(r->shape, nullptr);
        // The rect is 60 user units wide and starts at (20, 10).
        const CQB_VemoObject::Box& b = r->shape->bounds;
        const double scale = (b.x2 - b.x1) / 60;
        const Placement p{scale, b.x1 - 20 * scale, b.y1 - 10 * scale};
        CQB_VemoGradient* g = nullptr;
        r->shape->GetGradient(&g);
        ASSERT_NE(g, nullptr);
        EXPECT_NEAR(g->start.x, p.x(c.x1), 1e-9);
        EXPECT_NEAR(g->start.y, p.y(c.y1), 1e-9);
        EXPECT_NEAR(g->end.x, p.x(c.x2), 1e-9);
        EXPECT_NEAR(g->end.y, p.y(c.y2), 1e-9);
    }
}

TEST(SvgImportPaint, TextIsLeftOutAndSaidOnce) {
    auto r = import_shape(
        "<text x='10' y='20'>one<tspan x='30'>two</tspan></text><rect width='5' height='5'/>");
    ASSERT_NE(r->result, nullptr);
    EXPECT_EQ(r->importer.GetTextRunCount(), 2);
    ASSERT_EQ(r->importer.GetReport().size(), 1u);
    EXPECT_NE(r->importer.GetReport()[0].find("text"), std::string::npos);
}

}  // namespace
