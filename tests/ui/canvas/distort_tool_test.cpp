// The distort tool through the canvas harness with real mouse and key input: moving the
// envelope, corner drags and their clamp, the one "Distort" step, Shift+click, the marquee, Esc,
// a flat selection; and the envelope map against OpenCV's perspective transform.
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "platform/win/win_defs.h"
#include "tests/support/ui/canvas_harness.h"
#include "tests/support/ui/test_shapes.h"
#include "tests/ui/canvas/canvas_tool_fixture.h"
#include "tests/ui/line_shapes.h"
#include "ui/canvas/tools/distort_tool.h"
#include "ui/canvas/tools/envelope.h"

namespace tarnix::test {
namespace {

using geometry::Box;
using ui::EnvelopeCorner;
using ui::EnvelopeCorners;
using ::win::POINT;
using ::win::VK_ESCAPE;
using ::win::VK_SHIFT;

struct Node {
    double x;
    double y;
};

// Every node (on-curve and control) of an object and its children, in 1/96 inch.
void collect_nodes(const CQB_VemoObject& object, std::vector<Node>* out) {
    for (const auto& sub : object.path_list.subPaths) {
        for (const auto& node : sub->nodes) {
            out->push_back({node->x, node->y});
        }
    }
    for (const auto& child : object.children) {
        collect_nodes(*child, out);
    }
}

std::vector<Node> layer_nodes(CQB_VemoObject& layer) {
    std::vector<Node> nodes;
    collect_nodes(layer, &nodes);
    return nodes;
}

void expect_same_nodes(const std::vector<Node>& got, const std::vector<Node>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, kTolerance) << "node " << i;
        EXPECT_NEAR(got[i].y, want[i].y, kTolerance) << "node " << i;
    }
}

class DistortTool : public CanvasToolTest {
protected:
    void SetUp() override {
        CanvasToolTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        harness_->focus();
    }
    CQB_VemoToolUI_Distort& tool() {
        return dynamic_cast<CQB_VemoToolUI_Distort&>(*canvas().GetToolById(10));
    }
    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> object, bool selected) {
        CQB_VemoObject* raw = object.get();
        EXPECT_TRUE(page().AddObject(object.release(), 0, nullptr));
        if (selected) {
            page().selection.Add(raw, false, true);
        }
        return raw;
    }
    // The square from (1, 1) to (3, 2) inches selected and the distort tool chosen.
    void start_with_square() {
        add(square(1, 1, 2, 1), true);
        canvas().SetTool(10, true);
    }
    POINT client(double x, double y) {
        double px = 0;
        double py = 0;
        canvas().DocumentToClient(x, y, &px, &py);
        return POINT{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    }
    // Presses at `from`, moves through the points and releases at the last.
    void drag(POINT from, const std::vector<POINT>& through,
              const CanvasHarness::Modifiers& keys = {}) {
        harness_->advance(2000);
        harness_->move(from);
        harness_->press(from, platform::MouseButton::Left, keys);
        for (const POINT& p : through) {
            harness_->move(p, keys);
        }
        harness_->release(through.back(), platform::MouseButton::Left, keys);
    }
    void drag_corner(int k, double x, double y) {
        const EnvelopeCorner c = tool().corners[k - 1];
        const POINT to = client(x, y);
        const POINT from = client(c.x, c.y);
        drag(from, {POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, to});
    }
    std::vector<std::string> history() { return workspace().history(); }
    // Empties the page but for its one layer, emptied too.
    void clear_page() {
        page().selection.Clear();
        canvas().hoverObject = nullptr;
        CQB_VemoObject* layer = &workspace().layer();
        layer->children.clear();
        std::erase_if(page().GetRoot()->children,
                      [layer](const auto& child) { return child.get() != layer; });
    }
    // The page's nodes through its root: an undo puts new layers in place.
    std::vector<Node> page_nodes() { return layer_nodes(*page().GetRoot()); }
    int count_shapes(const CQB_VemoObject& holder) {
        int n = 0;
        for (const auto& child : holder.children) {
            n += (child->kind == kKindShape ? 1 : 0) + count_shapes(*child);
        }
        return n;
    }
    bool all_nodes_finite() {
        for (const Node& n : page_nodes()) {
            if (!std::isfinite(n.x) || !std::isfinite(n.y)) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(DistortTool, ChoosingTheToolPutsTheEnvelopeAroundTheSelection) {
    start_with_square();
    EXPECT_TRUE(tool().envelopeShown);
    const EnvelopeCorner want[4] = {{1, 1}, {3, 1}, {3, 2}, {1, 2}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(tool().corners[k].x, want[k].x, kTolerance) << "C" << k + 1;
        EXPECT_NEAR(tool().corners[k].y, want[k].y, kTolerance) << "C" << k + 1;
    }
    EXPECT_DOUBLE_EQ(tool().originWidth, 2);
    EXPECT_DOUBLE_EQ(tool().originHeight, 1);
}

TEST_F(DistortTool, TheEnvelopeMovedAwayAndBackLeavesTheObjectsWhereTheyStarted) {
    start_with_square();
    const std::vector<Node> before = page_nodes();
    const POINT inside = client(2, 1.5);
    drag(inside, {POINT{inside.x + 40, inside.y + 25}, POINT{inside.x + 90, inside.y + 60},
                  inside});
    expect_same_nodes(page_nodes(), before);
    EXPECT_NEAR(tool().corners[0].x, 1, kTolerance);
    EXPECT_NEAR(tool().corners[0].y, 1, kTolerance);
    EXPECT_TRUE(tool().distortActive);
}

TEST_F(DistortTool, ACornerDragWarpsTheSelectionOntoTheCorners) {
    start_with_square();
    drag_corner(3, 3.5, 2.5);
    std::vector<Node> nodes = page_nodes();
    const std::vector<Node> want = {{96, 96}, {288, 96}, {336, 240}, {96, 192}};
    ASSERT_GE(nodes.size(), 4u);
    nodes.resize(4);
    expect_same_nodes(nodes, want);
    EXPECT_EQ(canvas().captureMode, 0);
}

TEST_F(DistortTool, OneDistortionIsOneStepAndUndoBringsBackTheObjectsBeforeConversion) {
    CQB_VemoObject* first = add(square(1, 1, 1, 1), true);
    CQB_VemoObject* second = add(square(2.5, 1, 1, 1), true);
    canvas().SetTool(10, true);
    const std::vector<Node> before = page_nodes();
    workspace().document().GetUndoManager().Clear();
    drag_corner(3, 3.8, 2.3);
    drag_corner(1, 0.8, 0.9);
    drag_corner(2, 3.4, 0.7);
    EXPECT_TRUE(history().empty()) << "the step waits for the distortion to end";
    ASSERT_EQ(page().selection.objects.size(), 2u);
    EXPECT_NE(page().selection.objects[0], first) << "converted to paths";
    EXPECT_NE(page().selection.objects[1], second) << "converted to paths";
    canvas().SetTool(0, true);
    EXPECT_EQ(history(), std::vector<std::string>{"Distort"});
    EXPECT_FALSE(tool().distortActive);
    ASSERT_TRUE(workspace().document().GetUndoManager().Undo());
    EXPECT_EQ(count_shapes(*page().GetRoot()), 2);
    expect_same_nodes(page_nodes(), before);
}

TEST_F(DistortTool, TheNextDistortionStartsFromTheLast) {
    start_with_square();
    drag_corner(3, 3.5, 2.5);
    const std::vector<Node> warped = page_nodes();
    canvas().SetTool(0, true);
    canvas().SetTool(10, true);
    const POINT inside = client(2, 1.5);
    drag(inside, {POINT{inside.x + 30, inside.y}, inside});
    expect_same_nodes(page_nodes(), warped);
}

TEST_F(DistortTool, ShiftClickAddsAnObjectAndResetsTheEnvelopeAroundBoth) {
    start_with_square();
    add(square(4, 3, 1, 1), false);
    const POINT at = client(4.5, 3.5);
    drag(at, {at}, {VK_SHIFT});
    EXPECT_EQ(page().selection.objects.size(), 2u);
    const EnvelopeCorner want[4] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(tool().corners[k].x, want[k].x, kTolerance) << "C" << k + 1;
        EXPECT_NEAR(tool().corners[k].y, want[k].y, kTolerance) << "C" << k + 1;
    }
    EXPECT_TRUE(workspace().called("OnSelectionChanged 1"));
}

TEST_F(DistortTool, AMarqueeSelectsTheSameDraggedEitherWay) {
    struct Case {
        const char* name;
        double from_x, from_y, to_x, to_y;
    };
    const Case cases[] = {
        {"down-right", 0.5, 0.5, 5.5, 3.5},
        {"up-left", 5.5, 3.5, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        add(square(1, 1, 1, 1), false);
        add(square(3.5, 2, 1, 1), false);
        canvas().SetTool(10, true);
        const POINT from = client(c.from_x, c.from_y);
        const POINT to = client(c.to_x, c.to_y);
        drag(from, {POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, to});
        EXPECT_EQ(page().selection.objects.size(), 2u);
        EXPECT_TRUE(tool().envelopeShown);
        EXPECT_NEAR(tool().corners[2].x, 4.5, kTolerance);
        EXPECT_NEAR(tool().corners[2].y, 3, kTolerance);
        canvas().SetTool(0, true);
    }
}

TEST_F(DistortTool, ACornerDraggedAcrossTheDiagonalStopsShortOfIt) {
    start_with_square();
    // The diagonal C2 (3, 1) to C4 (1, 2) is x + 2y = 5.
    drag_corner(3, 1.5, 1.0);
    const EnvelopeCorner c3 = tool().corners[2];
    EXPECT_GT(c3.x + 2 * c3.y, 5) << "stops short";
    EXPECT_LT(c3.x + 2 * c3.y, 5.001) << "but close to the diagonal";
    EXPECT_TRUE(ui::envelope_strictly_convex(tool().corners));
    EXPECT_TRUE(all_nodes_finite());
}

TEST_F(DistortTool, ACornerOnALineThroughTwoOthersCollapsesNothing) {
    struct Case {
        const char* name;
        int corner;
        double x, y;
    };
    // (2, 1.5) lies on both C2-C4 and C1-C3.
    const Case cases[] = {
        {"C1 onto C2-C4", 1, 2, 1.5},
        {"C2 onto C1-C3", 2, 2, 1.5},
        {"C3 onto C2-C4", 3, 2, 1.5},
        {"C4 onto C1-C3", 4, 2, 1.5},
        {"C1 onto the side C2-C3 extended", 1, 3, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        canvas().SetTool(0, true);
        start_with_square();
        drag_corner(c.corner, c.x, c.y);
        EXPECT_TRUE(ui::envelope_strictly_convex(tool().corners));
        EXPECT_TRUE(all_nodes_finite());
        ASSERT_EQ(page().selection.objects.size(), 1u);
        const Box& b = page().selection.objects[0]->bounds;
        EXPECT_GT(b.x2 - b.x1, 1) << "no collapse onto a line";
        EXPECT_GT(b.y2 - b.y1, 1) << "no collapse onto a line";
    }
}

TEST_F(DistortTool, AControlNodeOutsideTheBoundsNeverMapsBehindTheVanishingLine) {
    // A curve bulging left: its control nodes lie at x = -1301.33 units, the curve reaches
    // -952. A first distortion leaves the exact bounds, so the next envelope starts inside the
    // control nodes, and near the diagonal the map's vanishing line passes between them.
    auto curve = std::make_unique<CQB_VemoObject>();
    curve->kind = kKindShape;
    curve->path_list.MoveTo(96, 96, 0);
    curve->path_list.QuadTo(-2000, 144, 96, 192);
    curve->path_list.LineTo(96, 96);
    curve->path_list.FinishOpenSubPath(0);
    curve->UpdateBounds();
    add(std::move(curve), true);
    canvas().SetTool(10, true);
    const POINT inside = client(0.5, 1.5);
    drag(inside, {POINT{inside.x + 20, inside.y}, inside});
    canvas().SetTool(0, true);
    canvas().SetTool(10, true);
    ASSERT_TRUE(tool().envelopeShown);
    ASSERT_GT(tool().originLeft * 96, -1301.33 + 100) << "the control nodes lie outside";
    const EnvelopeCorner c2 = tool().corners[1];
    const EnvelopeCorner c4 = tool().corners[3];
    const EnvelopeCorner c3 = tool().corners[2];
    // Towards the midpoint of C2-C4 in small steps, ending just past it.
    const EnvelopeCorner mid{(c2.x + c4.x) / 2, (c2.y + c4.y) / 2};
    std::vector<POINT> steps;
    for (int i = 1; i <= 40; ++i) {
        const double t = 1.02 * i / 40;
        steps.push_back(client(c3.x + (mid.x - c3.x) * t, c3.y + (mid.y - c3.y) * t));
    }
    drag(client(c3.x, c3.y), steps);
    EXPECT_TRUE(all_nodes_finite());
    // Left of the origin's left side, the control nodes map beyond the side C1-C4, away from
    // C2; behind the vanishing line they would land on C2's side.
    ASSERT_EQ(page().selection.objects.size(), 1u);
    const auto& nodes = page().selection.objects[0]->path_list.subPaths[0]->nodes;
    ASSERT_GE(nodes.size(), 3u);
    const EnvelopeCorner c1 = tool().corners[0];
    const EnvelopeCorner c4now = tool().corners[3];
    const EnvelopeCorner c2now = tool().corners[1];
    auto side = [&](double x, double y) {
        return (c4now.x - c1.x) * (y - c1.y) - (c4now.y - c1.y) * (x - c1.x);
    };
    for (int i : {1, 2}) {
        EXPECT_LT(side(nodes[i]->x / 96, nodes[i]->y / 96) * side(c2now.x, c2now.y), 0)
            << "control node " << i << " at " << nodes[i]->x << "," << nodes[i]->y;
    }
    EXPECT_TRUE(ui::envelope_strictly_convex(tool().corners));
}

TEST_F(DistortTool, AFlatSelectionGetsNoEnvelope) {
    CQB_VemoObject* line = add(vertical_line(2, 1, 2), true);
    canvas().SetTool(10, true);
    EXPECT_FALSE(tool().envelopeShown);
    EXPECT_EQ(workspace().status_message, L"The selection has no width or height to distort.");
    const std::vector<Node> before = page_nodes();
    workspace().document().GetUndoManager().Clear();
    for (const POINT& at : {client(2, 1), client(2, 2), client(2, 1.5)}) {
        drag(at, {POINT{at.x + 30, at.y + 20}});
    }
    canvas().SetTool(0, true);
    expect_same_nodes(page_nodes(), before);
    ASSERT_EQ(page().selection.objects.size(), 1u);
    EXPECT_EQ(page().selection.objects[0], line) << "not converted";
    EXPECT_TRUE(history().empty());
}

TEST_F(DistortTool, EscapeDuringACornerDragPutsTheCornerAndObjectsBack) {
    start_with_square();
    drag_corner(3, 3.5, 2.5);
    const std::vector<Node> before = page_nodes();
    const EnvelopeCorner c3 = tool().corners[2];
    harness_->advance(2000);
    const POINT from = client(c3.x, c3.y);
    harness_->move(from);
    harness_->press(from);
    harness_->move(POINT{from.x + 20, from.y + 30});
    harness_->move(POINT{from.x + 40, from.y + 50});
    EXPECT_EQ(canvas().captureMode, 6);
    canvas().KeyDown(VK_ESCAPE);
    EXPECT_EQ(canvas().captureMode, 0);
    EXPECT_NEAR(tool().corners[2].x, c3.x, kTolerance);
    EXPECT_NEAR(tool().corners[2].y, c3.y, kTolerance);
    expect_same_nodes(page_nodes(), before);
    harness_->release(POINT{from.x + 40, from.y + 50});
    expect_same_nodes(page_nodes(), before);
}

TEST_F(DistortTool, ArrowKeysNudgeTheSelectionAndLeaveTheCorners) {
    GetAppSettings().arrow_key_increment = 0.25;
    add(square(1, 1, 2, 1), true);
    canvas().SetTool(10, true);
    workspace().document().GetUndoManager().Clear();
    harness_->focus();
    harness_->key_down(::win::VK_RIGHT);
    harness_->key_up(::win::VK_RIGHT);
    ASSERT_EQ(page().selection.objects.size(), 1u);
    EXPECT_NEAR(page().selection.objects[0]->bounds.x1, 1.25 * 96, kTolerance);
    EXPECT_EQ(history(), std::vector<std::string>{"Distort"});
    EXPECT_NEAR(tool().corners[0].x, 1, kTolerance) << "the envelope stays";
}

// Corners on a 1/64 inch grid, so that OpenCV's single-precision input takes them exactly.
double grid(std::mt19937_64& random, double low, double high) {
    std::uniform_int_distribution<int> steps(static_cast<int>(low * 64),
                                             static_cast<int>(high * 64));
    return steps(random) / 64.0;
}

TEST(EnvelopeMap, AgreesWithOpenCvOnRandomConvexQuadrilaterals) {
    std::mt19937_64 random(131);
    int done = 0;
    int tries = 0;
    while (done < 1000 && tries < 100000) {
        ++tries;
        const ui::EnvelopeOrigin origin{grid(random, -5, 5), grid(random, -5, 5),
                                        grid(random, 0.25, 8), grid(random, 0.25, 8)};
        EnvelopeCorners c;
        for (EnvelopeCorner& corner : c) {
            corner = {grid(random, -10, 10), grid(random, -10, 10)};
        }
        if (!ui::envelope_strictly_convex(c)) {
            continue;
        }
        ++done;
        CQB_Matrix3x3 m;
        ASSERT_TRUE(ui::envelope_matrix(c, origin, &m)) << "quadrilateral " << done;
        auto map = [&m](double x, double y) {
            const double w = x * m.m[2] + y * m.m[5] + m.m[8];
            return Node{(x * m.m[0] + y * m.m[3] + m.m[6]) / w,
                        (x * m.m[1] + y * m.m[4] + m.m[7]) / w};
        };
        const double L = origin.left * 96, T = origin.top * 96;
        const double W = origin.width * 96, H = origin.height * 96;
        const Node base[4] = {{L, T}, {L + W, T}, {L + W, T + H}, {L, T + H}};
        std::vector<cv::Point2f> src;
        std::vector<cv::Point2f> dst;
        for (int k = 0; k < 4; ++k) {
            const Node got = map(base[k].x, base[k].y);
            EXPECT_NEAR(got.x, c[k].x * 96, kTolerance * 96 * 10) << done << " C" << k + 1;
            EXPECT_NEAR(got.y, c[k].y * 96, kTolerance * 96 * 10) << done << " C" << k + 1;
            src.emplace_back(static_cast<float>(base[k].x), static_cast<float>(base[k].y));
            dst.emplace_back(static_cast<float>(c[k].x * 96), static_cast<float>(c[k].y * 96));
        }
        const cv::Mat reference = cv::getPerspectiveTransform(src, dst);
        std::uniform_real_distribution<double> u(0, 1);
        std::vector<cv::Point2d> points;
        for (int i = 0; i < 100; ++i) {
            points.emplace_back(L + u(random) * W, T + u(random) * H);
        }
        std::vector<cv::Point2d> expected;
        cv::perspectiveTransform(points, expected, reference);
        for (int i = 0; i < 100; ++i) {
            const Node got = map(points[i].x, points[i].y);
            const double scale = std::max(1.0, std::hypot(expected[i].x, expected[i].y));
            EXPECT_NEAR(got.x, expected[i].x, kTolerance * scale) << done << " point " << i;
            EXPECT_NEAR(got.y, expected[i].y, kTolerance * scale) << done << " point " << i;
        }
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_EQ(done, 1000);
}

TEST(EnvelopeMap, RefusesCornersWithoutAFiniteMap) {
    struct Case {
        const char* name;
        EnvelopeCorners corners;
        ui::EnvelopeOrigin origin;
    };
    const ui::EnvelopeOrigin unit{0, 0, 1, 1};
    const Case cases[] = {
        {"C3 on C2-C4 (k = 0)", {{0, 0}, {1, 0}, {0.5, 0.5}, {0, 1}}, unit},
        {"C1, C2, C4 collinear (den = 0)", {{0, 0}, {1, 0}, {1, 1}, {2, 0}}, unit},
        {"zero width", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0, 0, 1}},
        {"zero height", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        CQB_Matrix3x3 m{{7, 7, 7, 7, 7, 7, 7, 7, 7}};
        EXPECT_FALSE(ui::envelope_matrix(c.corners, c.origin, &m)) << c.name;
        EXPECT_EQ(m.m[0], 7) << c.name << ": left untouched";
        EXPECT_FALSE(ui::envelope_strictly_convex(c.corners) && c.origin.width > 0 &&
                     c.origin.height > 0)
            << c.name;
    }
}

}  // namespace
}  // namespace tarnix::test
