// The crop frame and the knife line through the canvas harness with real mouse and key input:
// the frame's drags, its crop of shapes, texts and groups, the sources it leaves alone, the
// knife's and the stencil bridge's Shift angles and their cuts, each change one undo step.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "operations/object_services.h"
#include "platform/win/win_defs.h"
#include "tests/ui/canvas/canvas_tool_fixture.h"
#include "tests/ui/inch_units.h"
#include "ui/canvas/tools/knife_tools.h"

namespace tarnix::test {
namespace {

using ::win::POINT;
using ::win::VK_ESCAPE;
using ::win::VK_RETURN;
using ::win::VK_SHIFT;

constexpr int kKnifeTool = 11;
constexpr int kCropTool = 20;
constexpr int kBridgeTool = 28;
constexpr int kArrowTool = 0;

using Names = std::vector<std::string>;

struct Rect {
    double x1, y1, x2, y2;
};

// A closed rectangle outline per entry, in inches.
std::unique_ptr<CQB_VemoObject> shape_of(std::initializer_list<Rect> outlines) {
    auto made = tarnix::operations::new_shape();
    for (const Rect& r : outlines) {
        made->path_list.AddRectangle(r.x1 * kInchUnits, r.y1 * kInchUnits, r.x2 * kInchUnits,
                                     r.y2 * kInchUnits);
    }
    made->UpdateBoundsFromPaths();
    return made;
}

// The even-odd area of the straight outlines, in square inches.
double area(const CQB_VemoObject& object) {
    double sum = 0;
    for (const auto& sub : object.path_list.subPaths) {
        double twice = 0;
        const auto& nodes = sub->nodes;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const auto& a = *nodes[i];
            const auto& b = *nodes[(i + 1) % nodes.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        sum += std::abs(twice) / 2;
    }
    return sum / (kInchUnits * kInchUnits);
}

double total_area(const std::vector<CQB_VemoObject*>& objects) {
    double sum = 0;
    for (const CQB_VemoObject* o : objects) {
        sum += area(*o);
    }
    return sum;
}

class KnifeTools : public CanvasToolTest {
protected:
    void SetUp() override {
        CanvasToolTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        GetAppSettings().crop_selection = false;
        harness_->focus();
    }
    void choose(int tool_id) {
        canvas().SetTool(tool_id, true);
        workspace().document().tool_data.tool_kind = tool_id;
    }
    void drag_pixels(POINT from, POINT to, const CanvasHarness::Modifiers& keys = {}) {
        harness_->advance(2000);
        harness_->press(from, platform::MouseButton::Left, keys);
        harness_->move(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, keys);
        harness_->move(to, keys);
        harness_->release(to, platform::MouseButton::Left, keys);
    }
    void drag(double x1, double y1, double x2, double y2) {
        drag_pixels(client(x1, y1), client(x2, y2));
    }
    void frame(double x1, double y1, double x2, double y2) {
        choose(kCropTool);
        drag(x1, y1, x2, y2);
        ASSERT_TRUE(canvas().drag.cropFrameShown);
    }
    void enter() {
        harness_->key_down(VK_RETURN);
        harness_->key_up(VK_RETURN);
    }
    void escape() {
        harness_->key_down(VK_ESCAPE);
        harness_->key_up(VK_ESCAPE);
    }
    CQB_VemoObject& layer() { return *page().GetRoot()->children.at(0); }
    void clear_page() {
        page().selection.Clear();
        for (CQB_VemoObject* o : leaves()) {
            page().selection.Add(o, false, true);
        }
        page().DeleteObjects(nullptr, nullptr);
    }
    std::vector<CQB_VemoObject*> leaves() {
        std::vector<CQB_VemoObject*> all;
        page().GetRoot()->CollectLeaves(all, 0);
        std::erase_if(all, [](CQB_VemoObject* o) { return o->IsContainer(); });
        return all;
    }
    void expect_rect(const double r[4], Rect want) {
        EXPECT_NEAR(r[0], want.x1, 1e-9);
        EXPECT_NEAR(r[1], want.y1, 1e-9);
        EXPECT_NEAR(r[2], want.x2, 1e-9);
        EXPECT_NEAR(r[3], want.y2, 1e-9);
    }
    void expect_bounds(const CQB_VemoObject& o, Rect want) {
        const auto& b = o.GetBounds();
        EXPECT_NEAR(b.x1 / kInchUnits, want.x1, 1e-6);
        EXPECT_NEAR(b.y1 / kInchUnits, want.y1, 1e-6);
        EXPECT_NEAR(b.x2 / kInchUnits, want.x2, 1e-6);
        EXPECT_NEAR(b.y2 / kInchUnits, want.y2, 1e-6);
    }
};

// ---- the frame ----------------------------------------------------------------------------------

TEST_F(KnifeTools, ANewFrameNeedsMoreThanFivePixels) {
    struct Case {
        int dx, dy;
        bool frame;
    };
    const Case cases[] = {{0, 0, false}, {5, 5, false}, {-5, 3, false}, {6, 0, true},
                          {0, -6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        choose(kCropTool);
        drag_pixels(POINT{200, 200}, POINT{200 + c.dx, 200 + c.dy});
        EXPECT_EQ(canvas().drag.cropFrameShown != 0, c.frame);
        EXPECT_EQ(canvas().captureMode, 0);
        choose(kArrowTool);
    }
}

TEST_F(KnifeTools, ANewFrameIsKeptOrdered) {
    frame(3, 2, 1, 1);
    expect_rect(canvas().drag.cropRect, {1, 1, 3, 2});
}

TEST_F(KnifeTools, HandlesSetTheirSidesAndSwapPastTheOppositeOne) {
    struct Case {
        const char* what;
        double x, y;  // the handle's point; the drag goes by (dx, dy) from it
        double dx, dy;
        Rect want;
    };
    const Case cases[] = {
        {"top-left", 1, 1, -0.5, -0.25, {0.5, 0.75, 3, 2}},
        {"top", 2, 1, 0.7, 0.5, {1, 1.5, 3, 2}},
        {"right", 3, 1.5, 0.5, 0.3, {1, 1, 3.5, 2}},
        {"bottom", 2, 2, 0, 0.5, {1, 1, 3, 2.5}},
        {"left", 1, 1.5, 0.25, 0, {1.25, 1, 3, 2}},
        // Past the opposite side: the pointer's x becomes x1 and the old x1 becomes x2.
        {"right past the left side", 3, 1.5, -2.5, 0, {0.5, 1, 1, 2}},
        {"bottom-right past the top-left", 3, 2, -2.5, -1.5, {0.5, 0.5, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame(1, 1, 3, 2);
        drag(c.x, c.y, c.x + c.dx, c.y + c.dy);
        expect_rect(canvas().drag.cropRect, c.want);
        EXPECT_EQ(canvas().captureMode, 0);
        choose(kArrowTool);
    }
}

TEST_F(KnifeTools, APressInsideMovesTheFrameAndOneOutsideDoesNothing) {
    frame(1, 1, 3, 2);
    drag(2.25, 1.25, 2.75, 2.0);
    expect_rect(canvas().drag.cropRect, {1.5, 1.75, 3.5, 2.75});
    harness_->press(client(5, 4));
    EXPECT_EQ(canvas().captureMode, 0) << "no drag outside the frame";
    harness_->move(client(5.5, 4.5));
    harness_->release(client(5.5, 4.5));
    expect_rect(canvas().drag.cropRect, {1.5, 1.75, 3.5, 2.75});
}

TEST_F(KnifeTools, TheHandleUnderThePointerIsHovered) {
    frame(1, 1, 3, 2);
    auto& tool = dynamic_cast<CQB_VemoToolUI_Crop&>(*canvas().activeTool);
    const POINT top_right = client(3, 1);
    harness_->move(POINT{top_right.x + 3, top_right.y - 3});
    EXPECT_EQ(tool.hoverHandle, 3);
    harness_->move(client(2, 1.5));
    EXPECT_EQ(tool.hoverHandle, 0);
}

// ---- applying the frame -------------------------------------------------------------------------

TEST_F(KnifeTools, EnterCropsASquareToTheFrameAsOneUndoStep) {
    CQB_VemoObject* square = add(shape_of({{2, 1, 4, 2}}));
    frame(1, 0.5, 3, 2.5);
    enter();
    EXPECT_FALSE(canvas().drag.cropFrameShown);
    ASSERT_EQ(leaves().size(), 1u);
    EXPECT_EQ(leaves()[0], square) << "the object keeps its place";
    expect_bounds(*square, {2, 1, 3, 2});
    EXPECT_NEAR(area(*square), 1.0, 1e-6);
    EXPECT_EQ(workspace().history(), Names{"Knife"});
    EXPECT_TRUE(page().selection.objects.empty());
    workspace().OnEditUndo();
    ASSERT_EQ(leaves().size(), 1u);
    expect_bounds(*leaves()[0], {2, 1, 4, 2});
    EXPECT_NEAR(area(*leaves()[0]), 2.0, 1e-6);
}

TEST_F(KnifeTools, EnterWithoutAFrameDoesNothing) {
    add(shape_of({{5, 5, 6, 6}}));
    choose(kCropTool);
    enter();
    EXPECT_EQ(leaves().size(), 1u);
    EXPECT_TRUE(workspace().history().empty());
}

TEST_F(KnifeTools, ObjectsWhollyOutsideGoAndThoseInsideStay) {
    CQB_VemoObject* inside = add(shape_of({{1.5, 1.5, 2, 2}}));
    add(shape_of({{4, 4, 5, 5}}));
    frame(1, 1, 3, 3);
    enter();
    ASSERT_EQ(leaves().size(), 1u);
    EXPECT_EQ(leaves()[0], inside);
    expect_bounds(*inside, {1.5, 1.5, 2, 2});
    EXPECT_NEAR(area(*inside), 0.25, 1e-6);
    EXPECT_EQ(workspace().history(), Names{"Knife"});
}

TEST_F(KnifeTools, ATextBecomesAGroupOfItsGlyphsThatMeetTheFrame) {
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    const double lefts[] = {1.25, 2.75, 4};  // inside, crossing the right side, outside
    for (double left : lefts) {
        auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
        glyph->path_list.AddRectangle(left * kInchUnits, 1.25 * kInchUnits,
                                      (left + 0.5) * kInchUnits, 1.75 * kInchUnits);
        glyph->UpdateBoundsFromPaths();
        text->AdoptChild(std::move(glyph));
    }
    text->UpdateBoundsFromChildren();
    layer().AdoptChild(std::move(text));
    frame(1, 1, 3, 2);
    enter();
    ASSERT_EQ(layer().children.size(), 1u);
    const CQB_VemoObject& group = *layer().children[0];
    EXPECT_EQ(group.kind, kKindGroup) << "no longer a text";
    ASSERT_EQ(group.children.size(), 2u) << "the glyph outside dropped";
    EXPECT_NEAR(area(*group.children[0]), 0.25, 1e-6);
    EXPECT_NEAR(area(*group.children[1]), 0.125, 1e-6);
    EXPECT_EQ(workspace().history(), Names{"Knife"});
}

TEST_F(KnifeTools, AGroupIsCroppedMemberByMember) {
    auto group = tarnix::operations::new_group();
    group->AdoptChild(shape_of({{2, 1.5, 4, 2.5}}));
    group->AdoptChild(shape_of({{5, 5, 6, 6}}));
    group->AdoptChild(shape_of({{1.25, 1.25, 1.5, 1.5}}));
    group->UpdateBoundsFromChildren();
    CQB_VemoObject* g = add(std::move(group));
    frame(1, 1, 3, 3);
    enter();
    ASSERT_EQ(g->children.size(), 2u) << "the member outside deleted";
    EXPECT_NEAR(area(*g->children[0]), 1.0, 1e-6);
    EXPECT_NEAR(area(*g->children[1]), 0.0625, 1e-6);
}

TEST_F(KnifeTools, CropSelectionOnlyTakesTheSelectionAlone) {
    GetAppSettings().crop_selection = true;
    CQB_VemoObject* selected = add(shape_of({{2, 1, 4, 2}}), true);
    CQB_VemoObject* other = add(shape_of({{5, 5, 6, 6}}));
    frame(1, 1, 3, 3);
    enter();
    ASSERT_EQ(leaves().size(), 2u);
    EXPECT_NEAR(area(*selected), 1.0, 1e-6);
    expect_bounds(*other, {5, 5, 6, 6});
    EXPECT_EQ(workspace().history(), Names{"Knife"});
}

TEST_F(KnifeTools, CropSelectionOnlyWithNothingSelectedChangesNothing) {
    GetAppSettings().crop_selection = true;
    add(shape_of({{2, 1, 4, 2}}));
    frame(1, 1, 3, 3);
    enter();
    ASSERT_EQ(leaves().size(), 1u);
    expect_bounds(*leaves()[0], {2, 1, 4, 2});
    EXPECT_TRUE(workspace().history().empty());
    EXPECT_FALSE(canvas().drag.cropFrameShown);
}

TEST_F(KnifeTools, HiddenAndLockedObjectsOutsideTheFrameStay) {
    CQB_VemoObject* hidden = add(shape_of({{4, 4, 5, 5}}));
    CQB_VemoObject* locked = add(shape_of({{5, 1, 6, 2}}));
    add(shape_of({{4, 1, 4.5, 1.5}}));
    hidden->SetVisible(false);
    locked->SetLocked(true);
    frame(1, 1, 3, 3);
    enter();
    const std::vector<CQB_VemoObject*> left = leaves();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], hidden);
    EXPECT_EQ(left[1], locked);
    EXPECT_EQ(workspace().history(), Names{"Knife"});
}

TEST_F(KnifeTools, EscapeOrAnotherToolDropsTheFrame) {
    for (const bool by_escape : {true, false}) {
        SCOPED_TRACE(by_escape);
        add(shape_of({{2, 1, 4, 2}}));
        frame(1, 1, 3, 3);
        if (by_escape) {
            escape();
        } else {
            choose(kArrowTool);
        }
        EXPECT_FALSE(canvas().drag.cropFrameShown);
        choose(kCropTool);
        enter();
        ASSERT_EQ(leaves().size(), 1u);
        expect_bounds(*leaves()[0], {2, 1, 4, 2});
        EXPECT_TRUE(workspace().history().empty());
        clear_page();
    }
}

// ---- the knife ----------------------------------------------------------------------------------

// Shift turns the knife's and the bridge's line to 45-degree steps: 400 x 169 pixels is 22.9
// degrees, 400 x 170 is 23.03 and 400 x 162 is 22.05.
TEST_F(KnifeTools, ShiftTurnsTheLinesToFortyFiveDegreeSteps) {
    struct Case {
        int tool;
        int dy;
        double degrees;
    };
    const Case cases[] = {{kKnifeTool, 169, 0},  {kKnifeTool, 170, 45}, {kKnifeTool, -169, 0},
                          {kKnifeTool, -170, -45}, {kBridgeTool, 162, 0}, {kBridgeTool, 170, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tool) + " " + std::to_string(c.dy));
        choose(c.tool);
        const CanvasHarness::Modifiers shift{VK_SHIFT};
        harness_->advance(2000);
        harness_->press(POINT{200, 300}, platform::MouseButton::Left, shift);
        harness_->move(POINT{600, 300 + c.dy}, shift);
        const CQB_VemoDragState& d = canvas().drag;
        const double angle =
            std::atan2(d.currentY - d.startY, d.currentX - d.startX) * 180 / std::acos(-1.0);
        EXPECT_NEAR(angle, c.degrees, 1e-9);
        harness_->release(POINT{600, 300 + c.dy}, platform::MouseButton::Left, shift);
    }
}

TEST_F(KnifeTools, ReleaseCutsWhatTheLineCrossesAsOneStep) {
    add(shape_of({{1, 1, 3, 2}}));
    CQB_VemoObject* away = add(shape_of({{5, 5, 6, 6}}));
    choose(kKnifeTool);
    drag(2, 0.5, 2, 2.5);
    EXPECT_EQ(workspace().history(), Names{"Knife"});
    const std::vector<CQB_VemoObject*> all = leaves();
    ASSERT_EQ(all.size(), 3u) << "the square's two sides and the square away";
    expect_bounds(*all[0], {1, 1, 2, 2});
    expect_bounds(*all[1], {2, 1, 3, 2});
    EXPECT_EQ(all[2], away);
    workspace().OnEditUndo();
    ASSERT_EQ(leaves().size(), 2u);
    expect_bounds(*leaves()[0], {1, 1, 3, 2});
}

// The line lies inside the ring's box and crosses only its hole.
TEST_F(KnifeTools, ALineInsideTheBoxStillCuts) {
    add(shape_of({{1, 1, 3, 3}, {1.5, 1.5, 2.5, 2.5}}));
    choose(kKnifeTool);
    drag(1.25, 2, 2.75, 2);
    EXPECT_EQ(workspace().history(), Names{"Knife"});
    EXPECT_GT(leaves().size(), 1u);
}

// Esc during the drag: the knife cuts as on a release, the bridge is cancelled.
TEST_F(KnifeTools, EscapeDuringTheDragCutsWithTheKnifeAndCancelsTheBridge) {
    struct Case {
        int tool;
        Names history;
        std::size_t pieces;
    };
    const Case cases[] = {{kKnifeTool, Names{"Knife"}, 2}, {kBridgeTool, Names{}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        add(shape_of({{1, 1, 3, 2}}));
        choose(c.tool);
        harness_->advance(2000);
        harness_->press(client(2, 0.5));
        harness_->move(client(2, 1.5));
        harness_->move(client(2, 2.5));
        canvas().KeyDown(VK_ESCAPE);
        EXPECT_EQ(canvas().captureMode, 0);
        harness_->release(client(2, 2.5));
        EXPECT_EQ(workspace().history(), c.history);
        EXPECT_EQ(leaves().size(), c.pieces);
        EXPECT_NEAR(total_area(leaves()), 2, 1e-6) << "the pieces make up the whole";
        clear_page();
        workspace().document().GetUndoManager().Clear();
    }
}

TEST_F(KnifeTools, ALineMeetingNothingLeavesNoStep) {
    add(shape_of({{1, 1, 3, 2}}));
    choose(kKnifeTool);
    drag(5, 5, 6, 6);
    EXPECT_TRUE(workspace().history().empty());
    EXPECT_EQ(leaves().size(), 1u);
}


// ---- the stencil bridge -------------------------------------------------------------------------

TEST_F(KnifeTools, ABridgeCutsABandThroughBothSidesOfARing) {
    GetAppSettings().stencil_width = 0.1;
    add(shape_of({{1, 1, 3, 3}, {1.5, 1.5, 2.5, 2.5}}));
    choose(kBridgeTool);
    drag(0.5, 2, 3.5, 2);
    EXPECT_EQ(workspace().history(), Names{"Stencil bridge"});
    // The ring's 3 square inches less a 0.1-inch band over its two 0.5-inch sides; no holes
    // are left, so the outlines' areas add up.
    EXPECT_NEAR(total_area(leaves()), 3 - 0.1 * 2 * 0.5, 1e-6);
    EXPECT_TRUE(page().selection.objects.empty());
    workspace().OnEditUndo();
    ASSERT_EQ(leaves().size(), 1u);
    expect_bounds(*leaves()[0], {1, 1, 3, 3});
    EXPECT_EQ(leaves()[0]->path_list.subPaths.size(), 2u);
    EXPECT_NEAR(total_area(leaves()), 4 + 1, 1e-6) << "outline and hole as they were";
}

TEST_F(KnifeTools, AnEarlierSelectionDoesNotLimitTheBridge) {
    GetAppSettings().stencil_width = 0.1;
    add(shape_of({{1, 1, 2, 2}}), true);
    add(shape_of({{3, 1, 4, 2}}));
    choose(kBridgeTool);
    drag(0.5, 1.5, 4.5, 1.5);
    EXPECT_EQ(workspace().history(), Names{"Stencil bridge"});
    const std::vector<CQB_VemoObject*> all = leaves();
    ASSERT_EQ(all.size(), 2u);
    for (const CQB_VemoObject* o : all) {
        EXPECT_NEAR(area(*o), 0.9, 1e-6);
    }
}

// The line lies in the triangle's box, beside its slanted side: the triangle is a candidate, the
// band misses it.
TEST_F(KnifeTools, ABridgeThatChangesNothingLeavesNoStepAndNoSelection) {
    GetAppSettings().stencil_width = 0.1;
    auto made = tarnix::operations::new_shape();
    made->path_list.MoveTo(1 * kInchUnits, 1 * kInchUnits, 0);
    made->path_list.LineTo(3 * kInchUnits, 1 * kInchUnits);
    made->path_list.LineTo(1 * kInchUnits, 3 * kInchUnits);
    made->path_list.LineTo(1 * kInchUnits, 1 * kInchUnits);
    made->path_list.FinishOpenSubPath(0)->closed = 1;
    made->UpdateBoundsFromPaths();
    CQB_VemoObject* triangle = add(std::move(made), true);
    choose(kBridgeTool);
    drag(2.6, 2.6, 2.9, 2.9);
    EXPECT_TRUE(workspace().history().empty());
    EXPECT_TRUE(page().selection.objects.empty());
    ASSERT_EQ(leaves().size(), 1u);
    EXPECT_EQ(leaves()[0], triangle);
    EXPECT_NEAR(area(*leaves()[0]), 2, 1e-6);
}

}  // namespace
}  // namespace tarnix::test
