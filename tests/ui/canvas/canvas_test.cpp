// The canvas control through the canvas harness: its class and window procedure, the painted
// screen buffer and its surfaces.
#include "ui/canvas/control_mat.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/ui/canvas_harness.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class Canvas : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        harness_ = std::make_unique<CanvasHarness>();
        registrations_ = ui::canvas_class_registrations();
        ASSERT_TRUE(harness_->ready());
    }
    void TearDown() override {
        harness_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    static std::uint32_t pixel(cairo_surface_t* surface, int x, int y) {
        return CanvasHarness::pixel(surface, x, y);
    }

    std::unique_ptr<CanvasHarness> harness_;
    int registrations_ = 0;
};

TEST_F(Canvas, BindsToItem1079OfItsOwnClass) {
    CanvasHarness& h = *harness_;
    wchar_t name[64] = {};
    GetClassNameW(h.window(), name, 64);
    EXPECT_EQ(std::wstring(name), L"WNDCLASS_CONTROLVEMOPAGE");
    EXPECT_EQ(GetDlgItem(h.dialog_window(), 1079), h.window());
    EXPECT_EQ(CQB_Control::FromHandle(h.window()), &h.canvas());
    EXPECT_EQ(h.canvas().drag.window, h.window());
    EXPECT_EQ(h.canvas().clientWidth, CanvasHarness::kWidth);
    EXPECT_EQ(h.canvas().clientHeight, CanvasHarness::kHeight);
}

TEST_F(Canvas, TheClassIsRegisteredOnceForTwoCanvases) {
    CanvasHarness& h = *harness_;
    CQB_VemoControlMat second(&h.workspace());
    EXPECT_EQ(ui::canvas_class_registrations(), registrations_);
    WNDCLASSEXW info{};
    ASSERT_TRUE(GetClassInfoExW(HINSTANCE(), CQB_VemoControlMatUI::kClassName, &info));
    EXPECT_EQ(info.hbrBackground, HBRUSH());
    EXPECT_TRUE(info.hCursor);
    EXPECT_TRUE(GetClassLongPtrW(h.window(), GCL_STYLE) & CS_DBLCLKS);
}

TEST_F(Canvas, TheWindowProcedureAnswersItsOwnMessages) {
    CanvasHarness& h = *harness_;
    struct Case {
        UINT message;
        LRESULT expected;
    };
    for (const Case& c : {Case{WM_GETDLGCODE, DLGC_WANTALLKEYS}, Case{WM_ERASEBKGND, 1}}) {
        EXPECT_EQ(SendMessageW(h.window(), c.message, 0, 0), c.expected) << c.message;
    }
}

TEST_F(Canvas, DoubleClicksArriveOnceTheClassAsksForThem) {
    CanvasHarness& h = *harness_;
    MessageSpy spy(h.window());
    h.double_click(POINT{50, 60});
    EXPECT_EQ(spy.numbers({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

TEST_F(Canvas, APressTakesTheFocusFromEveryWindowUntilTheRelease) {
    CanvasHarness& h = *harness_;
    SetFocus(HWND());
    h.press(POINT{30, 30});
    EXPECT_EQ(GetFocus(), HWND());
    h.release(POINT{30, 30});
    EXPECT_EQ(GetFocus(), h.window());
}

TEST_F(Canvas, PaintingCopiesTheScreenBuffer) {
    CanvasHarness& h = *harness_;
    h.canvas().screenBuffer.Clear(RGB(10, 200, 30));
    InvalidateRect(h.window(), nullptr, FALSE);
    cairo_surface_t* shown = h.ui().render(h.window());
    ASSERT_TRUE(shown);
    for (POINT at : {POINT{2, 2}, POINT{400, 300}, POINT{797, 597}}) {
        EXPECT_EQ(pixel(shown, at.x, at.y), 0x0AC81Eu) << at.x << ", " << at.y;
    }
    cairo_surface_destroy(shown);
}

TEST_F(Canvas, WithoutItsUserDataTheDefaultProcedureRuns) {
    CanvasHarness& h = *harness_;
    struct Case {
        const char* name;
        bool cleared;
        LRESULT dialog_code;
        int zooms;
    };
    for (const Case& c : {Case{"bound", false, DLGC_WANTALLKEYS, 1}, Case{"cleared", true, 0, 0}}) {
        if (c.cleared) {
            SetWindowLongPtrW(h.window(), GWLP_USERDATA, 0);
        }
        h.workspace().calls.clear();
        MessageSpy spy(h.window());
        EXPECT_EQ(SendMessageW(h.window(), WM_GETDLGCODE, 0, 0), c.dialog_code) << c.name;
        // Alt with the wheel zooms through the main window, when the canvas sees it.
        h.wheel(POINT{100, 100}, 120, {VK_MENU});
        EXPECT_EQ(h.workspace().count("OnZoomIn"), c.zooms) << c.name;
        EXPECT_FALSE(spy.numbers({WM_MOUSEWHEEL}).empty()) << c.name << ": the window had it";
    }
}

TEST_F(Canvas, TheWheelWithoutAltIsNotTheCanvassBusiness) {
    CanvasHarness& h = *harness_;
    struct Case {
        const char* name;
        int delta;
        std::vector<int> modifiers;
        const char* zoom;
    };
    for (const Case& c : {Case{"Alt, up", 120, {VK_MENU}, "OnZoomIn"},
                          Case{"Alt, down", -120, {VK_MENU}, "OnZoomOut"},
                          Case{"Shift and Alt", 120, {VK_SHIFT, VK_MENU}, nullptr},
                          Case{"no key", 120, {}, nullptr}}) {
        h.workspace().calls.clear();
        h.wheel(POINT{100, 100}, c.delta, c.modifiers);
        const int zooms = h.workspace().count("OnZoomIn") + h.workspace().count("OnZoomOut");
        EXPECT_EQ(zooms, c.zoom ? 1 : 0) << c.name;
        if (c.zoom) {
            EXPECT_TRUE(h.workspace().called(c.zoom)) << c.name;
        }
    }
}

TEST_F(Canvas, TheSurfacesFollowTheClientSizeWithinTheirLimits) {
    CanvasHarness& h = *harness_;
    CQB_VemoControlMatUI& canvas = h.canvas();
    struct Case {
        int width;
        int height;
    };
    for (const Case& c : {Case{CanvasHarness::kWidth, CanvasHarness::kHeight}, Case{0, 0}}) {
        MoveWindow(h.window(), 0, 0, c.width, c.height, TRUE);
        h.pump();
        const int w = std::max(1, c.width);
        const int hgt = std::max(1, c.height);
        for (CQB_DrawContext* layer :
             {&canvas.matLayer, &canvas.documentLayer, &canvas.screenBuffer, &canvas.previewLayer,
              &canvas.nodeLayer}) {
            EXPECT_TRUE(layer->surface);
            EXPECT_EQ(layer->Width(), w);
            EXPECT_EQ(layer->Height(), hgt);
        }
        // The ruler bands keep their thickness.
        EXPECT_EQ(canvas.topRulerLayer.Width(), w);
        EXPECT_EQ(canvas.topRulerLayer.Height(), canvas.rulerSize);
        EXPECT_EQ(canvas.leftRulerLayer.Width(), canvas.rulerSize);
        EXPECT_EQ(canvas.leftRulerLayer.Height(), hgt);
    }
}

TEST_F(Canvas, DestroyingTheCanvasFirstUnbindsItsWindow) {
    CanvasHarness& h = *harness_;
    const HWND window = h.window();
    {
        CQB_VemoControlMat second(&h.workspace());
        ASSERT_TRUE(second.AttachToDialogItem(CanvasHarness::kCanvasItem, h.dialog_window(), 1));
        EXPECT_EQ(CQB_Control::FromHandle(window), &second);
    }
    EXPECT_TRUE(IsWindow(window)) << "the dialog's item is not the canvas's to destroy";
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0);
    EXPECT_EQ(SendMessageW(window, WM_GETDLGCODE, 0, 0), 0);
}

}  // namespace
}  // namespace tarnix::test
