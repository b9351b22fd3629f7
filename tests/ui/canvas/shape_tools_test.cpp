// The shape tools through the canvas harness with real mouse and key input: each shape measured
// by its bounds and nodes, the release variants, Esc, the options' reshape as its own undo step,
// and a placed shape that was deleted or undone before its options changed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <cairo.h>

#include "core/draw/draw_context.h"
#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "platform/win/win_defs.h"
#include "tests/document/document_support.h"
#include "tests/support/ui/canvas_harness.h"
#include "tests/ui/canvas/canvas_tool_fixture.h"
#include "tests/ui/inch_units.h"
#include "tests/ui/tool_point.h"
#include "ui/canvas/tools/shape_builders.h"
#include "ui/canvas/tools/shape_tools.h"

namespace tarnix::test {
namespace {

using ::win::POINT;
using ::win::VK_DELETE;
using ::win::VK_ESCAPE;
using ::win::VK_SHIFT;

constexpr int kRect = 21;
constexpr int kEllipse = 22;
constexpr int kStar = 23;
constexpr int kArrow = 24;
constexpr int kTriangle = 25;
constexpr int kRounded = 26;
constexpr int kPolygon = 27;
constexpr int kSpiral = 30;

using Names = std::vector<std::string>;

// The anchors of the first outline in inches, a closing copy of the first left out.
std::vector<Point> shape_anchors(const CQB_VemoObject& shape) {
    std::vector<Point> points;
    if (shape.path_list.subPaths.empty()) {
        return points;
    }
    const CQB_VemoSubPath& outline = *shape.path_list.subPaths.front();
    for (const auto& node : outline.nodes) {
        if (!node->IsControl()) {
            points.push_back({node->x / kInchUnits, node->y / kInchUnits});
        }
    }
    if (outline.closed && points.size() > 1 && std::hypot(points.back().x - points[0].x,
                                                          points.back().y - points[0].y) < 1e-9) {
        points.pop_back();
    }
    return points;
}

// A base point through the shape's own matrix, in inches.
Point mapped(const CQB_VemoObject& shape, double x, double y) {
    const auto& m = shape.transform.m;
    return {(x * m[0] + y * m[3] + m[6]) / kInchUnits, (x * m[1] + y * m[4] + m[7]) / kInchUnits};
}

class ShapeTools : public CanvasToolTest {
protected:
    void SetUp() override {
        CanvasToolTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        CQB_AppSettings& s = GetAppSettings();
        s.draw_shape_constain = false;
        s.keep_proportions_by_default = true;
        s.shape_star_pts = 5;
        s.shape_star_radius = 0.5;
        s.shape_poly_corners = 5;
        s.shape_rrect_radius = 0.25;
        s.spiral_tool_values = {};
        s.arrow_shape_tool_values = {};
        harness_->focus();
    }
    CQB_VemoToolUI_Shape& tool() {
        return dynamic_cast<CQB_VemoToolUI_Shape&>(*canvas().activeTool);
    }
    std::uint32_t reference() { return workspace().document().tool_data.shapeInProgress; }
    POINT client(double x, double y) {
        double px = 0;
        double py = 0;
        canvas().DocumentToClient(x, y, &px, &py);
        return POINT{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    }
    void choose(int tool_id) {
        canvas().SetTool(tool_id, true);
        workspace().document().tool_data.tool_kind = tool_id;
    }
    void press(int tool_id, Point from, const CanvasHarness::Modifiers& keys = {}) {
        choose(tool_id);
        harness_->advance(2000);
        harness_->press(client(from.x, from.y), platform::MouseButton::Left, keys);
    }
    void move(Point to, const CanvasHarness::Modifiers& keys = {}) {
        harness_->move(client(to.x, to.y), keys);
    }
    void release(Point at, const CanvasHarness::Modifiers& keys = {}) {
        harness_->release(client(at.x, at.y), platform::MouseButton::Left, keys);
    }
    // Pressed at `from`, moved half way and to `to`, released there.
    void drag(int tool_id, Point from, Point to, const CanvasHarness::Modifiers& keys = {}) {
        press(tool_id, from, keys);
        move({(from.x + to.x) / 2, (from.y + to.y) / 2}, keys);
        move(to, keys);
        release(to, keys);
    }
    // The objects on the page, in the layer's order.
    std::vector<CQB_VemoObject*> placed() {
        std::vector<CQB_VemoObject*> leaves;
        page().GetRoot()->CollectLeaves(leaves, 0);
        // An empty layer is a leaf too.
        std::erase_if(leaves, [](CQB_VemoObject* o) { return o->IsContainer(); });
        return leaves;
    }
    CQB_VemoObject* only_placed() {
        const std::vector<CQB_VemoObject*> all = placed();
        EXPECT_EQ(all.size(), 1u);
        return all.size() == 1 ? all[0] : nullptr;
    }
    void expect_bounds(const CQB_VemoObject& shape, double x1, double y1, double x2, double y2,
                       double tolerance = 1e-6) {
        EXPECT_NEAR(shape.bounds.x1 / kInchUnits, x1, tolerance);
        EXPECT_NEAR(shape.bounds.y1 / kInchUnits, y1, tolerance);
        EXPECT_NEAR(shape.bounds.x2 / kInchUnits, x2, tolerance);
        EXPECT_NEAR(shape.bounds.y2 / kInchUnits, y2, tolerance);
    }
    // Anchor count of the placed polygon on the page, or -1 without exactly one.
    int placed_corners() {
        const std::vector<CQB_VemoObject*> all = placed();
        return all.size() == 1 ? static_cast<int>(shape_anchors(*all[0]).size()) : -1;
    }
};

TEST_F(ShapeTools, ARectangleDragPlacesOneSelectedShape) {
    drag(kRect, {1, 1}, {3, 2});
    CQB_VemoObject* shape = only_placed();
    ASSERT_TRUE(shape);
    expect_bounds(*shape, 1, 1, 3, 2);
    EXPECT_EQ(workspace().history(), Names{"Add shape"});
    ASSERT_EQ(page().selection.objects.size(), 1u);
    EXPECT_EQ(page().selection.objects[0], shape);
    EXPECT_TRUE(workspace().called("AddObjectToPage 0x0 0 0"));
    EXPECT_EQ(canvas().captureMode, 0);
    EXPECT_EQ(reference(), 0u) << "the rectangle keeps no reference";
    EXPECT_TRUE(shape->keep_aspect_ratio) << "keep_proportions_by_default";
}

// A click without movement leaves every shape too small: nothing is placed and no step is
// recorded.
TEST_F(ShapeTools, AClickPlacesNoShape) {
    for (const int tool : {kRect, kEllipse, kTriangle, kPolygon, kStar, kRounded, kSpiral}) {
        SCOPED_TRACE(tool);
        press(tool, {2, 2});
        release({2, 2});
        EXPECT_TRUE(placed().empty());
        EXPECT_TRUE(workspace().history().empty());
        EXPECT_EQ(reference(), 0u);
    }
}

// Constrained boxes grow towards +x and +y from the box's minimum corner, whichever way the
// pointer went; the triangle is constrained only by Shift.
TEST_F(ShapeTools, ConstrainedBoxesGrowFromTheirMinimumCorner) {
    struct Case {
        int tool;
        bool shift;
        bool setting;
        Point to;
        double bounds[4];
    };
    const Case cases[] = {
        {kRect, true, false, {1, 2}, {1, 2, 3, 4}},
        {kRect, false, true, {2, 1}, {2, 1, 4, 3}},
        {kEllipse, true, false, {2.5, 1}, {2.5, 1, 4.5, 3}},
        {kTriangle, true, false, {1, 2}, {1, 2, 3, 4}},
        {kTriangle, false, true, {1, 2}, {1, 2, 3, 3}},
        {kRect, false, false, {1, 2}, {1, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        GetAppSettings().draw_shape_constain = c.setting;
        drag(c.tool, {3, 3}, c.to, c.shift ? CanvasHarness::Modifiers{VK_SHIFT}
                                           : CanvasHarness::Modifiers{});
        const std::vector<CQB_VemoObject*> all = placed();
        ASSERT_EQ(all.size(), 1u);
        expect_bounds(*all[0], c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3], 1e-6);
        page().DeleteObjects(nullptr, nullptr);
    }
}

// The rounded rectangle is rebuilt, not stretched: its corner radius stays in inches.
TEST_F(ShapeTools, ARoundedRectangleKeepsItsCornerRadius) {
    drag(kRounded, {1, 1}, {4, 3});
    CQB_VemoObject* shape = only_placed();
    ASSERT_TRUE(shape);
    expect_bounds(*shape, 1, 1, 4, 3);
    const std::vector<Point> points = shape_anchors(*shape);
    ASSERT_FALSE(points.empty());
    // The first anchor is the left side's end of the top-left corner.
    EXPECT_NEAR(points[0].x, 1, 1e-9);
    EXPECT_NEAR(points[0].y, 1.25, 1e-9);
    EXPECT_NE(reference(), 0u) << "kept for the options";
}

TEST_F(ShapeTools, AStarPointsAtThePointer) {
    struct Case {
        Point to;
        double angle;  // degrees, screen y down
    };
    const Case cases[] = {{{3, 2}, 0}, {{2, 3}, 90}, {{1, 2}, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        drag(kStar, {2, 2}, c.to);
        const std::vector<CQB_VemoObject*> all = placed();
        ASSERT_EQ(all.size(), 1u);
        const CQB_VemoObject& star = *all[0];
        EXPECT_EQ(star.aux_value, 2) << "the star's code";
        const std::vector<Point> points = shape_anchors(star);
        ASSERT_EQ(points.size(), 10u);
        const Point centre = mapped(star, 48, 48);
        const double first = std::atan2(points[0].y - centre.y, points[0].x - centre.x);
        EXPECT_NEAR(std::remainder(first * 180 / std::numbers::pi - c.angle, 360), 0, 1e-6);
        // Outer points at radius 1 (the drag's length), inner ones at half of it.
        EXPECT_NEAR(std::hypot(points[0].x - centre.x, points[0].y - centre.y), 1, 1e-6);
        EXPECT_NEAR(std::hypot(points[1].x - centre.x, points[1].y - centre.y), 0.5, 1e-6);
        page().DeleteObjects(nullptr, nullptr);
    }
}

TEST_F(ShapeTools, AnArrowHasItsTipAtThePress) {
    drag(kArrow, {1, 1}, {3, 5});
    CQB_VemoObject* arrow = only_placed();
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->aux_value, 5);
    const std::vector<Point> expected = {{1, 1},     {2, 2.2}, {1.5, 2.2}, {1.5, 5},
                                         {0.5, 5},   {0.5, 2.2}, {0, 2.2}};
    const std::vector<Point> points = shape_anchors(*arrow);
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-9);
    }
    EXPECT_EQ(workspace().history(), Names{"Add shape"});
}

// The spiral's points while it is dragged, before any fitting.
TEST_F(ShapeTools, ASpiralOfDivergenceOneTakesOneStepPerDegree) {
    press(kSpiral, {3, 3});
    move({4, 3});
    move({5, 3});
    CQB_VemoObjectShape* shape = tool().GetShapeInProgress();
    ASSERT_TRUE(shape);
    ASSERT_EQ(shape->path_list.subPaths.size(), 1u);
    EXPECT_EQ(shape->path_list.subPaths[0]->nodes.size(), 1080u);
    const std::vector<Point> points = shape_anchors(*shape);
    // The first point at the centre, the next one a degree on, clockwise on screen.
    EXPECT_NEAR(points[0].x, 3, 1e-9);
    EXPECT_NEAR(points[0].y, 3, 1e-9);
    EXPECT_NEAR(std::atan2(points[1].y - 3, points[1].x - 3) * 180 / std::numbers::pi, 1, 1e-6);
    release({5, 3});
    CQB_VemoObject* placed_spiral = only_placed();
    ASSERT_TRUE(placed_spiral);
    EXPECT_EQ(placed_spiral->aux_value, 4);
    EXPECT_EQ(placed_spiral->fill_type, 0u) << "no fill";
}

TEST_F(ShapeTools, AGrowingSpiralIsTurnedByItsStepCount) {
    GetAppSettings().spiral_tool_values.values[1] = 2;
    press(kSpiral, {3, 3});
    move({4, 3});
    move({5, 3});
    CQB_VemoObjectShape* shape = tool().GetShapeInProgress();
    ASSERT_TRUE(shape);
    const std::vector<Point> points = shape_anchors(*shape);
    ASSERT_GT(points.size(), 2u);
    const int steps = static_cast<int>(points.size());
    EXPECT_LT(steps, 1080) << "the spacing grows";
    const double last = std::hypot(points.back().x - 3, points.back().y - 3);
    const double before = std::hypot(points[steps - 2].x - 3, points[steps - 2].y - 3);
    EXPECT_GT(last, 2) << "the last point lies beyond the dragged radius";
    EXPECT_LE(before, 2);
    const double second = std::atan2(points[1].y - 3, points[1].x - 3) * 180 / std::numbers::pi;
    EXPECT_NEAR(std::remainder(second - (1 - steps % 360), 360), 0, 1e-6);
    release({5, 3});
}

// The worst spiral the options allow stays under its point cap and writes nothing.
TEST_F(ShapeTools, ASlowingSpiralStopsAtItsCap) {
    canvas().SetZoom(0.5, false);
    auto& spiral = GetAppSettings().spiral_tool_values;
    spiral.values[0] = 50;
    spiral.values[1] = 0.1;
    testing::internal::CaptureStdout();
    press(kSpiral, {1, 1});
    move({4, 1});
    move({7, 1});
    CQB_VemoObjectShape* shape = tool().GetShapeInProgress();
    const std::string written = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(shape);
    ASSERT_EQ(shape->path_list.subPaths.size(), 1u);
    const std::size_t count = shape->path_list.subPaths[0]->nodes.size();
    EXPECT_LE(count, static_cast<std::size_t>(ui::spiral_point_cap(50)));
    EXPECT_GT(count, 18000u);
    EXPECT_EQ(written, "");
    const std::vector<Point> points = shape_anchors(*shape);
    EXPECT_GT(std::hypot(points.back().x - 1, points.back().y - 1), 6 - 0.01)
        << "the spiral reaches the pointer";
    release({7, 1});
}

// Darkness (255 - green) summed over the client rectangle of a surface.
long ink_in(cairo_surface_t* surface, int x0, int y0, int x1, int y1) {
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, x1 - x0, y1 - y0);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface, -x0, -y0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    long sum = 0;
    const unsigned char* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    for (int y = 0; y < y1 - y0; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < x1 - x0; ++x) {
            sum += 255 - static_cast<long>((row[x] >> 8) & 0xFF);
        }
    }
    cairo_surface_destroy(copy);
    return sum;
}

// A long spiral's feedback is walked pixel by pixel, not stroked by cairo; it still shows the
// picture cairo's stroke of the same outline gives.
TEST_F(ShapeTools, ALongSpiralsFeedbackShowsItsStroke) {
    auto& spiral = GetAppSettings().spiral_tool_values;
    spiral.values[0] = 10;
    spiral.values[1] = 0.1;
    press(kSpiral, {4, 4});
    move({5, 4});
    move({6, 4});
    CQB_VemoObjectShape* shape = tool().GetShapeInProgress();
    ASSERT_TRUE(shape);
    ASSERT_GT(shape->path_list.subPaths[0]->nodes.size(), 2048u) << "a long outline";
    CQB_DrawContext& screen = canvas().screenBuffer;
    ASSERT_TRUE(screen.cr);
    CQB_DrawContext expected;
    ASSERT_TRUE(expected.CreateSurface(screen.Width(), screen.Height(), 1));
    canvas().documentLayer.DrawOnto(nullptr, expected, nullptr);
    cairo_save(expected.cr);
    canvas().ApplyViewTransform(expected);
    shape->Draw(expected, DRAW_STROKE | DRAW_GIVEN_STROKE, nullptr, nullptr);
    cairo_restore(expected.cr);
    const POINT low = client(4 - 2.1, 4 - 2.1);
    const POINT high = client(4 + 2.1, 4 + 2.1);
    const int x0 = std::max(0, static_cast<int>(std::min(low.x, high.x)));
    const int y0 = std::max(0, static_cast<int>(std::min(low.y, high.y)));
    const int x1 = std::min(screen.Width(), static_cast<int>(std::max(low.x, high.x)));
    const int y1 = std::min(screen.Height(), static_cast<int>(std::max(low.y, high.y)));
    ASSERT_LT(x0, x1);
    ASSERT_LT(y0, y1);
    const long background = ink_in(canvas().documentLayer.surface, x0, y0, x1, y1);
    const double reference =
        static_cast<double>(ink_in(expected.surface, x0, y0, x1, y1) - background);
    const double drawn = static_cast<double>(ink_in(screen.surface, x0, y0, x1, y1) - background);
    EXPECT_GT(reference, 0);
    EXPECT_NEAR(drawn, reference, reference * 0.08);
    release({6, 4});
}

// The distance from a point to a polyline's segments i0 to i1.
double distance_to(const std::vector<Point>& line, std::size_t i0, std::size_t i1, Point p) {
    double best = 1e300;
    for (std::size_t i = i0; i + 1 < line.size() && i < i1; ++i) {
        const Point a = line[i];
        const Point b = line[i + 1];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = dx * dx + dy * dy;
        double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
    return best;
}

// The fitted outline flattened into short lines, in internal units.
std::vector<Point> flattened(const CQB_VemoSubPath& outline) {
    std::vector<Point> line;
    const auto& nodes = outline.nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i + 2 < nodes.size() && nodes[i]->IsControl() && nodes[i + 1]->IsControl() && i > 0) {
            const CQB_VemoPathNode& p0 = *nodes[i - 1];
            const CQB_VemoPathNode& c1 = *nodes[i];
            const CQB_VemoPathNode& c2 = *nodes[i + 1];
            const CQB_VemoPathNode& p3 = *nodes[i + 2];
            for (int k = 1; k <= 32; ++k) {
                const double t = k / 32.0;
                const double u = 1 - t;
                line.push_back({u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x +
                                    t * t * t * p3.x,
                                u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y +
                                    t * t * t * p3.y});
            }
            i += 2;
        } else if (!nodes[i]->IsControl()) {
            line.push_back({nodes[i]->x, nodes[i]->y});
        }
    }
    return line;
}

TEST_F(ShapeTools, EveryPointOfALongSpiralIsFitted) {
    canvas().SetZoom(0.5, false);
    GetAppSettings().spiral_tool_values.values[0] = 50;
    press(kSpiral, {3, 3});
    move({4, 3});
    move({5, 3});
    CQB_VemoObjectShape* shape = tool().GetShapeInProgress();
    ASSERT_TRUE(shape);
    std::vector<Point> points;
    for (const auto& node : shape->path_list.subPaths[0]->nodes) {
        points.push_back({node->x, node->y});
    }
    ASSERT_EQ(points.size(), 18000u);
    release({5, 3});
    CQB_VemoObject* spiral = only_placed();
    ASSERT_TRUE(spiral);
    const std::vector<Point> line = flattened(*spiral->path_list.subPaths[0]);
    ASSERT_GT(line.size(), 2u);
    // Both run from the centre outwards: each point is looked for near the last one found.
    std::size_t at = 0;
    int far = 0;
    for (const Point& p : points) {
        const std::size_t from = at > 200 ? at - 200 : 0;
        double best = 1e300;
        for (std::size_t i = from; i + 1 < line.size() && i < from + 1200; ++i) {
            const double d = distance_to(line, i, i + 1, p);
            if (d < best) {
                best = d;
                at = i;
            }
        }
        far += best > 0.2 + 1e-6;
    }
    EXPECT_EQ(far, 0);
}

TEST_F(ShapeTools, EscapeDuringADragPlacesTheShape) {
    press(kRect, {1, 1});
    move({2, 2});
    // The press took the keyboard focus away: the canvas's key handler hears Esc directly.
    canvas().KeyDown(VK_ESCAPE);
    CQB_VemoObject* shape = only_placed();
    ASSERT_TRUE(shape);
    expect_bounds(*shape, 1, 1, 2, 2);
    EXPECT_EQ(canvas().captureMode, 0);
    release({3, 3});
    EXPECT_EQ(placed().size(), 1u);
    EXPECT_EQ(workspace().history(), Names{"Add shape"});
}

// The options reshape the polygon just drawn in place, as one more step; a polygon that left the
// page, or a reference another tool ended, is not reshaped.
TEST_F(ShapeTools, TheCornersOptionReshapesTheDrawnPolygon) {
    drag(kPolygon, {3, 3}, {4, 4});
    CQB_VemoObject* polygon = only_placed();
    ASSERT_TRUE(polygon);
    ASSERT_EQ(shape_anchors(*polygon).size(), 5u);
    const Point centre = mapped(*polygon, 48, 48);
    const Point first = shape_anchors(*polygon)[0];
    ASSERT_TRUE(ui::set_shape_option(canvas(), "corners", 8));
    const std::vector<Point> points = shape_anchors(*polygon);
    ASSERT_EQ(points.size(), 8u);
    const Point new_centre = mapped(*polygon, 48, 48);
    EXPECT_NEAR(new_centre.x, centre.x, 1e-9);
    EXPECT_NEAR(new_centre.y, centre.y, 1e-9);
    EXPECT_NEAR(points[0].x, first.x, 1e-9) << "size and rotation kept";
    EXPECT_NEAR(points[0].y, first.y, 1e-9);
    EXPECT_EQ(workspace().history(), (Names{"Add shape", "Add shape"}));
    workspace().OnEditUndo();
    EXPECT_EQ(placed_corners(), 5) << "the reshape undone alone";
}

TEST_F(ShapeTools, APolygonThatLeftItsToolIsNotReshaped) {
    enum How { kOtherTool, kDeleted, kUndone };
    for (How how : {kOtherTool, kDeleted, kUndone}) {
        SCOPED_TRACE(how);
        GetAppSettings().shape_poly_corners = 5;
        drag(kPolygon, {3, 3}, {4, 4});
        ASSERT_EQ(placed_corners(), 5);
        const std::size_t steps = workspace().history().size();
        if (how == kOtherTool) {
            choose(0);
            choose(kPolygon);
        } else if (how == kDeleted) {
            harness_->focus();
            harness_->key_down(VK_DELETE);
            harness_->key_up(VK_DELETE);
            ASSERT_TRUE(placed().empty());
        } else {
            workspace().OnEditUndo();
            ASSERT_TRUE(placed().empty());
            choose(kPolygon);
        }
        const std::size_t before = workspace().history().size();
        EXPECT_TRUE(ui::set_shape_option(canvas(), "corners", 7));
        EXPECT_EQ(workspace().history().size(), before) << "no step";
        EXPECT_EQ(reference(), 0u);
        if (how == kOtherTool) {
            EXPECT_EQ(placed_corners(), 5);
            EXPECT_EQ(workspace().history().size(), steps);
        }
        page().DeleteObjects(nullptr, nullptr);
    }
}

TEST_F(ShapeTools, OptionsOutOfTheirRangeAreRefused) {
    struct Case {
        const char* name;
        double value;
        bool taken;
    };
    const Case cases[] = {{"turns", 0, false},        {"turns", 50, true},
                          {"turns", 51, false},       {"divergence", 0, false},
                          {"divergence", 0.1, true},  {"inner-radius", -1, false},
                          {"inner-radius", 0, true},  {"clockwise", 2, false},
                          {"corners", 2, false},      {"corners", 12, true},
                          {"star-inner", 0, false},   {"no-such-option", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        const CQB_AppSettingsValues before = GetAppSettings();
        EXPECT_EQ(ui::set_shape_option(canvas(), c.name, c.value), c.taken);
        if (!c.taken) {
            EXPECT_EQ(GetAppSettings().spiral_tool_values.values,
                      before.spiral_tool_values.values);
            EXPECT_EQ(GetAppSettings().shape_poly_corners, before.shape_poly_corners);
        }
    }
}

// The builders alone: counts from the stored settings have a cap, none below one.
TEST(ShapeBuilders, CornerCountsAreBounded) {
    struct Case {
        int corners;
        std::size_t anchors;
    };
    const Case cases[] = {{0, 0}, {-3, 0}, {3, 3}, {2000000000, 1000}};
    for (const Case& c : cases) {
        CQB_VemoPathList paths;
        ui::build_polygon(paths, c.corners);
        std::size_t n = 0;
        for (const auto& s : paths.subPaths) {
            n += s->nodes.size() - (s->closed ? 1 : 0);
        }
        EXPECT_EQ(n, c.anchors) << c.corners;
    }
}

// A spiral built over the nodes of an earlier outline (longer, shorter, or curves) is the spiral
// built afresh: the same points, linked in order to their own sub-path, with its boxes.
TEST(ShapeBuilders, ASpiralBuiltOverEarlierNodesMatchesAFreshOne) {
    struct Case {
        double turns, divergence;  // the earlier outline's
        double now_turns, now_divergence;
        bool earlier_curves;
    };
    const Case cases[] = {{50, 0.1, 3, 1, false},
                          {3, 1, 50, 0.1, false},
                          {10, 2, 10, 2, false},
                          {5, 1, 4, 0.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.turns << " / " << c.now_turns);
        CQB_VemoPathList earlier;
        ui::SpiralParams params;
        params.turns = c.turns;
        params.divergence = c.divergence;
        ui::build_spiral(earlier, 300, 200, 250, 0.3, params);
        ASSERT_EQ(earlier.subPaths.size(), 1u);
        tarnix::geometry::NodeVector nodes = std::move(earlier.subPaths.front()->nodes);
        if (c.earlier_curves) {
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                nodes[i]->kind = i % 3 == 0 ? kNodePoint : kNodeControl;
                nodes[i]->joinType = kJoinSmooth;
            }
        }
        params.turns = c.now_turns;
        params.divergence = c.now_divergence;
        CQB_VemoPathList fresh;
        CQB_VemoPathList reused;
        const ui::SpiralBuild a = ui::build_spiral(fresh, 320, 210, 240, 1.1, params);
        const ui::SpiralBuild b = ui::build_spiral(reused, 320, 210, 240, 1.1, params, &nodes);
        EXPECT_EQ(a.steps, b.steps);
        EXPECT_EQ(a.rotation, b.rotation);
        EXPECT_TRUE(nodes.empty());
        ASSERT_EQ(fresh.subPaths.size(), 1u);
        ASSERT_EQ(reused.subPaths.size(), 1u);
        const CQB_VemoSubPath& want = *fresh.subPaths.front();
        const CQB_VemoSubPath& got = *reused.subPaths.front();
        ASSERT_EQ(got.nodes.size(), want.nodes.size());
        for (std::size_t i = 0; i < got.nodes.size(); ++i) {
            const CQB_VemoPathNode& n = *got.nodes[i];
            ASSERT_EQ(n.x, want.nodes[i]->x) << i;
            ASSERT_EQ(n.y, want.nodes[i]->y) << i;
            ASSERT_EQ(n.x0, n.x);
            ASSERT_EQ(n.y0, n.y);
            ASSERT_EQ(n.kind, kNodePoint);
            ASSERT_EQ(n.joinType, want.nodes[i]->joinType);
            ASSERT_EQ(n.owner, &got);
            ASSERT_EQ(n.prev, i == 0 ? nullptr : got.nodes[i - 1].get());
            ASSERT_EQ(n.next, i + 1 == got.nodes.size() ? nullptr : got.nodes[i + 1].get());
        }
        tarnix::geometry::Box points;
        points.set_point(want.nodes[0]->x, want.nodes[0]->y);
        for (const auto& node : want.nodes) {
            points.widen(node->x, node->y);
        }
        EXPECT_EQ(got.nodeBox, points);
        EXPECT_EQ(got.exactBox, points);
        EXPECT_EQ(reused.nodeBoxUnion, points);
    }
}

}  // namespace
}  // namespace tarnix::test
