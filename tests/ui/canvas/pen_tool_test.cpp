// The pen through the canvas harness with real mouse and key input: clicks, handle drags, closing,
// the ways to end a path, Shift's rays, taking up open paths, Alt edits, conversions, nudges, the
// node tool lent under Ctrl, and the undo history of each.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "document/text/path_text.h"
#include "document/undo/undo_manager.h"
#include "formats/project/plyx_v5.h"
#include "formats/project/plyx_xml.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"
#include "platform/win/win_defs.h"
#include "tests/document/document_support.h"
#include "tests/support/ui/canvas_harness.h"
#include "tests/ui/canvas/canvas_tool_fixture.h"
#include "tests/ui/tool_point.h"
#include "ui/canvas/drag_math.h"
#include "ui/canvas/tools/pen_tool.h"

namespace tarnix::test {
namespace {

using ::win::POINT;
using ::win::VK_CONTROL;
using ::win::VK_ESCAPE;
using ::win::VK_MENU;
using ::win::VK_RETURN;
using ::win::VK_RIGHT;
using ::win::VK_SHIFT;

using Names = std::vector<std::string>;

class PenTool : public CanvasToolTest {
protected:
    void SetUp() override {
        CanvasToolTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        GetAppSettings().draw_bez_constrain = false;
        canvas().SetTool(kPenTool, true);
        harness_->focus();
    }

    CQB_VemoToolUI_Draw& pen() {
        return dynamic_cast<CQB_VemoToolUI_Draw&>(*canvas().GetToolById(kPenTool));
    }
    Names history() const { return harness_->workspace().history(); }
    CQB_UndoManager& undo_manager() { return workspace().document().GetUndoManager(); }

    // The client pixel whose pen point (the cursor's hot spot added) is nearest to (x, y) inches.
    POINT at(double x, double y) {
        double px = 0;
        double py = 0;
        canvas().DocumentToClient(x, y, &px, &py);
        return POINT{static_cast<int>(std::lround(px)) - canvas().cursorOffset.x,
                     static_cast<int>(std::lround(py)) - canvas().cursorOffset.y};
    }
    // Where the pen puts a node for a press at a pixel, in 1/96 inch.
    Point node_of(POINT pixel) {
        const auto [x, y] = harness_->document_point(pixel.x + canvas().cursorOffset.x,
                                                     pixel.y + canvas().cursorOffset.y);
        return Point{x * 96, y * 96};
    }
    Point node_at(double x, double y) { return node_of(at(x, y)); }

    void settle() { harness_->advance(2000); }
    void click(POINT p, const CanvasHarness::Modifiers& keys = {}) {
        settle();
        harness_->move(p, keys);
        harness_->press(p, platform::MouseButton::Left, keys);
        harness_->release(p, platform::MouseButton::Left, keys);
    }
    void click(double x, double y, const CanvasHarness::Modifiers& keys = {}) {
        click(at(x, y), keys);
    }
    // Presses at `from`, moves to `to` in two steps and releases there.
    void drag(POINT from, POINT to) {
        settle();
        harness_->move(from);
        harness_->press(from);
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
    void undo() { workspace().OnEditUndo(); }
    void redo() { workspace().OnEditRedo(); }

    // The objects of the page that the pen made or the test named, depth first.
    std::vector<CQB_VemoObject*> shapes() {
        std::vector<CQB_VemoObject*> found;
        collect(*page().GetRoot(), &found);
        return found;
    }
    static void collect(CQB_VemoObject& holder, std::vector<CQB_VemoObject*>* found) {
        for (const auto& child : holder.children) {
            if (!child->path_list.subPaths.empty()) {
                found->push_back(child.get());
            }
            collect(*child, found);
        }
    }
    CQB_VemoObject* only_shape() {
        const std::vector<CQB_VemoObject*> all = shapes();
        EXPECT_EQ(all.size(), 1u);
        return all.size() == 1 ? all.front() : nullptr;
    }
    static CQB_VemoSubPath* first_sub_path(CQB_VemoObject* object) {
        return object && !object->path_list.subPaths.empty()
                   ? object->path_list.subPaths.front().get()
                   : nullptr;
    }
    static std::vector<Point> anchors(const CQB_VemoSubPath* s) {
        std::vector<Point> points;
        for (const auto& node : s->nodes) {
            if (!node->IsControl()) {
                points.push_back(Point{node->x, node->y});
            }
        }
        return points;
    }
    static void expect_points(const std::vector<Point>& got, const std::vector<Point>& expected) {
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, kTolerance) << "node " << i;
            EXPECT_NEAR(got[i].y, expected[i].y, kTolerance) << "node " << i;
        }
    }
    static void expect_at(const CQB_VemoPathNode* node, Point p, const char* what) {
        ASSERT_NE(node, nullptr) << what;
        EXPECT_NEAR(node->x, p.x, kTolerance) << what;
        EXPECT_NEAR(node->y, p.y, kTolerance) << what;
    }
    // An open polyline through points given in 1/96 inch, named and added to the layer.
    CQB_VemoObject* polyline(const std::vector<Point>& points, const wchar_t* name,
                             CQB_VemoObject* into = nullptr) {
        auto made = std::make_unique<CQB_VemoObject>();
        made->kind = kKindShape;
        made->name = CQB_WString(name);
        made->path_list.MoveTo(points[0].x, points[0].y, 0);
        for (size_t i = 1; i < points.size(); ++i) {
            made->path_list.LineTo(points[i].x, points[i].y);
        }
        made->path_list.FinishOpenSubPath(0);
        made->UpdateBoundsFromPaths();
        CQB_VemoObject* raw = made.get();
        if (into) {
            EXPECT_TRUE(into->AdoptChild(std::move(made)));
        } else {
            EXPECT_TRUE(page().AddObject(made.release(), 0, nullptr));
        }
        return raw;
    }
    // The page as the project writer puts it down, its scrambling seeded alike and the
    // outlines' nesting, which the writer only copies, worked out afresh.
    std::string page_model() {
        for (CQB_VemoObject* shape : shapes()) {
            shape->path_list.ClassifyNesting();
        }
        std::srand(1);
        formats::ProjectTextWriter writer;
        CQB_VemoPlyxV6 plyx;
        plyx.WritePage(page(), writer);
        return writer.Text();
    }
    // Empties the page and the history.
    void clear_page() {
        pen().Finish();
        page().selection.Clear();
        CQB_VemoObject* layer = &workspace().layer();
        layer->children.clear();
        std::erase_if(page().GetRoot()->children,
                      [layer](const auto& child) { return child.get() != layer; });
        undo_manager().Clear();
    }
};

TEST(PenRays, AngleTakenToTheNearest45HalvesAwayFromZero) {
    struct Case {
        double degrees;
        double expected;
    };
    const Case cases[] = {{0, 0},     {22.4, 0},     {22.5, 45},   {44, 45},     {67.5, 90},
                          {-22.4, 0}, {-22.5, -45},  {-67.4, -45}, {180, 180},   {-157.5, -180},
                          {112.6, 135}};
    for (const Case& c : cases) {
        EXPECT_EQ(ui::pen_ray_angle(c.degrees), c.expected) << c.degrees;
    }
}

TEST_F(PenTool, IsToolNineAndItsKeyChoosesIt) {
    EXPECT_NE(dynamic_cast<CQB_VemoToolUI_Draw*>(canvas().GetToolById(kPenTool)), nullptr);
    canvas().SetTool(0, true);
    workspace().calls.clear();
    harness_->type(L"p");
    EXPECT_TRUE(workspace().called("SelectTool 9"));
}

TEST_F(PenTool, OneClickThenEnterLeavesNothingAndUndoesCleanly) {
    click(1, 1);
    ASSERT_NE(pen().PenPath(), nullptr);
    key(VK_RETURN);
    EXPECT_EQ(pen().PenPath(), nullptr);
    EXPECT_TRUE(shapes().empty()) << "a single node is no path";
    EXPECT_EQ(history(), (Names{"Draw path", "Delete shape"}));
    undo();
    ASSERT_EQ(shapes().size(), 1u) << "the removal is undone first";
    undo();
    EXPECT_TRUE(shapes().empty());
    EXPECT_EQ(undo_manager().GetUndoAction(), nullptr);
    redo();
    redo();
    EXPECT_TRUE(shapes().empty());
}

TEST_F(PenTool, ThreeClicksMakeAPolylineOfThreeSteps) {
    const Point a = node_at(1, 1), b = node_at(2, 1), c = node_at(2, 2);
    click(1, 1);
    click(2, 1);
    click(2, 2);
    EXPECT_EQ(history(), (Names{"Draw path", "Draw path", "Draw path"}));
    key(VK_RETURN);
    CQB_VemoObject* path = only_shape();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->name.ToUtf8StdString(), "<path>");
    CQB_VemoSubPath* s = first_sub_path(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->nodes.size(), 3u) << "straight segments carry no handles";
    EXPECT_FALSE(s->closed);
    expect_points(anchors(s), {a, b, c});
    // Undo walks back node by node; the first step also took the object away.
    undo();
    ASSERT_EQ(shapes().size(), 1u);
    expect_points(anchors(first_sub_path(only_shape())), {a, b, b});
    undo();
    ASSERT_EQ(shapes().size(), 1u);
    undo();
    EXPECT_TRUE(shapes().empty());
}

TEST_F(PenTool, PressAndDragPullsMirroredHandles) {
    const Point a = node_at(1, 1);
    const POINT second = at(2, 1);
    const POINT pulled{second.x + 40, second.y + 30};
    const Point b = node_of(second);
    const Point handle = node_of(pulled);
    click(1, 1);
    drag(second, pulled);
    CQB_VemoObject* path = pen().PenPath();
    ASSERT_NE(path, nullptr);
    CQB_VemoSubPath* s = first_sub_path(path);
    ASSERT_EQ(s->nodes.size(), 7u) << "a cubic into the node and the pending one after it";
    expect_at(s->nodes[0].get(), a, "start");
    expect_at(s->nodes[1].get(), a, "first handle stays on the start");
    expect_at(s->nodes[2].get(), Point{2 * b.x - handle.x, 2 * b.y - handle.y}, "mirrored handle");
    expect_at(s->nodes[3].get(), b, "placed node");
    expect_at(s->nodes[4].get(), handle, "outgoing handle");
    EXPECT_EQ(s->penNode, s->nodes[3].get());
    key(VK_ESCAPE);
    EXPECT_EQ(first_sub_path(only_shape())->nodes.size(), 4u);
    EXPECT_EQ(history(), (Names{"Draw path", "Draw path"}));
}

TEST_F(PenTool, ASmallMoveDuringThePressIsAClick) {
    struct Case {
        int dx;
        bool curve;
    };
    // One pixel is 1/96 inch (about 0.0104, below 0.02); three are 0.03125.
    const Case cases[] = {{1, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        clear_page();
        click(1, 1);
        const POINT second = at(2, 1);
        drag(second, POINT{second.x + c.dx, second.y});
        const auto [x0, y0] = harness_->document_point(second.x, second.y);
        const auto [x1, y1] = harness_->document_point(second.x + c.dx, second.y);
        EXPECT_EQ(std::fabs(x1 - x0) > 0.02, c.curve);
        key(VK_RETURN);
        CQB_VemoSubPath* s = first_sub_path(only_shape());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->nodes.size(), c.curve ? 4u : 2u);
    }
}

TEST_F(PenTool, ClickOnTheFirstNodeClosesThePath) {
    const Point a = node_at(1, 1);
    click(1, 1);
    click(2, 1);
    click(2, 2);
    click(1, 1);
    EXPECT_EQ(pen().PenPath(), nullptr) << "the path is finished";
    EXPECT_EQ(history(), (Names{"Draw path", "Draw path", "Draw path", "Draw path"}));
    CQB_VemoSubPath* s = first_sub_path(only_shape());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->closed);
    const std::vector<Point> points = anchors(s);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_LT(std::fabs(points.back().x - a.x), 10);
    EXPECT_LT(std::fabs(points.back().y - a.y), 10);
    EXPECT_EQ(canvas().cursorKind, 11);
}

TEST_F(PenTool, EnterClosesWithShiftOrTheSettingEscLeavesOpen) {
    struct Case {
        const char* name;
        int key;
        bool shift;
        bool constrain;
        bool closed;
    };
    const Case cases[] = {
        {"Shift+Enter", VK_RETURN, true, false, true},
        {"Enter with draw_bez_constrain", VK_RETURN, false, true, true},
        {"Enter", VK_RETURN, false, false, false},
        {"Esc", VK_ESCAPE, false, false, false},
        {"Esc with draw_bez_constrain", VK_ESCAPE, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        GetAppSettings().draw_bez_constrain = c.constrain;
        click(1, 1);
        click(2, 1);
        click(2, 2);
        key(c.key, c.shift ? CanvasHarness::Modifiers{VK_SHIFT} : CanvasHarness::Modifiers{});
        GetAppSettings().draw_bez_constrain = false;
        EXPECT_EQ(pen().PenPath(), nullptr);
        CQB_VemoSubPath* s = first_sub_path(only_shape());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->closed != 0, c.closed);
        EXPECT_EQ(history().size(), 3u) << "ending a path is no step";
    }
}

TEST_F(PenTool, ShiftPutsTheNodeOnA45DegreeRay) {
    struct Case {
        int dx;
        int dy;
        double ray;  // degrees
    };
    const Case cases[] = {{100, 40, 0}, {100, 45, 45}, {-30, -100, -90}, {-100, 100, 135}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ray);
        clear_page();
        const POINT first = at(3, 3);
        const Point a = node_of(first);
        const POINT next{first.x + c.dx, first.y + c.dy};
        const Point raw = node_of(next);
        click(first);
        click(next, {VK_SHIFT});
        key(VK_ESCAPE);
        CQB_VemoSubPath* s = first_sub_path(only_shape());
        ASSERT_NE(s, nullptr);
        const double distance = std::hypot(raw.x - a.x, raw.y - a.y);
        const double angle = c.ray * M_PI / 180;
        expect_points(anchors(s), {a, {a.x + distance * std::cos(angle),
                                       a.y + distance * std::sin(angle)}});
    }
}

TEST_F(PenTool, ClickOnAnEndOfAnOpenPathContinuesIt) {
    struct Case {
        const char* name;
        double x;  // the end clicked, inches
        double next_y;
        bool reversed;
    };
    const Case cases[] = {{"last node", 3, 2, false}, {"first node", 1, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        const Point p1 = node_at(1, 1), p2 = node_at(2, 1), p3 = node_at(3, 1);
        CQB_VemoObject* open = polyline({p1, p2, p3}, L"Open");
        click(c.x, 1);
        EXPECT_EQ(pen().PenPath(), open);
        EXPECT_TRUE(pen().continuingPath);
        const Point added = node_at(c.x, c.next_y);
        click(c.x, c.next_y);
        key(VK_ESCAPE);
        ASSERT_EQ(only_shape(), open);
        const std::vector<Point> expected =
            c.reversed ? std::vector<Point>{p3, p2, p1, added} : std::vector<Point>{p1, p2, p3, added};
        expect_points(anchors(first_sub_path(open)), expected);
        EXPECT_EQ(history(), (Names{"Draw path", "Draw path"}));
        // Undoing the node keeps the path whole, and so does undoing the taking up.
        undo();
        undo();
        key(VK_ESCAPE);
        expect_points(anchors(first_sub_path(open)),
                      c.reversed ? std::vector<Point>{p3, p2, p1} : std::vector<Point>{p1, p2, p3});
    }
}

TEST_F(PenTool, HoverShowsWhatAPressWouldDo) {
    polyline({node_at(1, 3), node_at(2, 3), node_at(3, 3)}, L"Open");
    struct Case {
        const char* name;
        double x;
        double y;
        bool alt;
        int cursor;
        bool closing;
        bool over_active;
    };
    const Case idle[] = {
        {"end node of an open path", 3, 3, false, 9, false, false},
        {"inner node", 2, 3, false, 10, false, false},
        {"inner node with Alt", 2, 3, true, 8, false, false},
        {"segment", 1.5, 3, false, 10, false, false},
        {"segment with Alt", 1.5, 3, true, 7, false, false},
    };
    const Case drawing[] = {
        {"first node", 1, 1, false, 10, true, false},
        {"active node", 2, 1, false, 10, false, true},
        {"segment", 1.5, 1, false, 7, false, false},
        {"open space", 5, 5, false, 6, false, false},
    };
    auto hover = [this](const Case& c) {
        SCOPED_TRACE(c.name);
        settle();
        const CanvasHarness::Modifiers keys =
            c.alt ? CanvasHarness::Modifiers{VK_MENU} : CanvasHarness::Modifiers{};
        harness_->move(at(c.x + 0.5, c.y + 0.5), keys);
        harness_->move(at(c.x, c.y), keys);
        EXPECT_EQ(canvas().cursorKind, c.cursor);
        EXPECT_EQ(pen().closingOnFirstNode, c.closing);
        EXPECT_EQ(pen().overActiveNode, c.over_active);
    };
    for (const Case& c : idle) {
        hover(c);
    }
    click(1, 1);
    click(2, 1);
    for (const Case& c : drawing) {
        hover(c);
    }
    // Away from any node the pending segment follows the pointer.
    const CQB_VemoSubPath* s = first_sub_path(pen().PenPath());
    ASSERT_NE(s, nullptr);
    expect_at(s->LastNode(), node_at(5, 5), "pending end");
    EXPECT_EQ(history().size(), 2u) << "hovering changes nothing";
}

TEST_F(PenTool, HoverNearAGridLineShowsItsSnapLine) {
    CQB_AppSettings& settings = GetAppSettings();
    settings.snap_grid = true;
    settings.snap_guide = settings.snap_obj = false;
    g_grid_spacing = 1.0;
    ui::apply_snap_settings(settings);
    struct Restore {
        ~Restore() {
            g_snap_to_grid = g_snap_to_guides = g_snap_to_centers = g_snap_into_groups = 0;
        }
    } restore;
    // Blue ink on the screen buffer at (x, y) inches, one pixel either side.
    auto blue_at = [this](double x, double y) {
        double px = 0;
        double py = 0;
        canvas().DocumentToClient(x, y, &px, &py);
        for (int dx = -1; dx <= 1; ++dx) {
            const std::uint32_t rgb = CanvasHarness::pixel(
                harness_->screen_buffer(), static_cast<int>(std::lround(px)) + dx,
                static_cast<int>(std::lround(py)));
            if ((rgb & 0xFF) > 0x80 && (rgb >> 16) < 0x80) {
                return true;
            }
        }
        return false;
    };
    auto hover = [this](double x, double y) {
        settle();
        harness_->move(at(x, y));
    };
    struct Case {
        const char* name;
        bool drawing;
    };
    for (const Case c : {Case{"no path drawn", false}, Case{"a path drawn", true}}) {
        SCOPED_TRACE(c.name);
        if (c.drawing) {
            click(1, 1);
        }
        hover(2.01, 2.5);
        EXPECT_TRUE(pen().snapLinesShown);
        EXPECT_TRUE(blue_at(2, 2.2)) << "the grid line crosses the view";
        hover(2.5, 2.5);
        EXPECT_FALSE(pen().snapLinesShown);
        EXPECT_FALSE(blue_at(2, 2.2)) << "the line goes when the pointer leaves it";
    }
    key(VK_ESCAPE);
}

TEST_F(PenTool, AltClickDeletesANode) {
    const Point p1 = node_at(1, 1), p2 = node_at(2, 1), p3 = node_at(3, 1);
    CQB_VemoObject* line = polyline({p1, p2, p3}, L"Line");
    click(2, 1, {VK_MENU});
    EXPECT_EQ(pen().PenPath(), nullptr) << "no drawing starts";
    EXPECT_EQ(history(), (Names{"Delete nodes"}));
    expect_points(anchors(first_sub_path(line)), {p1, p3});
    (void)p2;
}

TEST_F(PenTool, AltClickOnASegmentOfATransformedPathBakesAndInserts) {
    const Point p1 = node_at(1, 1), p3 = node_at(3, 1);
    CQB_VemoObject* line = polyline({p1, p3}, L"Line");
    CQB_Matrix3x3 down;
    down.Translate(0, 96);
    line->ApplyMatrix(down, 0);
    line->UpdateBoundsFromPaths();
    ASSERT_EQ(line->transform.m[7], 96.0) << "the move is kept as a transform";
    const Point mid = node_at(2, 2);
    click(2, 2, {VK_MENU});
    EXPECT_EQ(history(), (Names{"Add node"}));
    EXPECT_EQ(line->transform.m[7], 0.0) << "baked in";
    CQB_VemoSubPath* s = first_sub_path(line);
    expect_points(anchors(s), {{p1.x, p1.y + 96}, {mid.x, p1.y + 96}, {p3.x, p3.y + 96}});
    for (const auto& node : s->nodes) {
        EXPECT_EQ(node->x0, node->x);
        EXPECT_EQ(node->y0, node->y);
    }
    EXPECT_EQ(pen().PenPath(), nullptr);
}

TEST_F(PenTool, OptionsSectionConvertsTheActiveNodeInOneStep) {
    for (int mode : CQB_VemoToolUI_Draw::kConversionModes) {
        SCOPED_TRACE(mode);
        clear_page();
        click(1, 1);
        click(2, 1);
        ASSERT_TRUE(pen().ConvertActiveNode(mode));
        EXPECT_EQ(history(), (Names{"Draw path", "Draw path", "Draw path"}));
        CQB_VemoSubPath* s = first_sub_path(pen().PenPath());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->penNode->joinType, mode);
    }
}

TEST_F(PenTool, ConvertNodeCommandsReachTheActiveNode) {
    using Command = void (*)(FakeWorkspace&);
    struct Case {
        const char* name;
        Command command;
        int mode;
    };
    // The main window's own handlers, not the stand-in's recorders.
    const Case cases[] = {
        {"Corner", [](FakeWorkspace& w) { w.CQB_VemoWorkspaceUI::OnConvertNodeCorner(); }, 1},
        {"Cusp", [](FakeWorkspace& w) { w.CQB_VemoWorkspaceUI::OnConvertNodeCusp(); }, 0},
        {"Smooth", [](FakeWorkspace& w) { w.CQB_VemoWorkspaceUI::OnConvertNodeSmooth(); }, 2},
        {"Symmetric", [](FakeWorkspace& w) { w.CQB_VemoWorkspaceUI::OnConvertNodeSymmetric(); },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        click(1, 1);
        click(2, 1);
        c.command(workspace());
        EXPECT_EQ(history(), (Names{"Draw path", "Draw path", "Draw path"}));
        const CQB_VemoSubPath* s = first_sub_path(pen().PenPath());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->penNode->joinType, c.mode);
    }
    clear_page();
    workspace().CQB_VemoWorkspaceUI::OnConvertNodeCorner();
    EXPECT_TRUE(history().empty()) << "no path, nothing to convert";
}

TEST_F(PenTool, RightArrowNudgesTheActiveNodeAsOneStep) {
    click(1, 1);
    click(2, 1);
    const Point b = node_at(2, 1);
    key(VK_RIGHT);
    CQB_VemoSubPath* s = first_sub_path(pen().PenPath());
    ASSERT_NE(s, nullptr);
    expect_at(s->penNode, Point{b.x + 1, b.y}, "moved one unit");
    EXPECT_EQ(history(), (Names{"Draw path", "Draw path", "Draw path"}));
    undo();
    s = first_sub_path(pen().PenPath());
    ASSERT_NE(s, nullptr);
    expect_at(s->penNode, b, "undone");
    key(VK_RIGHT, {VK_SHIFT});
    expect_at(first_sub_path(pen().PenPath())->penNode, Point{b.x + 10, b.y}, "ten with Shift");
}

TEST_F(PenTool, AbandonedPathOfATextPairComesBackWithItsText) {
    auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
    pair->name = CQB_WString(L"Pair");
    CQB_VemoObject* holder = pair.get();
    ASSERT_TRUE(page().AddObject(pair.release(), 0, nullptr));
    polyline({node_at(1, 1)}, L"Lone", holder);
    auto words = std::make_unique<CQB_VemoObjectGroupTextPath>();
    words->name = CQB_WString(L"Words");
    ASSERT_TRUE(holder->AdoptChild(std::move(words)));
    holder->UpdateBounds();
    // The pair is found under the pointer; its path, not its text, is taken up.
    click(1, 1);
    ASSERT_NE(pen().PenPath(), nullptr);
    EXPECT_EQ(pen().PenPath()->name.ToUtf8StdString(), "Lone");
    key(VK_RETURN);
    auto pairs = [this] {
        std::vector<CQB_VemoObject*> found;
        for (const auto& child : page().GetRoot()->children) {
            if (child->kind == kKindTextOnPath) {
                found.push_back(child.get());
            }
        }
        return found;
    };
    EXPECT_TRUE(pairs().empty()) << "the text went with its path";
    EXPECT_EQ(history(), (Names{"Draw path", "Delete shape"}));
    undo();
    ASSERT_EQ(pairs().size(), 1u);
    const CQB_VemoObject* back = pairs().front();
    ASSERT_EQ(back->children.size(), 2u);
    EXPECT_EQ(back->children[0]->name.ToUtf8StdString(), "Lone");
    EXPECT_EQ(back->children[1]->name.ToUtf8StdString(), "Words");
    undo();
    ASSERT_EQ(pairs().size(), 1u) << "the earlier step finds its object";
    EXPECT_EQ(pairs().front()->children.size(), 2u);
}

TEST_F(PenTool, CtrlLendsTheNodeToolOverTheOpenPath) {
    click(1, 1);
    click(2, 1);
    CQB_VemoObject* path = pen().PenPath();
    ASSERT_NE(path, nullptr);
    const Point b = node_at(2, 1);
    struct Case {
        const char* name;
        bool click_while_lent;  // Ctrl still held at the release: the loan lasts to the key
    };
    const Case cases[] = {{"key released", false}, {"clicked while lent", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness_->key_down(VK_CONTROL);
        EXPECT_EQ(canvas().activeToolId, kNodeTool);
        EXPECT_NE(pen().suspendedPath, nullptr);
        if (c.click_while_lent) {
            settle();
            harness_->press(at(5, 5));
            harness_->release(at(5, 5));
            EXPECT_EQ(canvas().activeToolId, kNodeTool);
        }
        harness_->key_up(VK_CONTROL);
        EXPECT_EQ(canvas().activeToolId, kPenTool);
        EXPECT_EQ(pen().suspendedPath, nullptr);
        ASSERT_EQ(pen().PenPath(), path);
        CQB_VemoSubPath* s = first_sub_path(path);
        EXPECT_EQ(path->path_list.openSubPath, s);
        expect_at(s->penNode, b, "the active node again");
        EXPECT_EQ(s->nodes.size(), 5u) << "one pending segment after it";
    }
    const Point c = node_at(3, 2);
    click(3, 2);
    key(VK_ESCAPE);
    expect_points(anchors(first_sub_path(path)), {node_at(1, 1), b, c});
}

TEST_F(PenTool, UndoingEveryStepThenRedoingGivesThePageBack) {
    click(1, 1);
    drag(at(2, 1), POINT{at(2, 1).x + 30, at(2, 1).y + 20});
    click(3, 2);
    key(VK_RIGHT);
    click(4, 2);
    key(VK_ESCAPE);
    const std::string before = page_model();
    const size_t steps = history().size();
    ASSERT_EQ(steps, 5u);
    for (size_t i = 0; i < steps; ++i) {
        undo();
    }
    EXPECT_TRUE(shapes().empty());
    for (size_t i = 0; i < steps; ++i) {
        redo();
    }
    // Redo hands the path back to the pen to go on drawing; Esc ends it as before.
    key(VK_ESCAPE);
    EXPECT_EQ(page_model(), before);
}

}  // namespace
}  // namespace tarnix::test
