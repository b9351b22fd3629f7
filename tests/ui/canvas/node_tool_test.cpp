// The node tool through the canvas harness with real mouse and key input: pick distances, node and
// segment presses and drags, Shift and Alt, grid snapping, the double click, nudges, Escape, the
// click band, the loan over the pen, deletion and the conversions. Each case checks the history.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "platform/win/win_defs.h"
#include "tests/support/ui/canvas_harness.h"
#include "tests/ui/canvas/canvas_tool_fixture.h"
#include "ui/canvas/drag_math.h"
#include "ui/canvas/drag_state.h"
#include "ui/canvas/tools/node_tool.h"
#include "ui/canvas/tools/pen_tool.h"

namespace tarnix::test {
namespace {

using ::win::POINT;
using ::win::VK_CONTROL;
using ::win::VK_DELETE;
using ::win::VK_ESCAPE;
using ::win::VK_MENU;
using ::win::VK_RIGHT;
using ::win::VK_SHIFT;

using Names = std::vector<std::string>;

constexpr double kNodeTolerance = 1e-6;

struct Units {
    double x;
    double y;
};

// A path of straight segments through points in 1/96 inch, open or closed.
std::unique_ptr<CQB_VemoObject> node_polyline(const std::vector<Units>& points, bool closed) {
    auto made = std::make_unique<CQB_VemoObject>();
    made->kind = kKindShape;
    made->path_list.MoveTo(points[0].x, points[0].y, 0);
    for (size_t i = 1; i < points.size(); ++i) {
        made->path_list.LineTo(points[i].x, points[i].y);
    }
    CQB_VemoSubPath* s = made->path_list.FinishOpenSubPath(0);
    if (closed && s) {
        s->Close();
    }
    made->stroke_type = kStrokeColor;
    made->UpdateBounds();
    return made;
}

// Two curves from (96, 192) over (192, 150) to (288, 192), in 1/96 inch; `pull` is the height
// of the first curve's second handle.
std::unique_ptr<CQB_VemoObject> arch(double pull) {
    auto made = std::make_unique<CQB_VemoObject>();
    made->kind = kKindShape;
    CQB_VemoSubPath* s = made->path_list.MoveTo(96, 192, 0);
    s->CurveTo(120, 150, 170, pull, 192, 150);
    s->CurveTo(214, 300 - pull, 264, 150, 288, 192);
    made->path_list.FinishOpenSubPath(0);
    made->UpdateBounds();
    return made;
}

// from + distance, taken one rounding step nearer (`within`) or farther so that the difference
// the tool computes is not on the wrong side of the distance.
double away(double from, double distance, bool within) {
    double to = from + distance;
    while (within && to - from > distance) {
        to = std::nextafter(to, -1e300);
    }
    while (!within && to - from < distance) {
        to = std::nextafter(to, 1e300);
    }
    return to;
}

void collect(CQB_VemoObject& holder, std::vector<CQB_VemoObject*>* found) {
    for (const auto& child : holder.children) {
        if (!child->path_list.subPaths.empty()) {
            found->push_back(child.get());
        }
        collect(*child, found);
    }
}

std::vector<CQB_VemoPathNode*> node_anchors(CQB_VemoObject* object) {
    std::vector<CQB_VemoPathNode*> found;
    for (const auto& node : object->path_list.subPaths.front()->nodes) {
        if (!node->IsControl()) {
            found.push_back(node.get());
        }
    }
    return found;
}

class NodeTool : public CanvasToolTest {
protected:
    void SetUp() override {
        CanvasToolTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        canvas().SetTool(kNodeTool, true);
        harness_->focus();
    }

    CQB_VemoToolUI_ArrowNode& tool() {
        return dynamic_cast<CQB_VemoToolUI_ArrowNode&>(*canvas().GetToolById(kNodeTool));
    }
    Names history() const { return harness_->workspace().history(); }
    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> object) {
        CQB_VemoObject* raw = object.get();
        EXPECT_TRUE(page().AddObject(object.release(), 0, nullptr));
        return raw;
    }
    // The client pixel nearest to a point in 1/96 inch.
    POINT at(double ux, double uy) {
        double px = 0;
        double py = 0;
        canvas().DocumentToClient(ux / 96, uy / 96, &px, &py);
        return POINT{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    }
    POINT at(const CQB_VemoPathNode* node) { return at(node->x, node->y); }
    // Where the tool reads a pixel, in 1/96 inch.
    Units units_of(POINT p) {
        const auto [x, y] = harness_->document_point(p.x, p.y);
        return Units{x * 96, y * 96};
    }
    void settle() { harness_->advance(2000); }
    void press(POINT p, const CanvasHarness::Modifiers& keys = {}) {
        settle();
        harness_->move(p);
        harness_->press(p, platform::MouseButton::Left, keys);
    }
    void click(POINT p, const CanvasHarness::Modifiers& keys = {}) {
        press(p, keys);
        harness_->release(p, platform::MouseButton::Left, keys);
    }
    // Presses at `from`, moves to `to` in two steps and releases there.
    void drag(POINT from, POINT to, const CanvasHarness::Modifiers& keys = {}) {
        press(from, keys);
        harness_->move(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        harness_->move(to);
        harness_->release(to);
    }
    void key(int virtual_key, const CanvasHarness::Modifiers& held = {}) {
        for (int k : held) {
            harness_->key_down(k);
        }
        harness_->key_down(virtual_key);
        harness_->key_up(virtual_key);
        for (int k : held) {
            harness_->key_up(k);
        }
    }
    // The page's one path object (an undo puts new objects in place).
    CQB_VemoObject* only_shape() {
        std::vector<CQB_VemoObject*> found;
        collect(*page().GetRoot(), &found);
        EXPECT_EQ(found.size(), 1u);
        return found.size() == 1 ? found.front() : nullptr;
    }
    size_t selected_nodes() { return page().selection.nodes.entries.size(); }
    void expect_node(const CQB_VemoPathNode* node, double x, double y, const char* what) {
        EXPECT_NEAR(node->x, x, kNodeTolerance) << what;
        EXPECT_NEAR(node->y, y, kNodeTolerance) << what;
    }
};

TEST(NodeToolTolerance, NodesAndSegmentsByZoom) {
    struct Case {
        double zoom;
        double distance;
        bool node;
        bool segment;
    };
    const Case cases[] = {
        {1, 3.9, true, false}, {1, 4.0, false, false}, {1, 1.9, true, true},
        {1, 2.0, true, false}, {2, 1.9, true, true},   {2, 2.0, false, false},
        {0.5, 3.9, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " distance " << c.distance);
        EXPECT_EQ(ui::node_within_tolerance(c.distance, c.zoom), c.node);
        EXPECT_EQ(ui::segment_within_tolerance(c.distance, c.zoom), c.segment);
    }
}

TEST_F(NodeTool, PressPicksWithinThePickDistanceOfTheZoom) {
    struct Case {
        const char* name;
        double zoom;
        bool on_node;  // else the middle of the top segment
        double distance;
        int mode;
    };
    const Case cases[] = {
        {"zoom 1, node 3.9 away", 1, true, 3.9, kDragNode},
        {"zoom 1, node 4 away", 1, true, 4.0, kDragNodeRubberBand},
        {"zoom 2, node 1.9 away", 2, true, 1.9, kDragNode},
        {"zoom 2, node 2 away", 2, true, 2.0, kDragNodeRubberBand},
        {"zoom 2, segment 1.9 away", 2, false, 1.9, kDragSegment},
        {"zoom 2, segment 2 away", 2, false, 2.0, kDragNodeRubberBand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas().SetZoom(c.zoom, false);
        const POINT pointer{400, 300};
        const Units p = units_of(pointer);
        const bool hit = c.mode != kDragNodeRubberBand;
        // The node straight right of the pointer, or the top segment straight below it.
        CQB_VemoObject* shape = c.on_node
                                    ? add(node_polyline({{away(p.x, c.distance, hit), p.y},
                                                         {p.x + c.distance + 96, p.y},
                                                         {p.x + c.distance + 96, p.y + 96},
                                                         {p.x + c.distance, p.y + 96}},
                                                        true))
                                    : add(node_polyline({{p.x - 48, away(p.y, c.distance, hit)},
                                                         {p.x + 48, away(p.y, c.distance, hit)},
                                                         {p.x + 48, p.y + 96},
                                                         {p.x - 48, p.y + 96}},
                                                        true));
        press(pointer);
        EXPECT_EQ(canvas().captureMode, c.mode);
        if (c.mode == kDragNode) {
            EXPECT_EQ(selected_nodes(), 1u);
        }
        harness_->release(pointer);
        EXPECT_TRUE(history().empty()) << "a press without a move changes nothing";
        page().selection.Clear();
        page().DeleteObject(shape, nullptr, nullptr);
    }
}

TEST_F(NodeTool, PressOnASegmentOfAnUnselectedObjectSelectsItAndBendsTheSegment) {
    CQB_VemoObject* shape = add(node_polyline({{96, 96}, {288, 96}, {288, 288}, {96, 288}}, true));
    ASSERT_TRUE(page().selection.objects.empty());
    const POINT middle = at(192, 96);
    press(middle);
    ASSERT_EQ(page().selection.objects, std::vector<CQB_VemoObject*>{shape});
    EXPECT_EQ(canvas().captureMode, kDragSegment) << "the same press starts the segment drag";
    EXPECT_EQ(selected_nodes(), 2u) << "the segment's two end nodes";
    harness_->move(POINT{middle.x, middle.y - 10});
    harness_->move(POINT{middle.x, middle.y - 20});
    harness_->release(POINT{middle.x, middle.y - 20});
    EXPECT_EQ(canvas().captureMode, 0);
    EXPECT_EQ(history(), (Names{"Move segment"}));
    EXPECT_LT(shape->bounds.y1, 96 - 5) << "the bent segment rises above the old edge";
    workspace().OnEditUndo();
    ASSERT_NE(only_shape(), nullptr);
    EXPECT_NEAR(only_shape()->bounds.y1, 96, kNodeTolerance);
}

TEST_F(NodeTool, NodeDragsMoveTheSelectedNodesAsOneStep) {
    struct Case {
        const char* name;
        bool shift_on_second;
        // Which of the two picked nodes move.
        bool first_moves;
        bool second_moves;
    };
    const Case cases[] = {
        {"press on a selected node", false, true, true},
        {"Shift+press on a selected node", true, true, false},
    };
    size_t steps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQB_VemoObject* shape =
            add(node_polyline({{96, 96}, {288, 96}, {288, 288}, {96, 288}}, false));
        std::vector<CQB_VemoPathNode*> nodes = node_anchors(shape);
        CQB_VemoPathNode* a = nodes[1];
        CQB_VemoPathNode* b = nodes[2];
        click(at(a));
        click(at(b), {VK_SHIFT});
        ASSERT_EQ(selected_nodes(), 2u);
        const POINT from = at(b);
        press(from, c.shift_on_second ? CanvasHarness::Modifiers{VK_SHIFT}
                                      : CanvasHarness::Modifiers{});
        EXPECT_EQ(canvas().captureMode, kDragNode);
        harness_->move(POINT{from.x + 5, from.y});
        harness_->move(POINT{from.x + 10, from.y + 10});
        harness_->release(POINT{from.x + 10, from.y + 10});
        expect_node(a, c.first_moves ? 298 : 288, c.first_moves ? 106 : 96, "first");
        expect_node(b, c.second_moves ? 298 : 288, c.second_moves ? 298 : 288, "second");
        expect_node(nodes[0], 96, 96, "unpicked");
        EXPECT_EQ(history().size(), steps + 1);
        EXPECT_EQ(history().back(), "Move nodes");
        steps = history().size();
        page().selection.Clear();
        page().DeleteObject(shape, nullptr, nullptr);
    }
}

TEST_F(NodeTool, AltAtThePressMakesTheSelectedNodesCuspsBeforeTheyMove) {
    CQB_VemoObject* shape = add(arch(150));
    CQB_VemoPathNode* middle = node_anchors(shape)[1];
    middle->joinType = kJoinSmooth;
    const POINT from = at(middle);
    press(from, {VK_MENU});
    EXPECT_EQ(tool().altDrag, CQB_VemoToolUI_ArrowNode::kAltDrag);
    EXPECT_EQ(middle->joinType, kJoinSmooth) << "not before the first move";
    harness_->move(POINT{from.x, from.y + 10});
    EXPECT_EQ(middle->joinType, kJoinCusp);
    harness_->release(POINT{from.x, from.y + 10});
    expect_node(middle, 192, 160, "moved");
    EXPECT_EQ(tool().altDrag, 0);
    EXPECT_EQ(history(), (Names{"Move nodes"}));
}

TEST_F(NodeTool, GridSnappingPutsTheDraggedNodeOnTheGridLine) {
    CQB_AppSettings& s = GetAppSettings();
    s.snap_grid = true;
    ui::apply_snap_settings(s);
    CQB_VemoObject* shape = add(node_polyline({{96, 96}, {150, 100}, {96, 200}}, false));
    CQB_VemoPathNode* node = node_anchors(shape)[1];
    // Two pixels short of the grid line at 2 inches, both ways.
    drag(at(node), at(190, 190));
    expect_node(node, 192, 192, "on the grid crossing");
    EXPECT_EQ(history(), (Names{"Move nodes"}));
}

TEST_F(NodeTool, DoubleClickAddsANodeOnASegmentAndNothingOnANode) {
    CQB_VemoObject* shape = add(node_polyline({{96, 96}, {288, 96}, {288, 288}}, false));
    harness_->double_click(at(192, 96));
    EXPECT_EQ(node_anchors(shape).size(), 4u);
    EXPECT_EQ(history(), (Names{"Draw path"}));
    expect_node(node_anchors(shape)[1], 192, 96, "the added node");
    harness_->double_click(at(288, 288));
    EXPECT_EQ(node_anchors(shape).size(), 4u) << "a double click on a node adds nothing";
    EXPECT_EQ(history(), (Names{"Draw path"}));
    workspace().OnEditUndo();
    EXPECT_EQ(node_anchors(only_shape()).size(), 3u);
}

TEST_F(NodeTool, ArrowKeysNudgeTheSelectedNodesOneStepEach) {
    CQB_VemoObject* shape = add(node_polyline({{96, 96}, {288, 96}, {288, 288}}, false));
    CQB_VemoPathNode* node = node_anchors(shape)[1];
    click(at(node));
    ASSERT_EQ(selected_nodes(), 1u);
    key(VK_RIGHT);
    expect_node(node, 289, 96, "1/96 inch");
    key(VK_RIGHT, {VK_SHIFT});
    expect_node(node, 289 + 9.6, 96, "0.1 inch more");
    EXPECT_EQ(history(), (Names{"Move nodes", "Move nodes"}));
    workspace().OnEditUndo();
    expect_node(node_anchors(only_shape())[1], 289, 96, "one undone");
}

TEST_F(NodeTool, EscapeInTheMiddleOfANodeDragKeepsTheMoveAsOneStep) {
    CQB_VemoObject* shape = add(node_polyline({{96, 96}, {288, 96}, {288, 288}}, false));
    CQB_VemoPathNode* node = node_anchors(shape)[1];
    const POINT from = at(node);
    press(from);
    harness_->move(POINT{from.x + 10, from.y + 5});
    harness_->focus();
    key(VK_ESCAPE);
    EXPECT_EQ(canvas().captureMode, 0);
    harness_->release(POINT{from.x + 10, from.y + 5});
    expect_node(node, 298, 101, "where the drag left it");
    EXPECT_EQ(history(), (Names{"Move nodes"}));
}

TEST_F(NodeTool, AClickBandSelectsTheObjectUnderThePointerInsteadOfNodes) {
    CQB_VemoObject* shape = add(node_polyline({{96, 96}, {384, 96}, {384, 384}, {96, 384}}, true));
    shape->fill_type = kFillColor;
    click(at(240, 240));
    EXPECT_EQ(page().selection.objects, std::vector<CQB_VemoObject*>{shape});
    EXPECT_EQ(selected_nodes(), 0u);
    // A real band over two corners picks those nodes.
    drag(at(60, 60), at(400, 150));
    EXPECT_EQ(page().selection.objects, std::vector<CQB_VemoObject*>{shape});
    EXPECT_EQ(selected_nodes(), 2u);
    EXPECT_TRUE(history().empty());
}

TEST_F(NodeTool, LentOverThePenItEditsThePensPathAndGoesBackOnARelease) {
    canvas().SetTool(kPenTool, true);
    GetAppSettings().draw_bez_constrain = false;
    settle();
    for (POINT p : {at(96, 96), at(288, 96)}) {
        click(POINT{p.x - canvas().cursorOffset.x, p.y - canvas().cursorOffset.y});
    }
    auto& pen = dynamic_cast<CQB_VemoToolUI_Draw&>(*canvas().GetToolById(kPenTool));
    CQB_VemoObject* path = pen.PenPath();
    ASSERT_NE(path, nullptr);
    const size_t steps = history().size();
    CQB_VemoPathNode* first = node_anchors(path).front();
    const double first_x = first->x;
    const double first_y = first->y;

    harness_->key_down(VK_CONTROL);
    ASSERT_EQ(canvas().activeToolId, kNodeTool);
    const POINT from = at(first);
    press(from);
    harness_->move(POINT{from.x, from.y + 20});
    harness_->release(POINT{from.x, from.y + 20});
    EXPECT_EQ(canvas().activeToolId, kNodeTool) << "Ctrl still held keeps the node tool";
    expect_node(first, first_x, first_y + 20, "the pen's path edited");
    ASSERT_EQ(history().size(), steps + 1);
    EXPECT_EQ(history().back(), "Move nodes");

    // A release whose flags hold none of the press's bits hands back to the pen.
    press(at(first));
    canvas().OnLeftButtonUp(at(first).x, at(first).y, 0);
    EXPECT_EQ(canvas().activeToolId, kPenTool);
    harness_->key_up(VK_CONTROL);
    EXPECT_EQ(canvas().activeToolId, kPenTool);
    EXPECT_EQ(pen.PenPath(), path) << "the pen goes on with its path";
}

TEST_F(NodeTool, HoverShowsTheNodeOrSegmentUnderThePointer) {
    CQB_VemoObject* shape = add(node_polyline({{96, 96}, {288, 96}, {288, 288}}, false));
    CQB_VemoPathNode* corner = node_anchors(shape)[1];
    struct Case {
        const char* name;
        POINT at;
        int cursor;
        CQB_VemoPathNode* node;
        bool segment;
    };
    const Case cases[] = {
        {"a node", at(corner), 4, corner, false},
        {"a segment", at(192, 96), 3, nullptr, true},
        {"nothing", at(600, 500), 2, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        harness_->move(c.at);
        EXPECT_EQ(canvas().cursorKind, c.cursor);
        EXPECT_EQ(canvas().hoverNode, c.node);
        EXPECT_EQ(canvas().hoverSegment != nullptr, c.segment);
    }
    EXPECT_TRUE(history().empty());
}

TEST_F(NodeTool, SelectAllTakesEveryLayerAndItsOnCurveNodes) {
    add(node_polyline({{96, 96}, {288, 96}, {288, 288}}, false));
    add(node_polyline({{96, 384}, {288, 384}}, false));
    tool().SelectAll();
    EXPECT_FALSE(page().selection.objects.empty());
    EXPECT_EQ(selected_nodes(), 5u);
}

TEST_F(NodeTool, DeleteRemovesTheSelectedNodesAsOneUndoableStep) {
    CQB_VemoObject* shape =
        add(node_polyline({{96, 96}, {192, 96}, {288, 96}, {288, 192}, {288, 288}}, false));
    std::vector<CQB_VemoPathNode*> nodes = node_anchors(shape);
    click(at(nodes[1]));
    click(at(nodes[3]), {VK_SHIFT});
    ASSERT_EQ(selected_nodes(), 2u);
    key(VK_DELETE);
    ASSERT_EQ(node_anchors(shape).size(), 3u);
    EXPECT_EQ(history(), (Names{"Delete nodes"}));
    workspace().OnEditUndo();
    ASSERT_NE(only_shape(), nullptr);
    EXPECT_EQ(node_anchors(only_shape()).size(), 5u) << "the undo step gives the nodes back";
    workspace().OnEditRedo();
    EXPECT_EQ(node_anchors(only_shape()).size(), 3u);
}

TEST_F(NodeTool, TheFourConversionsChangeTheSelectedNodeOneStepEach) {
    CQB_VemoObject* shape = add(arch(140));
    click(at(node_anchors(shape)[1]));
    ASSERT_EQ(selected_nodes(), 1u);
    // The commands 33387 to 33390 of the options section and the context menu.
    struct Case {
        void (*command)(FakeWorkspace&);
        int join;
        const char* label;
    };
    const Case cases[] = {
        {[](FakeWorkspace& w) { w.CQB_VemoWorkspaceUI::OnConvertNodeCorner(); }, kJoinCorner,
         "Convert node to corner"},
        {[](FakeWorkspace& w) { w.CQB_VemoWorkspaceUI::OnConvertNodeCusp(); }, kJoinCusp,
         "Convert node to cusp"},
        {[](FakeWorkspace& w) { w.CQB_VemoWorkspaceUI::OnConvertNodeSmooth(); }, kJoinSmooth,
         "Convert node to smooth"},
        {[](FakeWorkspace& w) { w.CQB_VemoWorkspaceUI::OnConvertNodeSymmetric(); },
         kJoinSymmetric, "Convert node to symmetric"},
    };
    Names expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.command(workspace());
        EXPECT_EQ(node_anchors(shape)[1]->joinType, c.join);
        expected.push_back(c.label);
        EXPECT_EQ(history(), expected);
    }
}

}  // namespace
}  // namespace tarnix::test
