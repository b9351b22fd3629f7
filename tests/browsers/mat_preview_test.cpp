// The mat-template preview on a real document and a real canvas object holding a 2 x 1 inch
// rectangle at (1, 1) inch: its layout, fits and zooms, its pixels, and its window's answers.
#include "ui/library/mat_preview.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <memory>

#include "document/doc/document.h"
#include "document/objects/canvas_object.h"
#include "document/objects/shape_object.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/browsers/browser_host.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class MatPreviewDocument : public CQB_VemoMyCanvasPreviewOwner {
public:
    const CQB_VemoDocument* GetCurrentDocument() const override { return document; }
    const CQB_VemoDocument* document = nullptr;
};

// The canvas object with the rectangle (1, 1) to (3, 2) inches, filled pure red.
std::unique_ptr<CQB_VemoObjectCanvas> mat_preview_template() {
    auto canvas = std::make_unique<CQB_VemoObjectCanvas>();
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(96, 96, 288, 192);
    shape->path_list.UpdateBounds();
    shape->UpdateBoundsFromPaths();
    shape->SetFillType(kFillColor);
    shape->SetFillColor(CQB_Color::FromColorRef(RGB(255, 0, 0)));
    shape->SetParent(canvas.get());
    canvas->children.push_back(std::move(shape));
    canvas->UpdateBounds();
    return canvas;
}

// 0xRRGGBB of a buffer pixel.
std::uint32_t mat_preview_pixel(tarnix::ui::BackBuffer& buffer, int x, int y) {
    cairo_surface_t* surface = cairo_get_target(buffer.Cairo());
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) +
                               std::size_t(y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

class MatPreview : public BrowserHostTest {
protected:
    void SetUp() override {
        BrowserHostTest::SetUp();
        ASSERT_TRUE(document_.SetMediaSizeThousandths(12000, 12000));
        owner_.document = &document_;
        template_ = mat_preview_template();
        preview_ = std::make_unique<CQB_VemoControlMyCanvasPreview>(&owner_);
        preview_->AttachToScrollView(&view_);
    }
    void TearDown() override {
        preview_.reset();
        BrowserHostTest::TearDown();
    }

    // The preview as the window's scrolled content, w x h, with both bars.
    void place(int w, int h) {
        // A bar's position does not depend on its direction.
        ASSERT_TRUE(horizontal_.CreateVertical(host_, 301, RECT{0, h, w, h + 16}));
        ASSERT_TRUE(vertical_.CreateVertical(host_, 302, RECT{w, 0, w + 16, h}));
        view_.SetScrollBars(&horizontal_, &vertical_);
        ASSERT_TRUE(child(CQB_VemoControlMyCanvasPreview::kClassName, RECT{0, 0, w, h}, 300));
        ASSERT_TRUE(preview_->AttachToDialogItem(300, host_, 0));
        ui_.pump();
    }
    POINT scroll() const {
        int x = 0;
        int y = 0;
        preview_->GetScrollPos(&x, &y);
        return POINT{x, y};
    }

    CQB_VemoDocument document_;
    MatPreviewDocument owner_;
    std::unique_ptr<CQB_VemoObjectCanvas> template_;
    CQB_ControlScrollView view_;
    CQB_ControlScrollBar horizontal_;
    CQB_ControlScrollBar vertical_;
    std::unique_ptr<CQB_VemoControlMyCanvasPreview> preview_;
};

TEST_F(MatPreview, ContentAndRulersFollowTheMatAsTheCanvasTurnsIt) {
    place(400, 300);
    struct Case {
        std::int32_t width, height, orientation;
        int content_w, content_h, top_last, left_last;
    };
    const Case cases[] = {
        {12000, 12000, CQB_VemoDocument::kHorizontal, 1288, 1288, 12, 12},
        {12000, 24000, CQB_VemoDocument::kHorizontal, 1288, 2440, 12, 24},
        {12000, 24000, CQB_VemoDocument::kVertical, 2440, 1288, 24, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation * 100 + c.height / 1000);
        ASSERT_TRUE(document_.SetMediaSizeThousandths(c.width, c.height));
        document_.orientation = c.orientation;
        preview_->Render(0);
        preview_->SetZoom(1.0);
        preview_->Render(CQB_VemoControlMyCanvasPreview::kKeepZoom);
        int w = 0;
        int h = 0;
        preview_->GetContentSize(&w, &h);
        EXPECT_EQ(w, c.content_w);
        EXPECT_EQ(h, c.content_h);
        double across = 0;
        double down = 0;
        document_.GetMaterialSize(&across, &down);
        EXPECT_EQ(preview_->MatAcross(), across) << "the canvas's width runs across";
        ASSERT_EQ(preview_->TopRulerValues().size(), static_cast<std::size_t>(c.top_last + 1));
        EXPECT_EQ(preview_->TopRulerValues().front(), 0);
        EXPECT_EQ(preview_->TopRulerValues().back(), c.top_last);
        EXPECT_EQ(preview_->LeftRulerValues().back(), c.left_last);
    }
}

TEST_F(MatPreview, WithoutADocumentTheMatIsOneInch) {
    owner_.document = nullptr;
    place(400, 300);
    preview_->Render(0);
    EXPECT_EQ(preview_->MatAcross(), 1.0);
    EXPECT_EQ(preview_->MatDown(), 1.0);
    EXPECT_EQ(preview_->TopRulerValues().size(), 2u);
}

TEST_F(MatPreview, TheFirstRenderFitsTheWidthAndAResizeFitsAgain) {
    place(400, 300);
    // The first paint replaced the mat fit of the attach step.
    EXPECT_NEAR(preview_->Zoom(), 360.0 / 1248, 1e-9);

    // Scrolling keeps the zoom; a new size fits it again.
    preview_->SetZoom(1.0);
    preview_->SetScrollPosition(30, 40);
    EXPECT_EQ(preview_->Zoom(), 1.0);
    MoveWindow(preview_->GetHwnd(), 0, 0, 600, 300, TRUE);
    preview_->Render(0);
    EXPECT_NEAR(preview_->Zoom(), 560.0 / 1248, 1e-9);
    // The keep-zoom redraw does not refit.
    preview_->SetZoom(1.5);
    MoveWindow(preview_->GetHwnd(), 0, 0, 500, 300, TRUE);
    preview_->RedrawKeepZoom();
    EXPECT_EQ(preview_->Zoom(), 1.5);
}

TEST_F(MatPreview, ZoomsKeepTheContentPointAtTheTopLeft) {
    place(400, 300);
    preview_->Render(0);
    preview_->SetObject(template_.get());

    preview_->SetZoom(0.15);
    preview_->ZoomOut();
    EXPECT_DOUBLE_EQ(preview_->Zoom(), 0.1);
    preview_->ZoomOut();
    EXPECT_DOUBLE_EQ(preview_->Zoom(), 0.1);

    preview_->SetZoom(1.0);
    view_.UpdateScrollBars(100, 50);
    ASSERT_EQ(scroll().x, 100);
    preview_->ZoomIn();
    EXPECT_DOUBLE_EQ(preview_->Zoom(), 1.1);
    EXPECT_EQ(scroll().x, 110);
    EXPECT_EQ(scroll().y, 55);

    preview_->ZoomToTemplate();
    EXPECT_DOUBLE_EQ(preview_->Zoom(), 1.875);
    EXPECT_EQ(scroll().x, 360);
    EXPECT_EQ(scroll().y, 360);

    // The view keeps the asked position inside its range: the fitted content is 307 x 307.
    preview_->ZoomToMat();
    EXPECT_NEAR(preview_->Zoom(), 270.0 / 1152 - 0.02, 1e-12);
    EXPECT_EQ(preview_->ScrollTarget().x, 20);
    EXPECT_EQ(preview_->ScrollTarget().y, 20);
    EXPECT_EQ(scroll().x, 0);
    EXPECT_EQ(scroll().y, 307 - 300);
}

TEST_F(MatPreview, ZoomToTheTemplateLeavesOutFlatSides) {
    place(400, 300);
    preview_->Render(0);
    preview_->SetZoom(2.0);
    view_.UpdateScrollBars(70, 80);
    preview_->ZoomToTemplate();
    EXPECT_EQ(preview_->Zoom(), 1.0) << "no template";
    EXPECT_EQ(scroll().x, 70);
    EXPECT_EQ(scroll().y, 80);

    struct Case {
        double x1, y1, x2, y2;
        double zoom;  // 0: none from either side
    };
    const Case cases[] = {
        {96, 96, 96, 192, 260.0 / 96},  // a vertical line: from the height alone
        {96, 96, 288, 96, 360.0 / 192},  // a horizontal line: from the width alone
        {96, 96, 96, 96, 0},             // a point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        CQB_VemoObjectCanvas canvas;
        auto line = std::make_unique<CQB_VemoObjectShape>();
        line->path_list.MoveTo(c.x1, c.y1, 0);
        line->path_list.LineTo(c.x2, c.y2);
        line->path_list.FinishOpenSubPath(0);
        line->path_list.UpdateBounds();
        line->UpdateBoundsFromPaths();
        line->SetParent(&canvas);
        canvas.children.push_back(std::move(line));
        canvas.UpdateBounds();
        preview_->SetObject(&canvas);
        preview_->SetZoom(2.0);
        view_.UpdateScrollBars(70, 80);
        preview_->ZoomToTemplate();
        EXPECT_TRUE(std::isfinite(preview_->Zoom()));
        if (c.zoom == 0) {
            EXPECT_EQ(preview_->Zoom(), 1.0);
            EXPECT_EQ(scroll().x, 70);
            EXPECT_EQ(scroll().y, 80);
        } else {
            EXPECT_NEAR(preview_->Zoom(), c.zoom, 1e-12);
        }
        preview_->SetObject(nullptr);
    }
}

TEST_F(MatPreview, RenderingOnlyReadsTheTemplate) {
    place(400, 300);
    preview_->SetObject(template_.get());
    double alpha = 0;
    template_->GetFillAlpha(&alpha);
    EXPECT_DOUBLE_EQ(alpha, 0.9);
    template_->children.front()->GetFillAlpha(&alpha);
    EXPECT_DOUBLE_EQ(alpha, 0.9);
    preview_->Render(0);
    const std::uint32_t after_first = g_change_counter;
    for (int i = 0; i < 4; ++i) {
        preview_->Render(0);
    }
    EXPECT_EQ(g_change_counter, after_first);
}

TEST_F(MatPreview, PixelsOfTheMatGridRulersAndTemplate) {
    place(400, 300);
    preview_->SetObject(template_.get());
    preview_->Render(0);
    preview_->SetZoom(1.0);
    preview_->Render(CQB_VemoControlMyCanvasPreview::kKeepZoom);
    // 0.9 of red over white.
    const std::uint32_t blended = 0xFF0000 | (26 << 8) | 26;
    struct Case {
        int x, y;
        std::uint32_t rgb;
        int tolerance;
    };
    const Case cases[] = {
        {164, 164, 0xFFFFFF, 0},  // inside the mat
        {212, 164, 0xEEEEEE, 1},  // the grid line of inch 1
        {30, 60, 0x777777, 0},    // left of the mat
        {200, 5, 0xDDDDDD, 0},    // the top ruler between two numbers
        {260, 260, blended, 2},   // the rectangle (1, 1) to (3, 2) inches
    };
    for (const Case& c : cases) {
        const std::uint32_t got = mat_preview_pixel(preview_->Buffer(), c.x, c.y);
        for (int shift : {0, 8, 16}) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF),
                        static_cast<int>((c.rgb >> shift) & 0xFF), c.tolerance)
                << c.x << "," << c.y << " got " << std::hex << got;
        }
    }
}

TEST_F(MatPreview, TheWindowWantsEveryKeyTakesTheFocusAndNeverTheMouse) {
    place(400, 300);
    HWND hwnd = preview_->GetHwnd();
    EXPECT_EQ(SendMessageW(hwnd, WM_GETDLGCODE, 0, 0), 4);
    const int generation = preview_->Buffer().Generation();
    preview_->Render(0);
    const std::uint32_t before = mat_preview_pixel(preview_->Buffer(), 164, 164);
    EXPECT_EQ(SendMessageW(hwnd, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(mat_preview_pixel(preview_->Buffer(), 164, 164), before) << "nothing erased";
    EXPECT_EQ(preview_->Buffer().Generation(), generation);

    ui_.press(hwnd, POINT{100, 100});
    ui_.pump();
    EXPECT_EQ(GetFocus(), hwnd);
    ui_.release(hwnd, POINT{100, 100});
    ui_.pump();
    EXPECT_EQ(GetFocus(), hwnd);
    EXPECT_EQ(GetCapture(), HWND()) << "no window holds the mouse";
}

}  // namespace
}  // namespace tarnix::test
