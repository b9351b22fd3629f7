// The canvas's own commands and tools through the canvas harness with real input: the context
// menus and select-same, the hand, zoom, zoom-out, ruler and lasso, the eyedropper and the
// gradient tool.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/app_settings.h"
#include "core/text/color.h"
#include "document/doc/document.h"
#include "document/fills/gradient.h"
#include "document/objects/appearance_style.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "platform/win/menu.h"
#include "platform/win/win_defs.h"
#include "tests/document/document_support.h"
#include "tests/support/ui/canvas_harness.h"
#include "tests/support/ui/test_shapes.h"
#include "tests/ui/canvas/canvas_tool_fixture.h"
#include "ui/canvas/tools/colour_tools.h"
#include "ui/canvas/tools/view_tools.h"

namespace tarnix::test {
namespace {

using ::win::POINT;
using Names = std::vector<std::string>;

const CQB_Color kRedColor = CQB_Color::FromColorRef(0x0000FF);
const CQB_Color kBlueColor = CQB_Color::FromColorRef(0xFF0000);
const CQB_Color kGreen = CQB_Color::FromColorRef(0x00FF00);

class CanvasCommands : public CanvasToolTest {
protected:
    void SetUp() override {
        CanvasToolTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        workspace().document().zoom = 1;
        GetAppSettings().dropper_sample = 0;
        canvas().SetTool(0, true);
        harness_->focus();
        GetGlobalAppearanceStyle().Reset();
    }
    void TearDown() override {
        CanvasToolTest::TearDown();
        GetGlobalAppearanceStyle().Reset();
    }

    CQB_VemoObject* named(std::unique_ptr<CQB_VemoObject> object, const wchar_t* name) {
        object->name = CQB_WString(name);
        CQB_VemoObject* raw = object.get();
        EXPECT_TRUE(page().AddObject(object.release(), 0, nullptr));
        return raw;
    }
    // A square with a solid fill and, when given, a solid stroke.
    CQB_VemoObject* painted(double x, double y, const wchar_t* name, const CQB_Color& fill,
                            const CQB_Color* stroke = nullptr) {
        CQB_VemoObject* o = named(square(x, y, 1, 1), name);
        o->SetFillType(kFillColor);
        o->SetFillColor(fill);
        if (stroke) {
            o->SetStrokeType(kStrokeColor);
            o->SetStrokeColor(*stroke);
        }
        return o;
    }
    void clear_page() {
        page().selection.Clear();
        canvas().hoverObject = nullptr;
        CQB_VemoObject* layer = &workspace().layer();
        layer->children.clear();
        std::erase_if(page().GetRoot()->children,
                      [layer](const auto& child) { return child.get() != layer; });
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
    // Presses at the first point, moves through the others and releases at the last.
    void drag_through(const std::vector<POINT>& points, const CanvasHarness::Modifiers& keys = {}) {
        settle();
        harness_->press(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            harness_->move(points[i]);
        }
        harness_->release(points.back(), platform::MouseButton::Left, keys);
    }
    // The zoom of the last SetZoom the canvas asked for; 0 without one.
    double last_zoom() {
        for (auto it = workspace().calls.rbegin(); it != workspace().calls.rend(); ++it) {
            if (it->rfind("SetZoom ", 0) == 0) {
                return std::stod(it->substr(8));
            }
        }
        return 0;
    }
    Names history() const { return harness_->workspace().history(); }
    // Runs the menu with Escape pressed as soon as it is shown.
    void dismiss_next_menu() {
        harness_->ui().when_idle([this] { harness_->ui().key(::win::VK_ESCAPE); });
    }
};

// ---- context menus --------------------------------------------------------------------------

TEST_F(CanvasCommands, CanvasMenuLacksTheRemovedMatsAndTheMaterialSubmenu) {
    const ::win::HMENU popup = ::win::GetSubMenu(canvas().canvasMenu.GetHandle(), 0);
    ASSERT_TRUE(popup);
    const ::win::HMENU mats = canvas().matSizeMenu.GetHandle();
    ASSERT_TRUE(mats);
    const unsigned missing = 0xFFFFFFFF;
    for (unsigned id : {32795u, 33199u}) {
        EXPECT_EQ(::win::GetMenuState(mats, id, ::win::MF_BYCOMMAND), missing) << id;
    }
    EXPECT_NE(::win::GetMenuState(mats, 32796, ::win::MF_BYCOMMAND), missing);
    for (unsigned id = 33231; id <= 33237; ++id) {
        EXPECT_EQ(::win::GetMenuState(popup, id, ::win::MF_BYCOMMAND), missing) << id;
    }
    workspace().document().orientation = CQB_VemoDocument::kHorizontal;
    dismiss_next_menu();
    canvas().CQB_VemoControlMatUI::ShowCanvasMenu(10, 10);
    EXPECT_TRUE(::win::GetMenuState(popup, 33195, ::win::MF_BYCOMMAND) & ::win::MF_CHECKED);
    EXPECT_FALSE(::win::GetMenuState(popup, 33196, ::win::MF_BYCOMMAND) & ::win::MF_CHECKED);
    EXPECT_TRUE(workspace().called("FillMatSizeMenu menu"));
    EXPECT_TRUE(workspace().called("FillRulerUnitsMenu menu"));
    EXPECT_EQ(workspace().calls.back(), "OnCommand 0") << "the dismissed menu sends 0";
    EXPECT_FALSE(workspace().CQB_VemoWorkspaceUI::OnCommand(0, nullptr))
        << "which the main window passes over";
    EXPECT_TRUE(history().empty());
}

TEST_F(CanvasCommands, GroupIsOfferedByTheCountOfSelectedMembers) {
    struct Case {
        const char* name;
        int members;  // -1: one plain object
        bool enabled;
    };
    const Case cases[] = {
        {"one group of three", 3, true},
        {"one plain object", -1, false},
        {"one empty group", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        CQB_VemoObject* chosen = nullptr;
        if (c.members < 0) {
            chosen = named(square(1, 1, 1, 1), L"Plain");
        } else {
            auto group = std::make_unique<CQB_VemoObjectGroup>();
            for (int i = 0; i < c.members; ++i) {
                group->AdoptChild(square(1 + i, 1, 0.5, 0.5));
            }
            group->UpdateBoundsDeep(false);
            chosen = named(std::move(group), L"Group");
        }
        page().selection.Add(chosen, false, true);
        const std::size_t before = workspace().calls.size();
        dismiss_next_menu();
        canvas().CQB_VemoControlMatUI::ShowSelectionMenu(10, 10);
        const ::win::HMENU popup = ::win::GetSubMenu(canvas().selectionMenu.GetHandle(), 0);
        const unsigned state = ::win::GetMenuState(popup, 32885, ::win::MF_BYCOMMAND);
        EXPECT_EQ((state & ::win::MF_GRAYED) == 0, c.enabled);
        ASSERT_GT(workspace().calls.size(), before);
        EXPECT_EQ(workspace().calls.back(), "OnCommand 0");
    }
}

TEST_F(CanvasCommands, RightClickOnTheSelectionOpensTheSelectionMenu) {
    CQB_VemoObject* a = named(square(1, 1, 1, 1), L"A");
    page().selection.Add(a, false, true);
    settle();
    harness_->right_click(client(5, 4));
    page().selection.Clear();
    settle();
    harness_->right_click(client(5, 4));
    EXPECT_EQ(canvas().menus, (Names{"selection", "canvas"}));
}

// ---- select same ----------------------------------------------------------------------------

TEST_F(CanvasCommands, SelectSameFillMatchesTheSelectionOrTheAppearanceSection) {
    struct Case {
        const char* name;
        int appearance_type;  // the Appearance section's fill type
        Names selected;       // selected first
        Names expected;
    };
    const Case cases[] = {
        {"nothing selected, red solid", kFillColor, {}, {"Red1", "Red2"}},
        {"nothing selected, pattern", kFillPattern, {}, {}},
        {"nothing selected, gradient", kFillGradient, {}, {}},
        {"one red selected", kFillColor, {"Red2"}, {"Red1", "Red2"}},
        {"mixed fill types", kFillColor, {"Red1", "Empty"}, {"Red1", "Empty"}},
        {"nothing selected, no fill", kFillNone, {}, {"Empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        std::vector<CQB_VemoObject*> all = {painted(1, 1, L"Red1", kRedColor),
                                            painted(3, 1, L"Blue", kBlueColor),
                                            painted(5, 1, L"Red2", kRedColor)};
        CQB_VemoObject* empty = named(square(1, 3, 1, 1), L"Empty");
        empty->SetFillType(kFillNone);
        all.push_back(empty);
        for (const std::string& name : c.selected) {
            for (CQB_VemoObject* o : all) {
                if (o->name.ToUtf8StdString() == name) {
                    page().selection.Add(o, false, true);
                }
            }
        }
        CQB_VemoAppearanceStyle& current = GetGlobalAppearanceStyle();
        current.fill_type = c.appearance_type;
        current.fill_color = kRedColor;
        canvas().SelectSameFill();
        EXPECT_EQ(selection(), c.expected);
    }
}

TEST_F(CanvasCommands, SelectSameStrokeMatchesTheStrokeColour) {
    painted(1, 1, L"A", kRedColor, &kBlueColor);
    CQB_VemoObject* b = painted(3, 1, L"B", kGreen, &kBlueColor);
    painted(5, 1, L"C", kRedColor, &kRedColor);
    page().selection.Add(b, false, true);
    canvas().SelectSameStroke();
    EXPECT_EQ(selection(), (Names{"A", "B"}));
    EXPECT_TRUE(workspace().called("RedrawCanvas 0"));
}

// ---- hand and zoom --------------------------------------------------------------------------

TEST_F(CanvasCommands, ZoomClicksAboutThePoint) {
    struct Case {
        int tool;
        double from;
        CanvasHarness::Modifiers keys;
        double expected;
    };
    const Case cases[] = {
        {6, 1.0, {}, 1.2},   {6, 1.0, {::win::VK_MENU}, 0.8}, {7, 0.3, {}, 0.24},
        {7, 0.24, {}, 0.2},  {7, 0.2, {}, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tool) + " from " + std::to_string(c.from));
        canvas().SetTool(c.tool, true);
        workspace().document().zoom = c.from;
        workspace().calls.clear();
        settle();
        const POINT at = client(2, 2);
        harness_->press(at, platform::MouseButton::Left, c.keys);
        harness_->release(at, platform::MouseButton::Left, c.keys);
        EXPECT_NEAR(last_zoom(), c.expected, 1e-9);
    }
}

TEST_F(CanvasCommands, ZoomDragUnderElevenPixelsIsAClick) {
    canvas().SetTool(6, true);
    drag_through({client(2, 2), POINT{client(2, 2).x + 10, client(2, 2).y + 8}});
    EXPECT_NEAR(last_zoom(), 1.2, 1e-9);
    EXPECT_EQ(canvas().zoom, 1) << "the fake main window keeps the view";
}

TEST_F(CanvasCommands, SpaceMovesTheZoomRectangle) {
    canvas().SetTool(6, true);
    settle();
    const POINT from = client(2, 2);
    harness_->press(from);
    harness_->move(POINT{from.x + 40, from.y + 30});
    const double w = canvas().drag.currentX - canvas().drag.startX;
    const double h = canvas().drag.currentY - canvas().drag.startY;
    const double x0 = canvas().drag.startX;
    harness_->key_down(::win::VK_SPACE);
    harness_->move(POINT{from.x + 60, from.y + 30});
    EXPECT_NEAR(canvas().drag.currentX - canvas().drag.startX, w, 1e-9);
    EXPECT_NEAR(canvas().drag.currentY - canvas().drag.startY, h, 1e-9);
    EXPECT_NEAR(canvas().drag.startX - x0, 20.0 / 96, 0.011) << "moved 20 pixels";
    harness_->key_up(::win::VK_SPACE);
    harness_->release(POINT{from.x + 60, from.y + 30});
}

TEST_F(CanvasCommands, ZoomRectangleOutOfRangeKeepsTheDocumentZoom) {
    canvas().SetTool(6, true);
    const POINT from = client(2, 2);
    // Grown past the click slop, then shrunk to 2 pixels: far beyond 100x on this client.
    drag_through({from, POINT{from.x + 60, from.y + 60}, POINT{from.x + 2, from.y + 2}});
    EXPECT_LE(canvas().zoom, 100);
    EXPECT_GT(last_zoom(), 1);
    EXPECT_LT(last_zoom(), 100) << "the fitted factor is taken only inside the range";
    // A factor beyond the range leaves the document's zoom as it was.
    workspace().CQB_VemoWorkspaceUI::SetZoom(250, 2, 2);
    EXPECT_EQ(workspace().document().zoom, 1);
    EXPECT_LE(canvas().zoom, 100);
}

TEST_F(CanvasCommands, SpaceLendsTheHandWhichPansPixelForPixel) {
    workspace().scroll_horizontal = 300;
    workspace().scroll_vertical = 50;
    harness_->key_down(::win::VK_SPACE);
    EXPECT_EQ(canvas().activeToolId, 8);
    settle();
    const POINT from = client(3, 3);
    harness_->press(from);
    EXPECT_EQ(canvas().captureMode, kDragHand);
    EXPECT_EQ(canvas().cursorKind, 13) << "the grabbing hand";
    harness_->move(POINT{from.x + 50, from.y});
    harness_->move(POINT{from.x + 100, from.y});
    EXPECT_EQ(workspace().scroll_horizontal, 200);
    EXPECT_EQ(workspace().scroll_vertical, 50);
    harness_->release(POINT{from.x + 100, from.y});
    harness_->focus();
    harness_->key_up(::win::VK_SPACE);
    EXPECT_EQ(canvas().activeToolId, 0) << "the selection tool again";
}

TEST_F(CanvasCommands, CtrlOverTheLentHandLendsTheZoomTool) {
    harness_->key_down(::win::VK_SPACE);
    ASSERT_EQ(canvas().activeToolId, 8);
    harness_->key_down(::win::VK_CONTROL);
    EXPECT_EQ(canvas().activeToolId, 6);
    EXPECT_EQ(canvas().toolStack.front(), 0) << "the selection tool stays the base";
    harness_->key_up(::win::VK_CONTROL);
    harness_->key_up(::win::VK_SPACE);
}

// ---- ruler ----------------------------------------------------------------------------------

TEST_F(CanvasCommands, RulerReadoutInTheDocumentUnit) {
    struct Case {
        int unit;
        ui::MeasureTexts expected;
    };
    const Case cases[] = {
        {CQB_VemoDocument::kInches, {L"1.00, 1.00 in.", L"3.00 x 4.00 in.", L"5.00 in.", L"53.13"}},
        {CQB_VemoDocument::kMillimetres,
         {L"25.40, 25.40 mm", L"76.20 x 101.60 mm", L"127.00 mm", L"53.13"}},
        {CQB_VemoDocument::kCentimetres,
         {L"2.54, 2.54 cm", L"7.62 x 10.16 cm", L"12.70 cm", L"53.13"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const ui::MeasureTexts t = ui::format_measure(1, 1, 4, 5, c.unit);
        EXPECT_EQ(t.position, c.expected.position);
        EXPECT_EQ(t.extent, c.expected.extent);
        EXPECT_EQ(t.distance, c.expected.distance);
        EXPECT_EQ(t.angle, c.expected.angle);
    }
    canvas().SetTool(19, true);
    drag_through({client(1, 1), client(2.5, 3), client(4, 5)});
    EXPECT_TRUE(workspace().called("ShowMeasure 1 1 4 5"));
    EXPECT_NE(workspace().status_text.find(L"5.00 in."), std::wstring::npos);
    EXPECT_EQ(canvas().captureMode, 0);
    EXPECT_TRUE(history().empty());
}

TEST_F(CanvasCommands, RulerWithShiftSnapsTo45Degrees) {
    double x = 3;
    double y = 1.2;
    ui::snap_to_45(1, 1, &x, &y);
    EXPECT_NEAR(y, 1, 1e-9);
    EXPECT_NEAR(x, 1 + std::hypot(2, 0.2), 1e-9);
    x = 2;
    y = 1.9;
    ui::snap_to_45(1, 1, &x, &y);
    EXPECT_NEAR(x - 1, y - 1, 1e-9);
}

// ---- lasso ----------------------------------------------------------------------------------

TEST_F(CanvasCommands, LassoTakesWhatItHoldsOrWithShiftWhatItCrosses) {
    struct Case {
        const char* name;
        double right;  // the loop's right edge in inches; the shape spans 2 to 3
        bool shift;
        Names expected;
    };
    const Case cases[] = {
        {"around half", 2.5, false, {}},
        {"around half with Shift", 2.5, true, {"S"}},
        {"wholly around", 4, false, {"S"}},
        {"wholly around with Shift", 4, true, {}},
    };
    canvas().SetTool(15, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        named(square(2, 2, 1, 1), L"S");
        drag_through({client(1, 1), client(c.right, 1), client(c.right, 4), client(1, 4),
                      client(1, 1.5)},
                     c.shift ? CanvasHarness::Modifiers{::win::VK_SHIFT}
                             : CanvasHarness::Modifiers{});
        EXPECT_EQ(selection(), c.expected);
        EXPECT_EQ(canvas().strokeObject, nullptr);
    }
}

TEST_F(CanvasCommands, EscapeDuringALassoStillSelects) {
    canvas().SetTool(15, true);
    named(square(2, 2, 1, 1), L"S");
    settle();
    harness_->press(client(1, 1));
    for (const POINT& p : {client(4, 1), client(4, 4), client(1, 4), client(1, 1.5)}) {
        harness_->move(p);
    }
    harness_->focus();
    harness_->key_down(::win::VK_ESCAPE);
    EXPECT_EQ(selection(), (Names{"S"}));
    EXPECT_EQ(canvas().captureMode, 0);
    harness_->release(client(1, 1.5));
}

// ---- eyedropper and gradient ----------------------------------------------------------------

TEST_F(CanvasCommands, EyedropperAppliesWhatTheSettingSamples) {
    struct Case {
        int sample;  // "dropper_sample": 0 "sf", 1 "f", 2 "s"
        bool fill;
        bool stroke;
    };
    const Case cases[] = {{1, true, false}, {2, false, true}, {0, true, true}};
    canvas().SetTool(13, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        clear_page();
        painted(1, 1, L"Source", kRedColor, &kBlueColor);
        CQB_VemoObject* target = painted(4, 1, L"Target", kGreen);
        page().selection.Add(target, false, true);
        GetAppSettings().dropper_sample = c.sample;
        const std::size_t steps = history().size();
        const POINT at = client(1.5, 1.5);
        const POINT pressed{at.x - canvas().cursorOffset.x, at.y - canvas().cursorOffset.y};
        drag_through({pressed, pressed});
        CQB_Color fill;
        target->GetFillColor(&fill);
        std::uint32_t stroke_type = 0;
        target->GetStrokeType(&stroke_type);
        EXPECT_EQ(fill.IsEqual(kRedColor), c.fill);
        EXPECT_EQ(stroke_type == kStrokeColor, c.stroke);
        ASSERT_EQ(history().size(), steps + 1);
        EXPECT_EQ(history().back(), "Fill/Stroke");
    }
}

TEST_F(CanvasCommands, EyedropperTakesTheObjectUnderTheRelease) {
    canvas().SetTool(13, true);
    painted(1, 1, L"A", kBlueColor);
    painted(3, 1, L"B", kRedColor, &kGreen);
    CQB_VemoObject* target = painted(5, 1, L"Target", kGreen);
    page().selection.Add(target, false, true);
    const POINT offset = canvas().cursorOffset;
    const POINT a = client(1.5, 1.5);
    const POINT b = client(3.5, 1.5);
    drag_through({POINT{a.x - offset.x, a.y - offset.y}, POINT{b.x - offset.x, b.y - offset.y}});
    CQB_Color fill;
    CQB_Color stroke;
    target->GetFillColor(&fill);
    target->GetStrokeColor(&stroke);
    EXPECT_TRUE(fill.IsEqual(kRedColor));
    EXPECT_TRUE(stroke.IsEqual(kGreen));
    EXPECT_EQ(history(), (Names{"Fill/Stroke"}));
    int shown = 0;
    for (const std::string& call : workspace().calls) {
        shown += call.rfind("ApplySampledFill object", 0) == 0 && call.ends_with(" 2") ? 1 : 0;
    }
    EXPECT_GE(shown, 1) << "the press only shows its sample";
}

TEST_F(CanvasCommands, GradientLineIsOneUndoStepAndEscapeLaysItToo) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "release");
        clear_page();
        CQB_VemoObject* g = named(square(1, 1, 4, 1), L"G");
        CQB_VemoGradient gradient;
        gradient.type = CQB_VemoGradient::kLinear;
        gradient.SetStop(0, kRedColor, 1);
        gradient.SetStop(1, kBlueColor, 1);
        const double box[4] = {g->bounds.x1, g->bounds.y1, g->bounds.x2, g->bounds.y2};
        ASSERT_TRUE(g->SetGradient(&gradient, box));
        g->SetFillType(kFillGradient);
        g->SetGradientAxis(96, 144, 480, 144);
        page().selection.Add(g, false, true);
        canvas().SetTool(18, true);
        settle();
        harness_->press(client(4, 1.5));
        harness_->move(client(2.5, 1.5));
        harness_->move(client(1, 1.5));
        if (escape) {
            harness_->focus();
            harness_->key_down(::win::VK_ESCAPE);
            EXPECT_EQ(canvas().captureMode, 0) << "Escape ends the drag";
        }
        harness_->release(client(1, 1.5));
        CQB_VemoGradient* laid = nullptr;
        g->GetGradient(&laid);
        ASSERT_NE(laid, nullptr);
        EXPECT_GT(laid->start.x, laid->end.x) << "right to left reverses it";
        const CQB_UndoAction* step = workspace().document().GetUndoManager().GetUndoAction();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->name.ToUtf8StdString(), "Gradient");
        // The first run starts an empty history; the second replaces the undone step.
        EXPECT_EQ(history(), (Names{"Gradient"}));
        ASSERT_TRUE(workspace().document().GetUndoManager().Undo());
        CQB_VemoGradient* restored = nullptr;
        g->GetGradient(&restored);
        ASSERT_NE(restored, nullptr);
        EXPECT_LT(restored->start.x, restored->end.x) << "undo restores it";
    }
}

TEST_F(CanvasCommands, EyedropperRecordsNothingWhenNothingChanges) {
    struct Case {
        const char* name;
        double x;  // the release point (inches); the source spans 1 to 2
    };
    const Case cases[] = {{"empty space", 7.5}, {"the same fill and stroke", 1.5}};
    canvas().SetTool(13, true);
    GetAppSettings().dropper_sample = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_page();
        painted(1, 1, L"Source", kRedColor);
        CQB_VemoObject* target = painted(4, 1, L"Target", kRedColor);
        page().selection.Add(target, false, true);
        const POINT at = client(c.x, 1.5);
        const POINT pressed{at.x - canvas().cursorOffset.x, at.y - canvas().cursorOffset.y};
        drag_through({pressed, pressed});
        EXPECT_EQ(history(), Names{});
    }
}

TEST_F(CanvasCommands, GradientLineLeavesOtherFillsAndRecordsNothingForThem) {
    CQB_VemoObject* plain = painted(1, 1, L"Plain", kRedColor);
    page().selection.Add(plain, false, true);
    canvas().SetTool(18, true);
    drag_through({client(4, 1.5), client(2, 1.5), client(1, 1.5)});
    std::uint32_t type = 0;
    plain->GetFillType(&type);
    EXPECT_EQ(type, kFillColor);
    EXPECT_EQ(history(), Names{}) << "nothing changed, no step";
    EXPECT_EQ(canvas().captureMode, 0);
}

}  // namespace
}  // namespace tarnix::test
