// Guidelines pulled from the canvas's rulers, moved and put back, with real pointer input
// through the canvas harness.
#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/objects/object.h"
#include "document/page/page.h"
#include "tests/document/document_support.h"
#include "tests/support/golden_image.h"
#include "tests/support/ui/canvas_harness.h"
#include "tests/support/ui/recording_tool.h"
#include "tests/ui/pixel_colors.h"
#include "ui/canvas/control_mat.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr std::uint32_t kBlue = 0x0000FF;

class CanvasGuidelines : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        harness_ = std::make_unique<CanvasHarness>();
        ASSERT_TRUE(harness_->ready());
        CQB_VemoControlMat& canvas = harness_->canvas();
        auto tool = std::make_unique<RecordingTool>(&canvas);
        tool_ = tool.get();
        canvas.InstallTool(0, std::move(tool));
        ASSERT_EQ(canvas.activeTool, tool_);
        // Zoom 1, a 12 x 12 mat, no scroll: the page origin is at (68, 68).
        canvas.SetMatSize(12, 12, 1);
        page().guides_flag = 1;
    }
    void TearDown() override {
        harness_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    CanvasHarness& h() { return *harness_; }
    CQB_VemoPage& page() { return harness_->workspace().page(); }
    std::size_t horizontal() { return page().guides->horizontal.size(); }
    std::size_t vertical() { return page().guides->vertical.size(); }
    int tool_presses() const {
        int n = 0;
        for (const std::string& call : tool_->calls) {
            n += call.rfind("OnButtonDown", 0) == 0 ? 1 : 0;
        }
        return n;
    }
    // Press, the moves, release at the last point.
    void drag(const std::vector<POINT>& points) {
        // Far apart in time, so that two presses at one place make no double click.
        h().advance(1000);
        h().press(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            h().move(points[i]);
        }
        h().release(points.back());
    }
    void add_guide(int orientation, double x, double y) {
        auto line = std::make_unique<CQB_VemoGuideline>();
        line->orientation = orientation;
        line->x = x;
        line->y = y;
        ASSERT_TRUE(page().guides->Add(line));
        page().RefreshGuideSnap();
    }
    static std::uint32_t pixel(cairo_surface_t* surface, int x, int y) {
        return CanvasHarness::pixel(surface, x, y);
    }

    std::unique_ptr<CanvasHarness> harness_;
    RecordingTool* tool_ = nullptr;
};

TEST_F(CanvasGuidelines, PulledFromTheRulersAndPutBack) {
    struct Case {
        const char* name;
        std::vector<POINT> points;
        std::size_t horizontal;
        std::size_t vertical;
        double position;  // of the one new line, inches
    };
    const Case cases[] = {
        {"top ruler, dropped below the band", {{300, 10}, {300, 13}, {300, 100}}, 1, 0,
         (100 - 68) / 96.0},
        {"top ruler, dropped just below the band", {{300, 10}, {300, 13}, {300, 20}}, 1, 0,
         (20 - 68) / 96.0},
        {"top ruler, dropped back into the band", {{300, 10}, {300, 13}, {300, 100}, {300, 19}},
         0, 0, 0},
        {"left ruler, dropped at x 200", {{10, 300}, {13, 300}, {200, 300}}, 0, 1,
         (200 - 68) / 96.0},
        {"left ruler, dropped back into the band", {{10, 300}, {13, 300}, {200, 300}, {19, 300}},
         0, 0, 0},
        {"top ruler, moved only 2 px", {{300, 10}, {300, 12}}, 0, 0, 0},
        {"left ruler, moved only 2 px", {{10, 300}, {12, 300}}, 0, 0, 0},
        {"top ruler, moved sideways", {{300, 10}, {360, 11}}, 0, 0, 0},
        {"top ruler, not moved", {{300, 10}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        page().guides->ClearHorizontal();
        page().guides->ClearVertical();
        page().RefreshGuideSnap();
        const std::uint32_t changes = g_change_counter;
        drag(c.points);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(horizontal(), c.horizontal);
        EXPECT_EQ(vertical(), c.vertical);
        if (c.horizontal == 1) {
            EXPECT_DOUBLE_EQ(page().guides->horizontal[0]->y, c.position);
            EXPECT_EQ(page().guides->horizontal[0]->orientation, 0);
        }
        if (c.vertical == 1) {
            EXPECT_DOUBLE_EQ(page().guides->vertical[0]->x, c.position);
            EXPECT_EQ(page().guides->vertical[0]->orientation, 1);
        }
        // The snap index lists exactly the page's lines.
        EXPECT_EQ(page().snap_index.horizontal_guides.size(), c.horizontal);
        EXPECT_EQ(page().snap_index.vertical_guides.size(), c.vertical);
        EXPECT_EQ(page().dragged_guide, nullptr);
        EXPECT_EQ(h().canvas().drag.dragMode, kDragNone);
        EXPECT_EQ(h().canvas().captureMode, 0);
        EXPECT_EQ(tool_presses(), 0);
        EXPECT_EQ(g_change_counter, changes);
        EXPECT_TRUE(h().workspace().history().empty());
    }
}

TEST_F(CanvasGuidelines, ALineIsPickedUpOnlyOnItsRuler) {
    // A vertical line at 2 inches stands at client x 260, a horizontal one at 1 inch at y 164.
    struct Case {
        const char* name;
        std::vector<POINT> points;
        int orientation;
        double expected;  // the picked line's new position, or its old one
        int tool_presses;
    };
    const Case cases[] = {
        {"top ruler within 2 px of the vertical", {{261, 8}, {300, 40}}, 1, (300 - 68) / 96.0, 0},
        {"top ruler 1 px the other side", {{259, 8}, {240, 40}}, 1, (240 - 68) / 96.0, 0},
        {"left ruler within 2 px of the horizontal", {{8, 165}, {40, 300}}, 0, (300 - 68) / 96.0,
         0},
        {"on the vertical inside the canvas", {{260, 300}, {300, 300}}, 1, 2, 1},
        {"on the horizontal inside the canvas", {{300, 164}, {300, 200}}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        page().guides->ClearHorizontal();
        page().guides->ClearVertical();
        add_guide(1, 2, 0);
        add_guide(0, 0, 1);
        tool_->calls.clear();
        drag(c.points);
        SCOPED_TRACE(c.name);
        ASSERT_EQ(horizontal(), 1u);
        ASSERT_EQ(vertical(), 1u);
        const double position = c.orientation == 1 ? page().guides->vertical[0]->x
                                                   : page().guides->horizontal[0]->y;
        EXPECT_DOUBLE_EQ(position, c.expected);
        EXPECT_EQ(tool_presses(), c.tool_presses);
        EXPECT_EQ(page().dragged_guide, nullptr);
        // The other line stayed.
        if (c.orientation == 1) {
            EXPECT_DOUBLE_EQ(page().guides->horizontal[0]->y, 1);
        } else {
            EXPECT_DOUBLE_EQ(page().guides->vertical[0]->x, 2);
        }
    }
}

TEST_F(CanvasGuidelines, ThePressChoosesTheDragMode) {
    add_guide(1, 2, 0);
    struct Case {
        const char* name;
        POINT at;
        bool rulers_visible;
        std::uint8_t guides_shown;
        std::int32_t mode;
    };
    const Case cases[] = {
        {"top band", {300, 10}, true, 1, kDragTopRulerPress},
        {"left band", {10, 300}, true, 1, kDragLeftRulerPress},
        {"corner belongs to the left band", {10, 10}, true, 1, kDragLeftRulerPress},
        {"top band over a vertical line", {260, 10}, true, 1, kDragVerticalGuide},
        {"rulers hidden, top 20 px", {300, 19}, false, 1, kDragTopRulerPress},
        {"guidelines not shown", {300, 10}, true, 0, kDragNone},
    };
    for (const Case& c : cases) {
        h().canvas().SetRulersVisible(c.rulers_visible, false);
        page().guides_flag = c.guides_shown;
        tool_->calls.clear();
        h().advance(1000);
        h().press(c.at);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(h().canvas().drag.dragMode, c.mode);
        EXPECT_EQ(h().canvas().captureMode, c.mode);
        EXPECT_EQ(tool_presses(), 0);
        h().release(c.at);
        EXPECT_EQ(h().canvas().drag.dragMode, kDragNone);
    }
    // Without guidelines shown a press in a band still counts as handled.
    page().guides_flag = 0;
    EXPECT_TRUE(h().canvas().OnLeftButtonDown(300, 10, 0));
    EXPECT_EQ(h().canvas().drag.dragMode, kDragNone);
    h().canvas().OnLeftButtonUp(300, 10, 0);
    // Hidden rulers still start a drag that makes a line.
    page().guides_flag = 1;
    h().canvas().SetRulersVisible(false, false);
    drag({{300, 10}, {300, 50}, {300, 60}});
    EXPECT_EQ(horizontal(), 1u);
}

TEST_F(CanvasGuidelines, TheDraggedLineIsDrawnDashedAndItsOldPlaceRestored) {
    CQB_VemoControlMat& canvas = h().canvas();
    cairo_surface_t* screen = canvas.screenBuffer.surface;
    ASSERT_TRUE(screen);
    ASSERT_EQ(cairo_surface_get_type(screen), CAIRO_SURFACE_TYPE_IMAGE);
    // The ruler bands would be painted over the line's ends.
    canvas.SetRulersVisible(false, false);
    canvas.documentLayer.Clear(RGB(255, 255, 255));
    canvas.screenBuffer.Clear(RGB(255, 0, 0));
    h().press({300, 10});
    h().move({300, 14});
    ASSERT_EQ(canvas.drag.dragMode, kDragHorizontalGuide);
    EXPECT_EQ(pixel(screen, 0, 14), kBlue);
    h().move({300, 200});
    // Dashed 2 on, 2 off across the full width.
    struct Sample {
        int x, y;
        std::uint32_t colour;
    };
    for (const Sample& s : {Sample{0, 200, kBlue}, Sample{1, 200, kBlue}, Sample{2, 200, kRed},
                            Sample{3, 200, kRed}, Sample{4, 200, kBlue}, Sample{797, 200, kBlue},
                            Sample{799, 200, kRed},
                            // The band around the previous line came back from the document.
                            Sample{0, 14, kWhite}, Sample{400, 5, kWhite},
                            Sample{400, 23, kWhite}, Sample{400, 25, kRed},
                            Sample{400, 199, kRed}, Sample{400, 201, kRed}}) {
        EXPECT_EQ(pixel(screen, s.x, s.y), s.colour) << s.x << ", " << s.y;
    }
    // The window shows it too.
    cairo_surface_t* shown = h().ui().render(h().window());
    ASSERT_TRUE(shown);
    EXPECT_EQ(pixel(shown, 0, 200), kBlue);
    cairo_surface_destroy(shown);
    // A small picture of the line's start.
    cairo_surface_t* piece = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 24, 8);
    cairo_t* cr = cairo_create(piece);
    cairo_set_source_surface(cr, screen, 0, -196);
    cairo_paint(cr);
    cairo_destroy(cr);
    EXPECT_TRUE(MatchesGolden(piece, golden_path("guideline_dash_24x8.png")));
    cairo_surface_destroy(piece);
    h().release({300, 200});

    // A vertical line the same way, turned (the release repainted the document layer).
    canvas.documentLayer.Clear(RGB(255, 255, 255));
    canvas.screenBuffer.Clear(RGB(255, 0, 0));
    h().press({10, 300});
    h().move({14, 300});
    h().move({200, 300});
    ASSERT_EQ(canvas.drag.dragMode, kDragVerticalGuide);
    for (const Sample& s : {Sample{200, 0, kBlue}, Sample{200, 1, kBlue}, Sample{200, 2, kRed},
                            Sample{14, 300, kWhite}, Sample{25, 300, kRed}}) {
        EXPECT_EQ(pixel(screen, s.x, s.y), s.colour) << s.x << ", " << s.y;
    }
    h().release({200, 300});
}

}  // namespace
}  // namespace tarnix::test
