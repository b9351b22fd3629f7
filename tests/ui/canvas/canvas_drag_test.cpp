// The canvas's drag steps through the canvas harness with real mouse input: moves with grid,
// guide and object snapping, the mat clamp and the Shift direction, resizes by handle, rotations
// with the Shift step, the status readouts and the presented rectangle.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/page/guide_lines.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "geometry/path/sub_path.h"
#include "platform/win/win_defs.h"
#include "tests/document/document_support.h"
#include "tests/support/ui/canvas_harness.h"
#include "tests/support/ui/test_shapes.h"
#include "ui/canvas/drag_math.h"
#include "ui/canvas/tool_ui.h"

namespace tarnix::test {
namespace {

using geometry::Box;
using ::win::POINT;
using ::win::VK_MENU;
using ::win::VK_SHIFT;

constexpr int kDragToolId = 0;

// What the dragging tool does with the pointer, as the selection tool will.
enum class Gesture { kMove, kResize, kRotate };

// A tool that starts a drag at the press and hands every move to the canvas's drag step.
class DragTool : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;

    bool OnButtonDown(int x, int y, std::uint32_t) override {
        CQB_VemoPage* page = canvas->workspace->GetCurrentDocument()->current_page;
        canvas->ClientToDocument(x, y, &press_x_, &press_y_);
        canvas->BeginDrag(press_x_, press_y_, kDragHandleTopLeft, nullptr);
        tarnix::document::BeginEdit(page->selection);
        page->selection.GetBounds(&start_, false);
        canvas->selectionWidth = (start_.x2 - start_.x1) / 96;
        canvas->selectionHeight = (start_.y2 - start_.y1) / 96;
        CQB_Rect frame{0, 0, 0, 0};
        canvas->GetSelectionRectInClient(&frame);
        pivot_x_ = (frame.left + frame.right) / 2.0;
        pivot_y_ = (frame.top + frame.bottom) / 2.0;
        canvas->drag.startAngle = std::atan2(y - pivot_y_, x - pivot_x_) * 180 / 3.141592653589793;
        return true;
    }
    bool OnMouseMove(int x, int y, std::uint32_t keys) override {
        if (!canvas->drag.active) {
            return false;
        }
        double dx = 0;
        double dy = 0;
        canvas->ClientToDocument(x, y, &dx, &dy);
        dx -= press_x_;
        dy -= press_y_;
        const bool shift = keys & 0x0004;  // MK_SHIFT
        switch (gesture) {
            case Gesture::kMove:
                canvas->DragMoveSelection(start_.x1 / 96 + dx, start_.y1 / 96 + dy,
                                          0x3 | (shift ? 0x400 : 0));
                break;
            case Gesture::kResize: {
                const double gl = (handle & (0x1 | 0x8 | 0x20)) ? -dx : 0;
                const double gr = (handle & (0x4 | 0x10 | 0x80)) ? dx : 0;
                const double gt = (handle & (0x1 | 0x2 | 0x4)) ? -dy : 0;
                const double gb = (handle & (0x20 | 0x40 | 0x80)) ? dy : 0;
                canvas->DragResizeSelection(gl, gt, gr, gb, shift,
                                            handle | (canvas->IsAltDown() ? 0x400 : 0));
                break;
            }
            case Gesture::kRotate:
                canvas->DragRotateSelection(x - pivot_x_, y - pivot_y_, 1);
                break;
        }
        return true;
    }
    bool OnButtonUp(int, int, std::uint32_t) override {
        canvas->EndDrag(false);
        return true;
    }

    Gesture gesture = Gesture::kMove;
    std::uint32_t handle = 0;

private:
    double press_x_ = 0;
    double press_y_ = 0;
    double pivot_x_ = 0;
    double pivot_y_ = 0;
    Box start_;
};

class CanvasDrag : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        harness_ = std::make_unique<CanvasHarness>();
        ASSERT_TRUE(harness_->ready());
        canvas().SetZoom(1, false);
        auto tool = std::make_unique<DragTool>(&canvas());
        tool_ = tool.get();
        canvas().InstallTool(kDragToolId, std::move(tool));
        canvas().SetTool(kDragToolId, true);
        // The modifier keys reach the focus window.
        harness_->focus();
        CQB_AppSettings& s = GetAppSettings();
        s.snap_grid = s.snap_guide = s.snap_obj = s.snap_objc = s.snap_objl = false;
        s.keep_drag_objects_on_mat = false;
        s.keep_proportions_free_transform = false;
        s.angle_constrain = 15;
        g_grid_spacing = 1.0;
        ui::apply_snap_settings(s);
    }
    void TearDown() override {
        if (harness_) {
            canvas().EndDrag(false);
        }
        harness_.reset();
        g_grid_spacing = 1.0;
        g_snap_to_grid = g_snap_to_guides = g_snap_to_centers = g_snap_into_groups = 0;
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    HarnessCanvas& canvas() { return harness_->canvas(); }
    FakeWorkspace& workspace() { return harness_->workspace(); }
    CQB_VemoPage& page() { return workspace().page(); }
    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> object, bool selected) {
        CQB_VemoObject* raw = object.get();
        EXPECT_TRUE(page().AddObject(object.release(), 0, nullptr));
        if (selected) {
            page().selection.Add(raw, false, true);
        }
        return raw;
    }
    void add_vertical_guide(double x) {
        auto line = std::make_unique<CQB_VemoGuideline>();
        line->orientation = 1;
        line->x = x;
        ASSERT_TRUE(page().guides->Add(line));
        page().RefreshGuideSnap();
    }
    // The index of object edges at the press, the selection left out.
    void build_snap_index() {
        page().snap_index.Clear();
        page().snap_index.Build(&page(), true);
        page().RefreshGuideSnap();
    }
    // A client point of document inches at the current zoom.
    POINT client(double x, double y) {
        double px = 0;
        double py = 0;
        canvas().DocumentToClient(x, y, &px, &py);
        return POINT{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    }
    // Presses at `from`, moves by (dx, dy) pixels and releases there.
    void drag_by(POINT from, int dx, int dy, const CanvasHarness::Modifiers& keys = {}) {
        settle();
        harness_->press(from);
        harness_->move(POINT{from.x + dx, from.y + dy}, keys);
        // The release moves the pointer there too, with the same keys held.
        harness_->release(POINT{from.x + dx, from.y + dy}, platform::MouseButton::Left, keys);
    }
    // Lets the double-click time pass, so the next press is a press of its own.
    void settle() { harness_->advance(2000); }
    Box bounds_inches() {
        Box b;
        page().selection.GetBounds(&b, false);
        return Box{b.x1 / 96, b.y1 / 96, b.x2 / 96, b.y2 / 96};
    }

    std::unique_ptr<CanvasHarness> harness_;
    DragTool* tool_ = nullptr;
};

TEST_F(CanvasDrag, MoveReportsTheBoundsInTheDisplayUnit) {
    struct Case {
        std::int32_t unit;
        const wchar_t* status;
    };
    const Case cases[] = {
        {CQB_VemoDocument::kInches, L"2.30,1.70 (1.00 x 1.00)"},
        {CQB_VemoDocument::kMillimetres, L"58.42,43.18 (25.40 x 25.40)"},
    };
    // At zoom 1.25 one pixel is 1/120 inch, so 2.3 and 1.7 inches are whole pixels.
    canvas().SetZoom(1.25, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        page().selection.Clear();
        add(square(1, 1, 1, 1), true);
        workspace().document().units = c.unit;
        drag_by(client(1.5, 1.5), 156, 84);
        EXPECT_EQ(workspace().status_message, c.status);
        EXPECT_TRUE(workspace().called("RefreshPositionSection"));
    }
}

TEST_F(CanvasDrag, MoveSnapsTheLeftEdgeToTheGridGuidesAndObjects) {
    struct Case {
        const char* name;
        bool grid;
        bool guide;
        bool objects;
        double guide_at;
        int left_units;       // where the pointer puts the left edge, 1/96 inch
        double expected_left;  // inches
    };
    const Case cases[] = {
        {"grid, 2.05 in", true, false, false, 0, 197, 2.0},
        {"grid, 2.2 in: no snap", true, false, false, 0, 211, 211 / 96.0},
        {"grid, 0.99 in: the line above", true, false, false, 0, 95, 1.0},
        {"grid, -0.05 in: towards zero", true, false, false, 0, -5, 0.0},
        // The index keeps guides in whole units: 3.3 in is 316.8, kept as 316.
        {"guide at 3.3 in, 3.38 in", false, true, false, 3.3, 324, 316 / 96.0},
        {"grid before the guide at 2.1 in", true, true, false, 2.1, 197, 2.0},
        {"nothing on", false, false, false, 0, 197, 197 / 96.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page().selection.Clear();
        page().guides->ClearVertical();
        if (c.guide) {
            add_vertical_guide(c.guide_at);
        }
        CQB_AppSettings& s = GetAppSettings();
        s.snap_grid = c.grid;
        s.snap_guide = c.guide;
        s.snap_obj = c.objects;
        ui::apply_snap_settings(s);
        add(square(5, 5, 1, 1), true);
        build_snap_index();
        // Pressed on the square's left edge at y 5.5 in.
        drag_by(client(5, 5.5), c.left_units - 480, 0);
        EXPECT_NEAR(bounds_inches().x1, c.expected_left, 1e-6);
    }
}

TEST_F(CanvasDrag, MoveSnapsTheRightEdgeToAnObjectEdge) {
    CQB_AppSettings& s = GetAppSettings();
    s.snap_obj = true;
    ui::apply_snap_settings(s);
    add(square(4, 4, 2, 2), false);
    add(square(1, 4.5, 1, 1), true);
    build_snap_index();
    ASSERT_FALSE(page().snap_index.x_edges.empty());
    // The right edge to 379 units (3.95 in), 5 units from the edge at 4 in.
    drag_by(client(1.5, 5), 379 - 192, 0);
    EXPECT_NEAR(bounds_inches().x2, 4.0, 1e-6);
    // With object snapping off the edge is not a candidate.
    page().selection.Clear();
    add(square(1, 2, 1, 1), true);
    s.snap_obj = false;
    build_snap_index();
    drag_by(client(1.5, 2.5), 379 - 192, 0);
    EXPECT_NEAR(bounds_inches().x2, 379 / 96.0, 1e-6);
}

TEST_F(CanvasDrag, KeepOnMatLetsALargeSelectionGoUntilItTouchesTheMat) {
    GetAppSettings().keep_drag_objects_on_mat = true;
    canvas().SetMatSize(12, 12, 0);
    canvas().SetZoom(0.1, false);
    add(square(0, 0, 14, 14), true);
    // 20 inches to the left is 192 pixels at zoom 0.1.
    drag_by(client(7, 7), -192, 0);
    EXPECT_NEAR(bounds_inches().x1, -14.0, 1e-6);
    EXPECT_NEAR(bounds_inches().y1, 0.0, 1e-6);
}

TEST_F(CanvasDrag, ShiftMoveKeepsTheDistanceInA45DegreeDirection) {
    struct Case {
        int dx, dy;
        double degrees;
    };
    // (288, 115) is 21.8 degrees, (192, 211) 47.7 degrees.
    const Case cases[] = {{288, 115, 0}, {192, 211, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        page().selection.Clear();
        add(square(4.5, 4.5, 1, 1), true);
        drag_by(client(5, 5), c.dx, c.dy, {VK_SHIFT});
        const Box b = bounds_inches();
        const double cx = (b.x1 + b.x2) / 2 - 5;
        const double cy = (b.y1 + b.y2) / 2 - 5;
        EXPECT_NEAR(std::hypot(cx, cy), std::hypot(c.dx, c.dy) / 96, 1e-6);
        EXPECT_NEAR(std::atan2(cy, cx) * 180 / 3.141592653589793, c.degrees, 1e-6);
    }
}

TEST_F(CanvasDrag, ResizeByHandle) {
    struct Case {
        const char* name;
        Box square;  // x, y, width, height in inches
        std::uint32_t handle;
        int dx, dy;  // pixels
        CanvasHarness::Modifiers keys;
        Box expected;  // left, top, right, bottom in inches
    };
    const Case cases[] = {
        // A side of zero size gets no growth, and an object without width cannot be scaled.
        {"zero width, right handle 1 in right", {2, 2, 0, 1}, 0x10, 96, 0, {}, {2, 2, 2, 3}},
        {"left handle past the right edge", {2, 2, 1, 1}, 0x8, 192, 0, {},
         {2.995, 2, 3, 3}},
        {"corner with Shift, width 2 to 4 in", {2, 2, 2, 1}, 0x80, 192, 0, {VK_SHIFT},
         {2, 2, 6, 4}},
        {"bottom-right with Alt keeps the centre", {2, 2, 2, 2}, 0x80, 48, 96, {VK_MENU},
         {1.5, 1, 4.5, 5}},
        {"left handle keeps the right edge", {2, 2, 2, 2}, 0x8, 96, 0, {}, {3, 2, 4, 4}},
        {"top handle keeps the bottom edge", {2, 2, 2, 2}, 0x2, 0, -96, {}, {2, 1, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page().selection.Clear();
        add(square(c.square.x1, c.square.y1, c.square.x2, c.square.y2), true);
        tool_->gesture = Gesture::kResize;
        tool_->handle = c.handle;
        drag_by(client(3, 2.5), c.dx, c.dy, c.keys);
        const Box b = bounds_inches();
        EXPECT_NEAR(b.x1, c.expected.x1, 1e-6);
        EXPECT_NEAR(b.y1, c.expected.y1, 1e-6);
        EXPECT_NEAR(b.x2, c.expected.x2, 1e-6);
        EXPECT_NEAR(b.y2, c.expected.y2, 1e-6);
    }
}

TEST_F(CanvasDrag, ResizeSnapsTheMovingEdgeToAnObjectEdge) {
    CQB_AppSettings& s = GetAppSettings();
    s.snap_obj = true;
    ui::apply_snap_settings(s);
    add(square(5, 0, 1, 1), false);
    add(square(2, 2, 2, 2), true);
    build_snap_index();
    tool_->gesture = Gesture::kResize;
    tool_->handle = 0x10;
    // The right edge to 4.95 in, 5 units short of the edge at 5 in.
    drag_by(client(4, 3), 91, 0);
    EXPECT_NEAR(bounds_inches().x2, 5.0, 1e-6);
    EXPECT_NEAR(bounds_inches().x1, 2.0, 1e-6);
    // Without proportions both moving edges of a corner snap: to x 5 and to y 5 of an edge of
    // a third shape.
    add(square(0, 5, 1, 1), false);
    page().selection.Clear();
    add(square(2, 2, 2, 2), true);
    build_snap_index();
    tool_->handle = 0x80;
    drag_by(client(4, 4), 91, 91);
    EXPECT_NEAR(bounds_inches().x2, 5.0, 1e-6);
    EXPECT_NEAR(bounds_inches().y2, 5.0, 1e-6);
    EXPECT_NEAR(bounds_inches().x1, 2.0, 1e-6);
    EXPECT_NEAR(bounds_inches().y1, 2.0, 1e-6);
}

TEST_F(CanvasDrag, RotationStepsAndReadout) {
    struct Case {
        const char* name;
        double step;
        int dx, dy;  // pointer from the pivot; the press is 100 pixels right of it
        bool shift;
        double angle;
        const wchar_t* readout;
    };
    const Case cases[] = {
        {"Shift, -44 degrees", 15, 100, 97, true, -30, L"Rotate (30.00)"},
        {"Shift, 44 degrees", 15, 100, -97, true, 30, L"Rotate (330.00)"},
        {"a step below 1 degree counts as 15", 0.5, 100, -97, true, 30, L"Rotate (330.00)"},
        {"without Shift", 15, 0, -100, false, 90, L"Rotate (270.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page().selection.Clear();
        add(square(3, 3, 2, 2), true);
        GetAppSettings().angle_constrain = c.step;
        tool_->gesture = Gesture::kRotate;
        const POINT pivot = client(4, 4);
        settle();
        harness_->press(POINT{pivot.x + 100, pivot.y});
        const CanvasHarness::Modifiers keys =
            c.shift ? CanvasHarness::Modifiers{VK_SHIFT} : CanvasHarness::Modifiers{};
        harness_->move(POINT{pivot.x + c.dx, pivot.y + c.dy}, keys);
        harness_->release(POINT{pivot.x + c.dx, pivot.y + c.dy}, platform::MouseButton::Left,
                          keys);
        EXPECT_NEAR(canvas().rotationAngle, c.angle, 1e-9);
        EXPECT_EQ(workspace().status_text, c.readout);
    }
}

TEST_F(CanvasDrag, AMoveStepPresentsOnlyTheUnionRectangle) {
    add(square(2, 2, 1, 1), true);
    canvas().Redraw(0);
    const int renders = canvas().document_renders;
    canvas().presented.clear();
    const POINT from = client(2.5, 2.5);
    harness_->press(from);
    harness_->move(POINT{from.x + 48, from.y});
    ASSERT_EQ(canvas().presented.size(), 1u);
    // Before: 2..3 in, after: 2.5..3.5 in, each grown by 8 pixels.
    const POINT left_top = client(2, 2);
    const POINT right_bottom = client(3.5, 3);
    const ::win::RECT& r = canvas().presented.front();
    EXPECT_NEAR(r.left, left_top.x - 8, 1);
    EXPECT_NEAR(r.top, left_top.y - 8, 1);
    EXPECT_NEAR(r.right, right_bottom.x + 8, 1);
    EXPECT_NEAR(r.bottom, right_bottom.y + 8, 1);
    // The second step also covers the first step's rectangle.
    harness_->move(POINT{from.x + 96, from.y});
    ASSERT_EQ(canvas().presented.size(), 2u);
    EXPECT_NEAR(canvas().presented.back().left, left_top.x - 8, 1);
    EXPECT_NEAR(canvas().presented.back().right, client(4, 3).x + 8, 1);
    harness_->release(POINT{from.x + 96, from.y});
    EXPECT_EQ(canvas().document_renders, renders);
}

// A rectangle shape of four nodes at (x, y) inches, `size` inches wide and high.
std::unique_ptr<CQB_VemoObject> drag_rectangle(double x, double y, double size) {
    auto made = square(x, y, size, size);
    return made;
}

TEST_F(CanvasDrag, DeletingEveryNodeOfALayersOnlyObjectDeletesTheLayerToo) {
    CQB_VemoObject* shape = add(drag_rectangle(1, 1, 1), true);
    CQB_VemoObject* layer = shape->parent;
    ASSERT_NE(layer, nullptr);
    CQB_VemoSubPath* sub = shape->path_list.subPaths[0].get();
    for (auto& node : sub->nodes) {
        page().selection.nodes.AddNode(shape, node.get(), sub, 2);
    }
    workspace().calls.clear();
    canvas().DeleteSelectedNodes();
    bool layer_left = false;
    for (const auto& child : page().GetRoot()->children) {
        layer_left = layer_left || child.get() == layer;
    }
    EXPECT_FALSE(layer_left);
    EXPECT_TRUE(page().selection.objects.empty());
    EXPECT_EQ(workspace().history(), std::vector<std::string>{"Delete nodes"});
    EXPECT_TRUE(workspace().called("OnSelectionChanged 0"));
    EXPECT_TRUE(workspace().called("RefreshLayersPanel 0"));
}

TEST_F(CanvasDrag, DeletingSomeNodesKeepsTheSelection) {
    CQB_VemoObject* shape = add(drag_rectangle(1, 1, 1), true);
    CQB_VemoSubPath* sub = shape->path_list.subPaths[0].get();
    page().selection.nodes.AddNode(shape, sub->nodes[0].get(), sub, 2);
    workspace().calls.clear();
    canvas().DeleteSelectedNodes();
    EXPECT_EQ(page().selection.objects, std::vector<CQB_VemoObject*>{shape});
    EXPECT_EQ(workspace().history(), std::vector<std::string>{"Delete nodes"});
    EXPECT_FALSE(workspace().called("OnSelectionChanged 0"));
}

TEST_F(CanvasDrag, TwoEmptiedMembersOfOnePairDeleteThePairOnce) {
    auto pair = std::make_unique<CQB_VemoObjectGroupPath>();
    std::vector<CQB_VemoObject*> members;
    std::vector<std::size_t> node_counts;
    for (double x : {1.0, 3.0}) {
        auto member = drag_rectangle(x, 1, 1);
        members.push_back(member.get());
        node_counts.push_back(member->path_list.subPaths[0]->nodes.size());
        ASSERT_TRUE(pair->AppendChild(member.release()));
    }
    CQB_VemoObject* raw = add(std::move(pair), false);
    for (CQB_VemoObject* member : members) {
        CQB_VemoSubPath* sub = member->path_list.subPaths[0].get();
        for (auto& node : sub->nodes) {
            page().selection.nodes.AddNode(member, node.get(), sub, 2);
        }
    }
    canvas().DeleteSelectedNodes();
    bool left = false;
    for (const auto& child : page().GetRoot()->children) {
        for (const auto& inner : child->children) {
            left = left || inner.get() == raw;
        }
    }
    EXPECT_FALSE(left);
    EXPECT_EQ(workspace().history(), std::vector<std::string>{"Delete nodes"});

    ASSERT_TRUE(workspace().document().GetUndoManager().Undo());
    const CQB_VemoObject* restored = nullptr;
    std::function<void(const CQB_VemoObject&)> find_pair = [&](const CQB_VemoObject& object) {
        for (const auto& child : object.children) {
            if (child->kind == kKindTextOnPath) {
                EXPECT_EQ(restored, nullptr) << "the pair comes back once";
                restored = child.get();
            }
            find_pair(*child);
        }
    };
    find_pair(*page().GetRoot());
    ASSERT_NE(restored, nullptr);
    // Undo brings the pair back with both members, each with its outline.
    ASSERT_EQ(restored->children.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const CQB_VemoObject& member = *restored->children[k];
        ASSERT_EQ(member.path_list.subPaths.size(), 1u) << k;
        EXPECT_EQ(member.path_list.subPaths[0]->nodes.size(), node_counts[k]) << k;
        EXPECT_NEAR(member.GetBounds().x1, (k == 0 ? 1.0 : 3.0) * 96, 1e-6) << k;
    }
}

TEST_F(CanvasDrag, ANodeThatOutlivesTheDeleteIsSelectedAgain) {
    CQB_VemoObject* shape = add(drag_rectangle(1, 1, 1), true);
    shape->path_list.AddSubPath(square(3, 1, 1, 1)->path_list.subPaths[0]->Clone(0));
    CQB_VemoSubPath* first = shape->path_list.subPaths[0].get();
    CQB_VemoSubPath* second = shape->path_list.subPaths[1].get();
    // Listed under the other sub-path, the first path's node cannot be deleted there.
    CQB_VemoPathNode* kept = first->nodes[1].get();
    page().selection.nodes.entries.push_back({shape, kept, second, nullptr});
    page().selection.nodes.AddNode(shape, second->nodes[1].get(), second, 2);
    canvas().DeleteSelectedNodes();
    ASSERT_EQ(page().selection.nodes.entries.size(), 1u);
    EXPECT_EQ(page().selection.nodes.entries[0].node, kept);
    EXPECT_EQ(page().selection.nodes.entries[0].sub_path, first);
    EXPECT_EQ(kept->flags[kNodeSelectedFlag], 1);
    EXPECT_EQ(second->nodes.size(), 4u);
    EXPECT_EQ(workspace().history(), std::vector<std::string>{"Delete nodes"});
    page().selection.nodes.ClearNodeFlags();
}

TEST_F(CanvasDrag, TheCaretBlinksInvertedAndIsRestoredFromTheScreenBuffer) {
    canvas().Redraw(0);
    // A caret line from (1, 1) to (1, 2) inches: client x 164 at zoom 1.
    canvas().SetTextBox(96, 96, 96, 192);
    auto window_pixel = [&](int x, int y) {
        cairo_surface_t* shot = harness_->ui().render(harness_->window());
        const std::uint32_t value = CanvasHarness::pixel(shot, x, y);
        cairo_surface_destroy(shot);
        return value;
    };
    const POINT at = client(1, 1.5);
    const std::uint32_t plain = window_pixel(at.x, at.y);
    canvas().SetCaretBlinking(true);
    const std::uint32_t expected[] = {plain ^ 0xFFFFFF, plain, plain ^ 0xFFFFFF, plain};
    for (std::uint32_t pixel : expected) {
        harness_->advance(400);
        EXPECT_EQ(window_pixel(at.x, at.y), pixel);
    }
    // Switched off after a draw tick, the caret's rectangle comes back from the screen buffer.
    harness_->advance(400);
    ASSERT_EQ(window_pixel(at.x, at.y), plain ^ 0xFFFFFF);
    canvas().SetCaretBlinking(false);
    EXPECT_EQ(window_pixel(at.x, at.y), plain);
    harness_->advance(800);
    EXPECT_EQ(window_pixel(at.x, at.y), plain);
}

TEST_F(CanvasDrag, TheViewMenuSnapSwitchesReachTheSnapRoutines) {
    CQB_AppSettings& s = GetAppSettings();
    workspace().OnSnapToGrid();
    EXPECT_TRUE(s.snap_grid);
    EXPECT_EQ(g_snap_to_grid, 1);
    workspace().OnSnapToGuidelines();
    EXPECT_EQ(g_snap_to_guides, 1);
    workspace().OnSnapToObjectCenter();
    EXPECT_EQ(g_snap_to_centers, 1);
    workspace().OnSnapToSubLayers();
    EXPECT_EQ(g_snap_into_groups, 1);
    workspace().OnSnapToGrid();
    EXPECT_EQ(g_snap_to_grid, 0);
    s.angle_constrain = 0.5;
    workspace().ApplySettings(s);
    EXPECT_EQ(s.angle_constrain, 15);
}

TEST(DragMath, ConstrainedAnglesAndReadouts) {
    EXPECT_EQ(ui::constrain_angle(-44, 15), -30);
    EXPECT_EQ(ui::constrain_angle(44, 15), 30);
    EXPECT_EQ(ui::constrain_angle(44, 0.5), 30);
    EXPECT_EQ(ui::constrain_angle(44, 0), 30);
    EXPECT_EQ(ui::round_to_45(22.9), 0);
    EXPECT_EQ(ui::round_to_45(23), 45);
    EXPECT_EQ(ui::round_to_45(-22), 0);
    EXPECT_EQ(ui::round_to_45(-23), -45);
    EXPECT_EQ(ui::rotation_readout(0), 0);
    EXPECT_EQ(ui::rotation_readout(30), 330);
    EXPECT_EQ(ui::rotation_readout(-30), 30);
    EXPECT_EQ(ui::rotation_readout(400), 320);
}

}  // namespace
}  // namespace tarnix::test
