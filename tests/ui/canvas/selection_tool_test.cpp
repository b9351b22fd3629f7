// The selection tool through the canvas harness with real mouse and key input: picking, the
// rubber band, handle drags in both handle modes, Alt duplicates, Escape, nudges, Tab and the
// double click on a text. Every case checks the undo history as well.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/child_batch.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "document/text/glyph.h"
#include "document/text/vertical_text.h"
#include "document/undo/undo_manager.h"
#include "platform/win/win_defs.h"
#include "tests/document/document_support.h"
#include "tests/support/ui/canvas_harness.h"
#include "tests/support/ui/test_shapes.h"
#include "tests/support/ui/recording_tool.h"
#include "tests/ui/canvas/canvas_tool_fixture.h"
#include "tests/ui/line_shapes.h"
#include "ui/canvas/drag_math.h"
#include "ui/canvas/tools/arrow_tool.h"
#include "ui/canvas/tools/selection_hits.h"

namespace tarnix::test {
namespace {

using geometry::Box;
using ::win::POINT;
using ::win::VK_ESCAPE;
using ::win::VK_MENU;
using ::win::VK_RIGHT;
using ::win::VK_SHIFT;
using ::win::VK_SPACE;
using ::win::VK_TAB;

using Names = std::vector<std::string>;

class SelectionTool : public CanvasToolTest {
protected:
    void SetUp() override {
        CanvasToolTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        CQB_AppSettings& s = GetAppSettings();
        s.keep_drag_objects_on_mat = false;
        s.keep_proportions_free_transform = false;
        s.angle_constrain = 15;
        s.grip_mode = 0;
        s.arrow_key_increment = 0.1;
        ui::apply_snap_settings(s);
        canvas().SetTool(0, true);
        canvas().handleMode = 0;
        harness_->focus();
    }
    CQB_VemoToolUI_Arrow& tool() { return dynamic_cast<CQB_VemoToolUI_Arrow&>(*canvas().activeTool); }
    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> object, bool selected = false) {
        CQB_VemoObject* raw = object.get();
        EXPECT_TRUE(page().AddObject(object.release(), 0, nullptr));
        if (selected) {
            page().selection.Add(raw, false, true);
        }
        return raw;
    }
    Names selection() const {
        Names names;
        for (CQB_VemoObject* o : harness_->workspace().page().selection.objects) {
            names.push_back(o->name.ToUtf8StdString());
        }
        return names;
    }
    POINT client(double x, double y) {
        double px = 0;
        double py = 0;
        canvas().DocumentToClient(x, y, &px, &py);
        return POINT{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    }
    void settle() { harness_->advance(2000); }
    void click(POINT at, const CanvasHarness::Modifiers& keys = {}) {
        settle();
        harness_->press(at, platform::MouseButton::Left, keys);
        harness_->release(at, platform::MouseButton::Left, keys);
    }
    // Presses at `from`, moves by (dx, dy) pixels in two steps and releases there.
    void drag_by(POINT from, int dx, int dy, const CanvasHarness::Modifiers& keys = {}) {
        settle();
        harness_->press(from);
        harness_->move(POINT{from.x + dx / 2, from.y + dy / 2}, keys);
        harness_->move(POINT{from.x + dx, from.y + dy}, keys);
        harness_->release(POINT{from.x + dx, from.y + dy}, platform::MouseButton::Left, keys);
    }
    Box bounds_inches() {
        Box b;
        page().selection.GetBounds(&b, false);
        return Box{b.x1 / 96, b.y1 / 96, b.x2 / 96, b.y2 / 96};
    }
    static Box inches(const CQB_VemoObject* o) {
        return Box{o->bounds.x1 / 96, o->bounds.y1 / 96, o->bounds.x2 / 96, o->bounds.y2 / 96};
    }
    Names history() const { return harness_->workspace().history(); }
    // Objects under `holder` whose names begin with `prefix`.
    static int count_named(const CQB_VemoObject& holder, const std::string& prefix) {
        int n = 0;
        for (const auto& child : holder.children) {
            n += child->name.ToUtf8StdString().rfind(prefix, 0) == 0 ? 1 : 0;
            n += count_named(*child, prefix);
        }
        return n;
    }
    // Empties the layer the objects go into.
    void clear_page() {
        page().selection.Clear();
        canvas().hoverObject = nullptr;
        CQB_VemoObject* layer = &workspace().layer();
        layer->children.clear();
        std::erase_if(page().GetRoot()->children,
                      [layer](const auto& child) { return child.get() != layer; });
    }
    CQB_VemoObject* named(std::unique_ptr<CQB_VemoObject> o, const wchar_t* name) {
        o->name = CQB_WString(name);
        return add(std::move(o));
    }
};

TEST_F(SelectionTool, IsTheCanvasDefaultTool) {
    EXPECT_NE(dynamic_cast<CQB_VemoToolUI_Arrow*>(canvas().GetToolById(0)), nullptr);
}

TEST_F(SelectionTool, ClickPicksAndShiftClickAddsWithoutRemoving) {
    named(square(1, 1, 1, 1), L"A");
    named(square(3, 1, 1, 1), L"B");
    click(client(1.5, 1.5));
    EXPECT_EQ(selection(), (Names{"A"})) << "selected alone";
    settle();
    harness_->press(client(3.5, 1.5), platform::MouseButton::Left, {VK_SHIFT});
    EXPECT_EQ(selection(), (Names{"A", "B"}));
    EXPECT_EQ(canvas().captureMode, kDragHandleTopLeft) << "a move of both starts";
    EXPECT_EQ(tool().bodyMove, 1);
    harness_->release(client(3.5, 1.5));
    settle();
    harness_->press(client(1.5, 1.5), platform::MouseButton::Left, {VK_SHIFT});
    EXPECT_EQ(selection(), (Names{"A", "B"})) << "Shift+click on a selected object removes nothing";
    EXPECT_EQ(canvas().captureMode, kDragHandleTopLeft);
    harness_->release(client(1.5, 1.5));
    EXPECT_TRUE(history().empty()) << "clicks change nothing";
}

TEST_F(SelectionTool, RubberBandReplacesTheSelection) {
    struct Case {
        const char* name;
        bool group;      // the second object is a group of two squares half inside the band
        bool shift;      // Shift held at the release
        Names expected;
    };
    const Case cases[] = {
        {"inside only", false, false, {"Inside"}},
        {"touching a larger object with Shift", false, true, {"Inside", "Large"}},
        {"group half inside without Shift", true, false, {"Inside"}},
        {"group half inside with Shift", true, true, {"Inside", "Group"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        CQB_VemoObject* other = named(square(6, 6, 1, 1), L"Other");
        page().selection.Add(other, false, true);
        named(square(2, 2, 1, 1), L"Inside");
        if (c.group) {
            auto group = std::make_unique<CQB_VemoObjectGroup>();
            group->AdoptChild(square(3.5, 2, 0.5, 0.5));
            group->AdoptChild(square(5, 2, 0.5, 0.5));
            group->UpdateBoundsDeep(false);
            named(std::move(group), L"Group");
        } else {
            named(square(3.5, 1.5, 3, 1), L"Large");
        }
        settle();
        // Shift at the press does not keep the old selection.
        harness_->press(client(1.5, 1.5), platform::MouseButton::Left, {VK_SHIFT});
        EXPECT_TRUE(page().selection.objects.empty()) << "emptied at the press";
        EXPECT_EQ(canvas().captureMode, kDragRubberBand);
        const CanvasHarness::Modifiers keys =
            c.shift ? CanvasHarness::Modifiers{VK_SHIFT} : CanvasHarness::Modifiers{};
        harness_->move(client(3, 3));
        harness_->move(client(4.2, 3.5), keys);
        harness_->release(client(4.2, 3.5), platform::MouseButton::Left, keys);
        Names names = selection();
        Names expected = c.expected;
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
        EXPECT_EQ(canvas().captureMode, 0);
        EXPECT_TRUE(history().empty());
    }
}

TEST_F(SelectionTool, SpaceMovesTheBandWithoutResizingIt) {
    settle();
    harness_->press(client(1, 1));
    harness_->move(client(2, 1.5));
    const Box before{canvas().drag.startX, canvas().drag.startY, canvas().drag.currentX,
                     canvas().drag.currentY};
    harness_->key_down(VK_SPACE);
    harness_->move(client(3, 2.5));
    const CQB_VemoDragState& d = canvas().drag;
    EXPECT_NEAR(d.startX, before.x1 + 1, 1e-9);
    EXPECT_NEAR(d.startY, before.y1 + 1, 1e-9);
    EXPECT_NEAR(d.currentX - d.startX, before.x2 - before.x1, 1e-9) << "same width";
    EXPECT_NEAR(d.currentY - d.startY, before.y2 - before.y1, 1e-9) << "same height";
    harness_->key_up(VK_SPACE);
    harness_->release(client(3, 2.5));
    EXPECT_TRUE(history().empty());
}

TEST_F(SelectionTool, HandlePressesByMode) {
    struct Case {
        const char* name;
        int grip_mode;
        double px, py;  // pixels from the frame's top-left corner
        int capture;
        int handle_mode;
    };
    // The frame is the square (2, 2)-(3, 3) in: 96 pixels a side at zoom 1.
    const Case cases[] = {
        {"Advanced: 5 px outside the corner rotates", 1, -5, -5, kDragHandleTopLeft, 2},
        {"Advanced: on the corner handle scales", 1, 2, 2, kDragHandleTopLeft, 1},
        {"Advanced: above the top handle skews", 1, 48, -7, kDragHandleTop, 2},
        {"Advanced: right handle", 1, 97, 48, kDragHandleRight, 1},
        {"Basic: the icon above the top side", 0, 48, -16, kDragHandleTop, 0},
        {"Basic: outside a corner is the icon", 0, -5, -5, kDragHandleTopLeft, 0},
        {"Basic: the bottom-right icon", 0, 110, 110, kDragHandleBottomRight, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        add(square(2, 2, 1, 1), true);
        GetAppSettings().grip_mode = c.grip_mode;
        const POINT corner = client(2, 2);
        settle();
        harness_->press(POINT{corner.x + static_cast<int>(c.px), corner.y + static_cast<int>(c.py)});
        EXPECT_EQ(canvas().captureMode, c.capture);
        EXPECT_EQ(canvas().handleMode, c.handle_mode);
        harness_->release(POINT{corner.x + static_cast<int>(c.px), corner.y + static_cast<int>(c.py)});
        EXPECT_EQ(canvas().handleMode, c.grip_mode) << "the handles mode back after the drag";
        EXPECT_TRUE(history().empty()) << "a press without a move leaves no step";
    }
}

TEST_F(SelectionTool, HandleDragsChangeTheSelectionAsOneStep) {
    struct Case {
        const char* name;
        int grip_mode;
        double px, py;  // the press, pixels from the frame's top-left corner (frame 96 px)
        int dx, dy;
        Box expected;   // inches
        const char* step;
    };
    const Case cases[] = {
        {"Basic top: vertical move only", 0, 48, -16, 30, 48, {2, 2.5, 3, 3.5}, "Move object"},
        {"Basic left: horizontal move only", 0, -16, 48, 48, 30, {2.5, 2, 3.5, 3}, "Move object"},
        {"right handle scales", 0, 110, 48, 48, 0, {2, 2, 3.5, 3}, "Scale object"},
        {"Advanced bottom handle", 1, 48, 96, 0, 96, {2, 2, 3, 4}, "Scale object"},
        {"Advanced top-left scales from the bottom-right", 1, 0, 0, -48, -48, {1.5, 1.5, 3, 3},
         "Move object"},
        {"body drag moves", 0, 48, 48, 96, 96, {3, 3, 4, 4}, "Move object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        workspace().document().GetUndoManager().Clear();
        add(square(2, 2, 1, 1), true);
        GetAppSettings().grip_mode = c.grip_mode;
        canvas().handleMode = c.grip_mode;
        const POINT corner = client(2, 2);
        drag_by(POINT{corner.x + static_cast<int>(c.px), corner.y + static_cast<int>(c.py)}, c.dx,
                c.dy);
        const Box b = bounds_inches();
        EXPECT_NEAR(b.x1, c.expected.x1, 0.02);
        EXPECT_NEAR(b.y1, c.expected.y1, 0.02);
        EXPECT_NEAR(b.x2, c.expected.x2, 0.02);
        EXPECT_NEAR(b.y2, c.expected.y2, 0.02);
        EXPECT_EQ(history(), (Names{c.step}));
    }
}

TEST_F(SelectionTool, BasicTopRightHandleRotatesAboutTheCentre) {
    add(square(2, 2, 1, 1), true);
    const POINT corner = client(2, 2);
    const POINT press{corner.x + 96 + 16, corner.y - 16};
    const POINT centre = client(2.5, 2.5);
    // The pointer turned 30 degrees against the clock about the centre.
    const double r = std::hypot(press.x - centre.x, press.y - centre.y);
    const double a0 = std::atan2(press.y - centre.y, press.x - centre.x);
    const double a1 = a0 - 30 * 3.141592653589793 / 180;
    const POINT to{centre.x + static_cast<int>(std::lround(r * std::cos(a1))),
                   centre.y + static_cast<int>(std::lround(r * std::sin(a1)))};
    settle();
    harness_->press(press);
    EXPECT_EQ(canvas().captureMode, kDragHandleTopRight);
    harness_->move(to);
    harness_->release(to);
    const Box b = bounds_inches();
    EXPECT_NEAR((b.x1 + b.x2) / 2, 2.5, 0.01) << "about the centre";
    EXPECT_NEAR((b.y1 + b.y2) / 2, 2.5, 0.01);
    // A unit square turned 30 degrees spans cos 30 + sin 30.
    EXPECT_NEAR(b.x2 - b.x1, 1.366, 0.02);
    EXPECT_EQ(history(), (Names{"Rotate object"}));
}

TEST_F(SelectionTool, ZeroWidthRightHandleTakesThePressAndDoesNothing) {
    CQB_VemoObject* line = add(vertical_line(2, 1, 3), true);
    const Box before = inches(line);
    const POINT right = client(2, 2);
    drag_by(POINT{right.x + 16, right.y}, 40, 0);
    EXPECT_EQ(page().selection.objects, (std::vector<CQB_VemoObject*>{line}));
    const Box after = inches(line);
    EXPECT_EQ(after.x1, before.x1);
    EXPECT_EQ(after.x2, before.x2);
    EXPECT_EQ(after.y2, before.y2);
    EXPECT_FALSE(workspace().called("OnSelectionChanged 0")) << "no band started";
    EXPECT_TRUE(history().empty());
}

TEST_F(SelectionTool, PressAndReleaseWithoutMovingChangesNothing) {
    struct Case {
        const char* name;
        int grip_mode;
        double px, py;
    };
    const Case cases[] = {
        {"on the object", 0, 48, 48},
        {"on a Basic handle", 0, 110, 48},
        {"on an Advanced corner", 1, 0, 0},
        {"in an Advanced rotate zone", 1, -6, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        CQB_VemoObject* s = add(square(2, 2, 1, 1), true);
        GetAppSettings().grip_mode = c.grip_mode;
        const POINT corner = client(2, 2);
        click(POINT{corner.x + static_cast<int>(c.px), corner.y + static_cast<int>(c.py)});
        const Box b = inches(s);
        EXPECT_NEAR(b.x1, 2, 1e-9);
        EXPECT_NEAR(b.y1, 2, 1e-9);
        EXPECT_NEAR(b.x2, 3, 1e-9);
        EXPECT_NEAR(b.y2, 3, 1e-9);
        EXPECT_TRUE(history().empty());
    }
}

TEST_F(SelectionTool, AltAtTheDropDuplicatesAsOnePasteStep) {
    CQB_VemoObject* original = named(square(1, 1, 1, 1), L"Square");
    page().selection.Add(original, false, true);
    const POINT from = client(1.5, 1.5);
    drag_by(from, 96, 0, {VK_MENU});
    const Box back = inches(original);
    EXPECT_NEAR(back.x1, 1, 1e-9) << "the original back in place";
    EXPECT_EQ(selection(), (Names{"Square (1)"}));
    ASSERT_EQ(page().selection.objects.size(), 1u);
    CQB_VemoObject* copy = page().selection.objects.front();
    EXPECT_NE(copy, original);
    EXPECT_NEAR(inches(copy).x1, 2, 0.02) << "the copy at the drop point";
    EXPECT_EQ(history(), (Names{"Paste"}));
    EXPECT_EQ(workspace().count("BeginUndoAction \"Paste\" 0"), 1);

    ASSERT_TRUE(workspace().document().GetUndoManager().Undo());
    EXPECT_EQ(count_named(*page().GetRoot(), "Square"), 1) << "undo removes the copy";
}

TEST_F(SelectionTool, EscapeCancelsAHandleDragAndStillSelectsByTheBand) {
    CQB_VemoObject* s = named(square(2, 2, 1, 1), L"S");
    page().selection.Add(s, false, true);
    settle();
    harness_->press(client(2.5, 2.5));
    harness_->move(client(3.5, 3));
    EXPECT_NEAR(inches(s).x1, 3, 0.02) << "moved during the drag";
    // The press took the keyboard focus away: the canvas's key handler hears Esc directly.
    canvas().KeyDown(VK_ESCAPE);
    harness_->release(client(3.5, 3));
    EXPECT_NEAR(inches(s).x1, 2, 1e-9) << "back where it was";
    EXPECT_NEAR(inches(s).y1, 2, 1e-9);
    EXPECT_TRUE(history().empty());

    settle();
    harness_->press(client(1, 1));
    harness_->move(client(2.5, 2.5));
    harness_->move(client(3.5, 3.5));
    canvas().KeyDown(VK_ESCAPE);
    EXPECT_EQ(canvas().captureMode, 0);
    harness_->release(client(3.5, 3.5));
    EXPECT_EQ(selection(), (Names{"S"})) << "the band still selects";
    EXPECT_TRUE(history().empty());
}

TEST_F(SelectionTool, ArrowKeysNudgeAsOneStepEach) {
    CQB_VemoObject* s = add(square(2, 2, 1, 1));
    harness_->focus();
    harness_->key_down(VK_RIGHT);
    harness_->key_up(VK_RIGHT);
    EXPECT_TRUE(history().empty()) << "nothing selected: no step";
    page().selection.Add(s, false, true);
    harness_->key_down(VK_RIGHT);
    harness_->key_up(VK_RIGHT);
    EXPECT_NEAR(inches(s).x1, 2.1, 1e-9);
    EXPECT_EQ(history(), (Names{"Move object"}));
    GetAppSettings().arrow_key_increment = 0.5;
    harness_->key_down(::win::VK_UP);
    harness_->key_up(::win::VK_UP);
    EXPECT_NEAR(inches(s).y1, 1.5, 1e-9);
    EXPECT_EQ(history(), (Names{"Move object", "Move object"}));
}

TEST_F(SelectionTool, TabStepsThroughThePage) {
    named(square(1, 1, 1, 1), L"A");
    CQB_VemoObject* b = named(square(3, 1, 1, 1), L"B");
    named(square(5, 1, 1, 1), L"C");
    page().selection.Add(b, false, true);
    harness_->focus();
    harness_->key_down(VK_TAB);
    harness_->key_up(VK_TAB);
    EXPECT_EQ(selection(), (Names{"A"})) << "Tab: the one before in the drawing order";
    harness_->key_down(VK_SHIFT);
    harness_->key_down(VK_TAB);
    harness_->key_up(VK_TAB);
    harness_->key_up(VK_SHIFT);
    EXPECT_EQ(selection(), (Names{"B"})) << "Shift+Tab: back again";
    EXPECT_TRUE(workspace().called("SelectNextObject 1"));
    EXPECT_TRUE(workspace().called("SelectNextObject -1"));
    EXPECT_TRUE(history().empty());
}

TEST_F(SelectionTool, DoubleClickOnAVerticalTextHandsItToItsTool) {
    auto text = std::make_unique<CQB_VemoObjectGroupTextVertical>();
    auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
    glyph->path_list.AddRectangle(2 * 96, 2 * 96, 2.5 * 96, 4 * 96);
    glyph->UpdateBounds();
    ASSERT_TRUE(text->AdoptChild(std::move(glyph)));
    text->UpdateBoundsDeep(true);
    const Box box = inches(text.get());
    ASSERT_GT(box.x2 - box.x1, 0.1);
    workspace().layer().AdoptChild(std::move(text));
    auto recorder = std::make_unique<RecordingTool>(&canvas());
    RecordingTool* text_tool = recorder.get();
    canvas().InstallTool(3, std::move(recorder));
    workspace().switch_tools = true;
    settle();
    harness_->double_click(client((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2));
    EXPECT_EQ(canvas().activeToolId, 3);
    EXPECT_TRUE(workspace().called("SelectTool 3"));
    int double_clicks = 0;
    for (const std::string& call : text_tool->calls) {
        double_clicks += call.rfind("OnDoubleClick", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(double_clicks, 1);
    EXPECT_TRUE(history().empty());
}

TEST_F(SelectionTool, SnapIndexIsRebuiltWithoutTheSelectionAtAPress) {
    CQB_VemoObject* moving = add(square(2, 2, 1, 1), true);
    CQB_VemoObject* still = add(square(5, 2, 1, 1));
    CQB_AppSettings& s = GetAppSettings();
    s.snap_obj = true;
    // Members of layers are indexed themselves.
    s.snap_objl = true;
    ui::apply_snap_settings(s);
    page().snap_index.Clear();
    settle();
    harness_->press(client(2.5, 2.5));
    bool still_found = false;
    for (const auto& edge : page().snap_index.x_edges) {
        EXPECT_NE(edge->object, moving);
        still_found = still_found || edge->object == still;
    }
    EXPECT_TRUE(still_found);
    harness_->release(client(2.5, 2.5));
    EXPECT_TRUE(history().empty());
}

TEST_F(SelectionTool, HoverSetsTheHandleCursorsAndTheHighlight) {
    struct Case {
        const char* name;
        int grip_mode;
        int px, py;  // pixels from the frame's top-left corner (frame 96 px)
        int cursor;
        bool highlighted;
    };
    const Case cases[] = {
        {"Advanced top-left handle", 1, 0, 0, 17, false},
        {"Advanced top-left rotate zone", 1, -6, -6, 28, false},
        {"Advanced top rotate zone", 1, 48, -7, 29, false},
        {"Advanced right rotate zone", 1, 103, 48, 31, false},
        {"Advanced bottom-left handle", 1, 0, 96, 18, false},
        {"over the object", 1, 48, 48, 14, true},
        {"over nothing", 1, 200, 200, 1, false},
        {"Basic: no rotate zones", 0, -6, -6, 1, false},
    };
    CQB_VemoObject* s = add(square(2, 2, 1, 1), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetAppSettings().grip_mode = c.grip_mode;
        canvas().handleMode = c.grip_mode;
        canvas().hoverObject = nullptr;
        const POINT corner = client(2, 2);
        harness_->move(POINT{corner.x + c.px, corner.y + c.py});
        EXPECT_EQ(canvas().cursorKind, c.cursor);
        EXPECT_EQ(canvas().hoverObject, c.highlighted ? s : nullptr);
    }
    EXPECT_TRUE(history().empty());
}

// The document layer's pixels as they are now.
std::vector<unsigned char> layer_pixels(CQB_DrawContext& layer) {
    cairo_surface_t* surface = cairo_get_target(layer.cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const std::size_t size = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                             static_cast<std::size_t>(cairo_image_surface_get_height(surface));
    return data ? std::vector<unsigned char>(data, data + size) : std::vector<unsigned char>{};
}

TEST_F(SelectionTool, UndoAndRedoOfAMoveDrawTheDocumentOnce) {
    add(square(2, 2, 1, 1), true);
    add(square(4, 2, 1, 1));
    const POINT inside = client(2.5, 2.5);
    drag_by(inside, 96, 0);
    ASSERT_EQ(history(), (Names{"Move object"}));
    workspace().switch_tools = true;
    workspace().redraws = true;
    for (const bool redo : {false, true}) {
        SCOPED_TRACE(redo ? "redo" : "undo");
        const int renders = canvas().document_renders;
        if (redo) {
            workspace().OnEditRedo();
        } else {
            workspace().OnEditUndo();
        }
        EXPECT_EQ(canvas().document_renders, renders + 1);
        EXPECT_NEAR(bounds_inches().x1, redo ? 3 : 2, 0.02);
    }
}

TEST_F(SelectionTool, ADropLeavesTheDocumentAsAFullRenderDrawsIt) {
    for (int i = 0; i < 12; ++i) {
        add(square(1 + (i % 4) * 1.5, 1 + (i / 4) * 1.5, 1, 1), i % 3 == 0);
    }
    canvas().Redraw(0);
    drag_by(client(1.5, 1.5), 40, 70);
    ASSERT_EQ(history(), (Names{"Move object"}));
    const std::vector<unsigned char> dropped = layer_pixels(canvas().documentLayer);
    canvas().Redraw(0);
    const std::vector<unsigned char> full = layer_pixels(canvas().documentLayer);
    ASSERT_FALSE(full.empty());
    EXPECT_TRUE(dropped == full);
}

TEST_F(SelectionTool, AHoveredGroupOfVeryManyObjectsShowsAsItsFrame) {
    struct Case {
        const char* name;
        int count;         // small squares beside a first large one inside the group
        bool inner_edges;  // the first square's right edge is outlined
    };
    const Case cases[] = {
        {"a few children: their outlines", 3, true},
        {"as many as shown whole", 99, true},
        {"very many: the group's frame only", 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        auto group = std::make_unique<CQB_VemoObjectGroup>();
        {
            document::ChildBatch once(*group);
            group->AdoptChild(square(2, 2, 1, 1));
            for (int i = 0; i < c.count; ++i) {
                group->AdoptChild(square(3.5 + (i % 50) * 0.04, 2 + (i / 50) * 0.04, 0.02, 0.02));
            }
        }
        CQB_VemoObject* g = add(std::move(group));
        g->UpdateBounds();
        canvas().hoverObject = nullptr;
        canvas().Redraw(0);
        const std::vector<unsigned char> before = layer_pixels(canvas().screenBuffer);
        harness_->move(client(2.5, 2.5));
        ASSERT_EQ(canvas().hoverObject, g);
        const std::vector<unsigned char> after = layer_pixels(canvas().screenBuffer);
        const std::size_t stride = static_cast<std::size_t>(
            cairo_image_surface_get_stride(cairo_get_target(canvas().screenBuffer.cr)));
        // Whether the hover drew over the edge at (x, y) inches, within a pixel either side.
        const auto outlined = [&](double x, double y) {
            const POINT p = client(x, y);
            const std::size_t at = static_cast<std::size_t>(p.y) * stride + (p.x - 1) * 4;
            return !std::equal(before.begin() + at, before.begin() + at + 12, after.begin() + at);
        };
        EXPECT_TRUE(outlined(2, 2.5)) << "the first square's left edge, which is the group's";
        EXPECT_EQ(outlined(3, 2.5), c.inner_edges);
    }
}

TEST(SelectionHandleZones, AdvancedAndBasicTables) {
    using ui::SelectionHandle;
    const ui::HandleFrame frame{100, 100, 200, 160};
    struct Case {
        bool advanced;
        double x, y;
        bool found;
        SelectionHandle handle;
        bool rotate;
    };
    const Case cases[] = {
        {true, 103, 103, true, SelectionHandle::kTopLeft, false},
        {true, 89, 89, true, SelectionHandle::kTopLeft, true},
        {true, 88, 100, false, SelectionHandle::kTopLeft, false},
        {true, 150, 89, true, SelectionHandle::kTop, true},
        {true, 211, 130, true, SelectionHandle::kRight, true},
        {true, 200, 160, true, SelectionHandle::kBottomRight, false},
        {true, 150, 171, true, SelectionHandle::kBottom, true},
        {true, 89, 171, true, SelectionHandle::kBottomLeft, true},
        {true, 150, 130, false, SelectionHandle::kTopLeft, false},
        {false, 68, 68, true, SelectionHandle::kTopLeft, false},
        {false, 95, 95, true, SelectionHandle::kTopLeft, false},
        {false, 103, 103, false, SelectionHandle::kTopLeft, false},
        {false, 166, 70, true, SelectionHandle::kTop, false},
        {false, 232, 146, true, SelectionHandle::kRight, false},
        {false, 150, 192, true, SelectionHandle::kBottom, false},
        {false, 233, 130, false, SelectionHandle::kTopLeft, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.advanced << " " << c.x << "," << c.y);
        const ui::HandleZoneHit hit = ui::hit_handle_zone(frame, c.x, c.y, c.advanced);
        EXPECT_EQ(hit.found, c.found);
        if (c.found) {
            EXPECT_EQ(hit.handle, c.handle);
            EXPECT_EQ(hit.rotate, c.rotate);
        }
    }
}

}  // namespace
}  // namespace tarnix::test
