// The custom-drawn control frame, the pen colours list and the generic preview, driven headless
// with real input and checked by sampled pixels and small golden images.
#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/draw/draw_context.h"
#include "document/fills/pen.h"
#include "document/fills/pen_set.h"
#include "framework/controls/control_class.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/support/golden_image.h"
#include "tests/ui/controls/control_host.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/pixel_colors.h"
#include "ui/controls/pen_colors.h"
#include "ui/controls/preview.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr std::uint32_t kField = 0xEEEEEE;
constexpr std::uint32_t kSelectedRow = 0xB5D5FF;

std::uint32_t custom_rgb_of(COLORREF c) {
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
           GetBValue(c);
}

// A pen set whose pens have distinct colours (unless a test gives them) and names "Pen N".
std::unique_ptr<CQB_VemoPenSet> pen_set(int count) {
    auto set = std::make_unique<CQB_VemoPenSet>();
    for (int i = 0; i < count; ++i) {
        auto pen = std::make_unique<CQB_VemoPen>();
        pen->color = CQB_Color::FromColorRef(RGB(20 * i, 120, 240 - 20 * i));
        pen->name = CQB_WString((L"Pen " + std::to_wstring(i + 1)).c_str());
        set->pens.push_back(std::move(pen));
    }
    return set;
}

// A solid picture of the given size, as an owner renders one.
std::unique_ptr<CQB_DrawContext> picture(int width, int height, COLORREF color) {
    auto p = std::make_unique<CQB_DrawContext>();
    EXPECT_TRUE(p->CreateSurface(width, height, 2));
    p->Clear(color);
    return p;
}

class CustomControls : public ControlHostTest {
protected:
    void SetUp() override { open_host(L"CustomControlsHost", 400, 300); }
    // The pen list at 160 x 120 in a scroll view with a vertical bar beside it, as the pen
    // colour dialog places them; the bar moves the list.
    void place_pen_list(CQB_VemoControlPenColors& list, CQB_VemoPenSet* set) {
        list.AttachToScrollView(&view_);
        ASSERT_TRUE(bar_.CreateVertical(host_, 1433, RECT{170, 10, 186, 130}));
        view_.SetScrollBars(nullptr, &bar_);
        bar_.PositionEvent().Subscribe([this](long pos) { view_.ForwardToContent(0, int(pos)); });
        ASSERT_TRUE(child(CQB_VemoControlPenColors::kClassName, RECT{10, 10, 170, 130}, 1432));
        ASSERT_TRUE(list.AttachToDialogItem(1432, host_, 419));
        list.SetPenSet(set);
        list.SetScrollPosition(0, 0);
        ui_.pump();
    }
    // The swatch colour of each visible row (rows of 24 pixels, swatch at 4..20).
    std::vector<std::uint32_t> swatches(HWND list, int rows) {
        cairo_surface_t* s = ui_.render(list);
        std::vector<std::uint32_t> out;
        for (int r = 0; r < rows; ++r) {
            out.push_back(pixel_of(s, 12, r * 24 + 12));
        }
        cairo_surface_destroy(s);
        return out;
    }
    std::uint32_t pixel(HWND hwnd, int x, int y) {
        cairo_surface_t* s = ui_.render(hwnd);
        std::uint32_t p = pixel_of(s, x, y);
        cairo_surface_destroy(s);
        return p;
    }
    // Presses the down arrow of the list's scroll bar once.
    void scroll_one_row() {
        RECT r{};
        GetClientRect(bar_.GetHwnd(), &r);
        ui_.click(bar_.GetHwnd(), POINT{r.right / 2, r.bottom - 4});
        ui_.pump();
    }

    CQB_ControlScrollView view_;
    CQB_ControlScrollBar bar_;
};

TEST_F(CustomControls, ASecondControlOfARegisteredClassRegistersNothingAndSharesItsBrush) {
    struct Case {
        const wchar_t* name;
        HBRUSH brush;
    };
    CQB_VemoControlPreview first_preview;
    CQB_VemoControlPenColors first_list(nullptr);
    const Case cases[] = {
        {CQB_VemoControlPreview::kClassName, framework::solid_control_brush()},
        {CQB_VemoControlPenColors::kClassName, framework::black_control_brush()},
    };
    for (const Case& c : cases) {
        WNDCLASSEXW info;
        ASSERT_TRUE(GetClassInfoExW(module_, c.name, &info));
        EXPECT_EQ(info.hbrBackground, c.brush);
        EXPECT_EQ(info.style, 0u);
    }
    int registrations = framework::control_class_registrations();
    HBRUSH green = framework::solid_control_brush();
    CQB_VemoControlPreview second_preview;
    CQB_VemoControlPenColors second_list(nullptr);
    EXPECT_EQ(framework::control_class_registrations(), registrations);
    EXPECT_EQ(framework::solid_control_brush(), green) << "the green brush is made once";
    for (const Case& c : cases) {
        WNDCLASSEXW info;
        ASSERT_TRUE(GetClassInfoExW(module_, c.name, &info));
        EXPECT_EQ(info.hbrBackground, c.brush);
    }
}

// The dialog of the export options, reduced to its preview.
class PreviewDialog : public CQB_Dialog {
public:
    bool OnInitDialog() override {
        attached = preview.AttachToDialogItem(2137, GetHwnd(), 4950);
        return true;
    }
    CQB_VemoControlPreview preview;
    bool attached = false;
};

TEST_F(CustomControls, ADialogWithAPreviewWorksEachTimeItOpens) {
    auto red = picture(40, 20, RGB(255, 0, 0));
    int registrations = -1;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        PreviewDialog dialog;
        ASSERT_TRUE(dialog.CreateModeless(nullptr, MAKEINTRESOURCEW(4950), HWND(), 4950));
        ShowWindow(dialog.GetHwnd(), SW_SHOW);
        ui_.pump();
        ASSERT_TRUE(dialog.attached);
        HWND item = dialog.preview.GetHwnd();
        wchar_t cls[64] = {};
        GetClassNameW(item, cls, 64);
        EXPECT_EQ(std::wstring(cls), CQB_VemoControlPreview::kClassName);
        if (registrations < 0) {
            registrations = framework::control_class_registrations();
        }
        EXPECT_EQ(framework::control_class_registrations(), registrations) << "same class";

        dialog.preview.PictureEvent().Subscribe(
            [&](CQB_VemoControlPreview* p) { p->ShowPicture(red.get(), 0); });
        dialog.preview.Refresh();
        int cx = dialog.preview.LaidOutWidth() / 2;
        int cy = dialog.preview.LaidOutHeight() / 2;
        EXPECT_EQ(pixel(item, cx, cy), kRed);
        EXPECT_EQ(pixel(item, 2, 2), kField);
        ui_.click(item);
        EXPECT_EQ(GetFocus(), item) << "a press takes the focus";
    }
}

TEST_F(CustomControls, TheBufferIsRemadeOnAResizeAndReusedOtherwise) {
    auto set = pen_set(3);
    CQB_VemoControlPenColors list(nullptr);
    place_pen_list(list, set.get());
    HWND hwnd = list.GetHwnd();
    ui_.pump();
    int made = list.Buffer().Generation();
    EXPECT_EQ(list.Buffer().Context().Width(), 160);

    SetWindowPos(hwnd, HWND(), 0, 0, 161, 120, SWP_NOMOVE | SWP_NOZORDER);
    InvalidateRect(hwnd, nullptr, FALSE);
    ui_.pump();
    EXPECT_EQ(list.Buffer().Generation(), made + 1);
    EXPECT_EQ(list.Buffer().Context().Width(), 161);
    EXPECT_EQ(list.Buffer().Context().Height(), 120);

    InvalidateRect(hwnd, nullptr, FALSE);
    ui_.pump();
    EXPECT_EQ(list.Buffer().Generation(), made + 1) << "a paint without a resize reuses it";

    CQB_VemoControlPreview preview;
    ASSERT_TRUE(child(CQB_VemoControlPreview::kClassName, RECT{200, 10, 300, 110}, 2137));
    ASSERT_TRUE(preview.AttachToDialogItem(2137, host_, 898));
    made = preview.Buffer().Generation();
    preview.Refresh();
    EXPECT_EQ(preview.Buffer().Generation(), made);
    SetWindowPos(preview.GetHwnd(), HWND(), 0, 0, 100, 101, SWP_NOMOVE | SWP_NOZORDER);
    preview.Refresh();
    EXPECT_EQ(preview.Buffer().Generation(), made + 1);
    EXPECT_EQ(preview.Buffer().Context().Height(), 101);
}

TEST_F(CustomControls, MessagesBeforeAttachmentGoToTheDefaultProcedure) {
    CQB_VemoControlPreview preview;
    CQB_VemoControlPenColors list(nullptr);
    HWND p = child(CQB_VemoControlPreview::kClassName, RECT{0, 0, 50, 50}, 2137);
    HWND l = child(CQB_VemoControlPenColors::kClassName, RECT{60, 0, 110, 50}, 1432);
    ASSERT_TRUE(p && l);
    struct Case {
        HWND hwnd;
        UINT message;
        LRESULT before;
        LRESULT after;
    };
    const Case cases[] = {
        {p, WM_GETDLGCODE, 0, DLGC_WANTALLKEYS},
        {l, WM_GETDLGCODE, 0, DLGC_WANTALLKEYS},
        {p, WM_LBUTTONDOWN, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageW(c.hwnd, c.message, 0, 0), c.before) << c.message;
    }
    ui_.click(p);
    EXPECT_NE(GetFocus(), p) << "an unattached window's press is the default procedure's";
    // A window whose user data holds another kind of control is not taken for this one.
    SetWindowLongPtrW(p, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&list));
    EXPECT_EQ(SendMessageW(p, WM_GETDLGCODE, 0, 0), 0);
    SetWindowLongPtrW(p, GWLP_USERDATA, 0);

    ASSERT_TRUE(preview.AttachToDialogItem(2137, host_, 898));
    ASSERT_TRUE(list.AttachToDialogItem(1432, host_, 419));
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageW(c.hwnd, c.message, 0, 0), c.after) << c.message;
    }
    EXPECT_EQ(SendMessageW(p, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(SendMessageW(l, WM_ERASEBKGND, 0, 0), 1);
    ui_.click(p);
    EXPECT_EQ(GetFocus(), p);
    EXPECT_TRUE(GetClassLongPtrW(l, GCL_STYLE) & CS_DBLCLKS) << "the pen list takes double clicks";
    EXPECT_FALSE(GetClassLongPtrW(p, GCL_STYLE) & CS_DBLCLKS);
}

TEST_F(CustomControls, BackBuffersFollowOutsideSizesWithinOneTo32767) {
    struct Case {
        int width, height;
        int buffer_width, buffer_height;
    };
    const Case cases[] = {
        {0, 0, 1, 1},
        {40000, 10, 32767, 10},
        {162, 234, 162, 234},
    };
    CQB_VemoControlPreview preview;
    ASSERT_TRUE(child(CQB_VemoControlPreview::kClassName, RECT{0, 0, 50, 50}, 2137));
    ASSERT_TRUE(preview.AttachToDialogItem(2137, host_, 898));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The window may be held to a smaller size; the buffer rule is the preview's own.
        ASSERT_TRUE(preview.MakeBuffer(c.width, c.height));
        EXPECT_EQ(preview.Buffer().Context().Width(), c.buffer_width);
        EXPECT_EQ(preview.Buffer().Context().Height(), c.buffer_height);
        EXPECT_EQ(preview.LaidOutWidth(), c.width) << "the laid-out size stays as given";
    }
    SetWindowPos(preview.GetHwnd(), HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
    preview.Refresh();
    EXPECT_EQ(preview.Buffer().Context().Width(), 1);
    EXPECT_EQ(preview.Buffer().Context().Height(), 1);
    ui_.pump();
}

TEST_F(CustomControls, TwelvePensScrollOneRowAndAClickPicksTheThirdPen) {
    auto set = pen_set(12);
    CQB_VemoControlPenColors list(nullptr);
    place_pen_list(list, set.get());
    HWND hwnd = list.GetHwnd();
    auto colours = [&](int first) {
        std::vector<std::uint32_t> out;
        for (int i = first; i < first + 5; ++i) {
            CQB_Color c = set->pens[i]->color;
            out.push_back(custom_rgb_of(c.ToColorRef()));
        }
        return out;
    };
    EXPECT_EQ(swatches(hwnd, 5), colours(0)) << "five full rows from the first pen";
    int w = 0, h = 0;
    list.GetContentSize(&w, &h);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(w, 160);

    scroll_one_row();
    EXPECT_EQ(bar_.GetPos(), 1);
    EXPECT_EQ(swatches(hwnd, 5), colours(1)) << "pens 2 to 6";

    ui_.click(hwnd, POINT{100, 30});
    EXPECT_EQ(list.GetSelectedPen(), set->pens[2].get()) << "the third pen of the set";
    EXPECT_EQ(GetFocus(), hwnd);
    EXPECT_EQ(pixel(hwnd, 150, 30), kSelectedRow);
    EXPECT_EQ(pixel(hwnd, 150, 10), kWhite);

    // Below the last row of a short set nothing changes.
    auto three = pen_set(3);
    list.SetPenSet(three.get());
    list.SetScrollPosition(0, 0);
    ui_.advance(1000);  // two presses, not a double click
    ui_.click(hwnd, POINT{100, 30});
    ui_.advance(1000);
    ui_.click(hwnd, POINT{100, 100});
    EXPECT_EQ(list.GetSelectedPen(), three->pens[1].get());
}

TEST_F(CustomControls, TheSelectedPenStaysHighlightedBySerialNumberWhenScrolled) {
    auto set = pen_set(8);
    set->pens[1]->color = set->pens[0]->color;
    CQB_VemoControlPenColors list(nullptr);
    place_pen_list(list, set.get());
    HWND hwnd = list.GetHwnd();
    ui_.click(hwnd, POINT{100, 30});
    ASSERT_EQ(list.GetSelectedPen(), set->pens[1].get());
    EXPECT_EQ(pixel(hwnd, 150, 10), kWhite) << "the first pen has the same colour";
    EXPECT_EQ(pixel(hwnd, 150, 30), kSelectedRow);

    scroll_one_row();
    EXPECT_EQ(pixel(hwnd, 150, 10), kSelectedRow) << "the second pen is now the top row";
    EXPECT_EQ(pixel(hwnd, 150, 30), kWhite);
}

TEST_F(CustomControls, ThePenListForgetsASetThatIsReplacedOrGone) {
    auto set = pen_set(4);
    CQB_VemoControlPenColors list(nullptr);
    place_pen_list(list, set.get());
    HWND hwnd = list.GetHwnd();
    ui_.click(hwnd, POINT{100, 30});
    ASSERT_EQ(list.GetSelectedPen(), set->pens[1].get());

    // The owner takes the picked pen out of its set: nothing reads it any more.
    set->pens.erase(set->pens.begin() + 1);
    EXPECT_EQ(list.GetSelectedPen(), nullptr);
    InvalidateRect(hwnd, nullptr, FALSE);
    ui_.pump();
    EXPECT_EQ(pixel(hwnd, 150, 30), kWhite);

    ui_.advance(1000);
    ui_.click(hwnd, POINT{100, 30});
    ASSERT_EQ(list.GetSelectedPen(), set->pens[1].get());
    auto other = pen_set(2);
    list.SetPenSet(other.get());
    EXPECT_EQ(list.GetSelectedPen(), nullptr) << "a new set drops the old selection";

    // The owner says its set is gone before destroying it: a white field, clicks do nothing.
    list.SetPenSet(nullptr);
    other.reset();
    InvalidateRect(hwnd, nullptr, FALSE);
    ui_.pump();
    EXPECT_EQ(pixel(hwnd, 12, 12), kWhite);
    ui_.advance(1000);
    ui_.click(hwnd, POINT{100, 10});
    EXPECT_EQ(list.GetSelectedPen(), nullptr);
    int w = 0, h = -1;
    list.GetContentSize(&w, &h);
    EXPECT_EQ(h, 0);
}

TEST_F(CustomControls, PicturesShrinkToFitWithoutEnlargingAndAreCentred) {
    struct Case {
        int width, height;
        RECT drawn;  // where the picture lands in the 162 x 234 preview
    };
    const Case cases[] = {
        {400, 200, RECT{0, 76, 162, 157}},
        {100, 50, RECT{31, 92, 131, 142}},
        {50, 500, RECT{69, 0, 92, 234}},
    };
    CQB_VemoControlPreview preview;
    HWND hwnd = child(CQB_VemoControlPreview::kClassName, RECT{10, 10, 172, 244}, 2137);
    ASSERT_TRUE(preview.AttachToDialogItem(2137, host_, 898));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto red = picture(c.width, c.height, RGB(255, 0, 0));
        EXPECT_TRUE(preview.ShowPicture(red.get(), 0));
        const RECT& d = c.drawn;
        cairo_surface_t* s = ui_.render(hwnd);
        int my = (d.top + d.bottom) / 2;
        int mx = (d.left + d.right) / 2;
        EXPECT_EQ(pixel_of(s, d.left + 1, my), kRed);
        EXPECT_EQ(pixel_of(s, d.right - 2, my), kRed);
        EXPECT_EQ(pixel_of(s, mx, d.top + 1), kRed);
        EXPECT_EQ(pixel_of(s, mx, d.bottom - 2), kRed);
        if (d.left > 1) {
            EXPECT_NE(pixel_of(s, d.left - 2, my), kRed);
            EXPECT_NE(pixel_of(s, d.right + 1, my), kRed);
        }
        if (d.top > 1) {
            EXPECT_NE(pixel_of(s, mx, d.top - 2), kRed);
            EXPECT_NE(pixel_of(s, mx, d.bottom + 1), kRed);
        }
        cairo_surface_destroy(s);
    }
    // No picture, or one of no area: the field and the grid only.
    auto empty = std::make_unique<CQB_DrawContext>();
    EXPECT_TRUE(preview.ShowPicture(empty.get(), 0));
    EXPECT_TRUE(preview.ShowPicture(nullptr, 0));
    EXPECT_EQ(pixel(hwnd, 81, 117), kField);
}

TEST_F(CustomControls, GridLinesLieEvery16PixelsOverTheFieldAndUnderThePicture) {
    CQB_VemoControlPreview preview;
    HWND hwnd = child(CQB_VemoControlPreview::kClassName, RECT{10, 10, 172, 244}, 2137);
    ASSERT_TRUE(preview.AttachToDialogItem(2137, host_, 898));
    auto red = picture(100, 50, RGB(255, 0, 0));
    int asked = 0;
    preview.PictureEvent().Subscribe([&](CQB_VemoControlPreview* p) {
        ++asked;
        p->ShowPicture(red.get(), 0);
    });
    preview.Refresh();
    EXPECT_EQ(asked, 1);
    cairo_surface_t* s = ui_.render(hwnd);
    auto grey = [](std::uint32_t p) {
        int r = int(p >> 16);
        return p != kField && r > 150 && r < 235 && (p & 0xFF) == std::uint32_t(r);
    };
    struct Case {
        int x, y;
        bool line;
    };
    const Case cases[] = {
        {16, 8, true},   {32, 8, true},   {160, 200, true}, {8, 16, true},   {8, 224, true},
        {8, 8, false},   {24, 40, false}, {1, 1, false},    {150, 230, false},
    };
    for (const Case& c : cases) {
        std::uint32_t p = pixel_of(s, c.x, c.y);
        if (c.line) {
            EXPECT_TRUE(grey(p)) << c.x << "," << c.y << " " << std::hex << p;
        } else {
            EXPECT_EQ(p, kField) << c.x << "," << c.y;
        }
    }
    // x = 48 and y = 112 are grid lines inside the picture (31..130 x 92..141).
    EXPECT_EQ(pixel_of(s, 48, 100), kRed);
    EXPECT_EQ(pixel_of(s, 60, 112), kRed);
    cairo_surface_destroy(s);
}

TEST_F(CustomControls, PreviewPresentsItsOwnWindowAndKeepsItEnabled) {
    CQB_VemoControlPreview preview;
    ASSERT_TRUE(preview.CreateOwnWindow(host_, 2146, RECT{20, 20, 120, 100}));
    HWND hwnd = preview.GetHwnd();
    EXPECT_TRUE(preview.OwnsWindow());
    EXPECT_EQ(GetDlgItem(host_, 2146), hwnd);
    EXPECT_EQ(preview.GetParentHwnd(), host_);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(preview.Enable(false));
    EXPECT_FALSE(preview.IsPreviewEnabled());
    EXPECT_TRUE(IsWindowEnabled(hwnd)) << "the window itself stays enabled";
    preview.Reset();
    ui_.pump();
    EXPECT_EQ(pixel(hwnd, 5, 5), kWhite);
    preview.Clear();
    EXPECT_TRUE(preview.HasBuffer());

    preview.Detach();
    EXPECT_FALSE(IsWindow(hwnd)) << "an owned window goes with the control";

    // A parent that is gone: no window, the control stays unattached.
    CQB_VemoControlPreview orphan;
    EXPECT_FALSE(orphan.CreateOwnWindow(hwnd, 1, RECT{0, 0, 10, 10}));
    EXPECT_FALSE(orphan.GetHwnd());
    EXPECT_FALSE(orphan.OwnsWindow());
}
TEST_F(CustomControls, PenListAndPreviewMatchTheirReviewedImages) {
    auto set = pen_set(4);
    CQB_VemoControlPenColors list(nullptr);
    place_pen_list(list, set.get());
    ui_.click(list.GetHwnd(), POINT{100, 30});
    SetWindowPos(list.GetHwnd(), HWND(), 0, 0, 96, 72, SWP_NOMOVE | SWP_NOZORDER);
    InvalidateRect(list.GetHwnd(), nullptr, FALSE);
    cairo_surface_t* pens = ui_.render(list.GetHwnd());
    EXPECT_TRUE(MatchesGolden(pens, golden_path("pen_colors_96x72.png")));
    cairo_surface_destroy(pens);

    CQB_VemoControlPreview preview;
    HWND hwnd = child(CQB_VemoControlPreview::kClassName, RECT{200, 10, 264, 58}, 2137);
    ASSERT_TRUE(preview.AttachToDialogItem(2137, host_, 898));
    auto two = picture(80, 40, RGB(255, 0, 0));
    two->FillRect(RECT{40, 0, 80, 40}, RGB(0, 0, 255));
    preview.ShowPicture(two.get(), 0);
    cairo_surface_t* shown = ui_.render(hwnd);
    EXPECT_TRUE(MatchesGolden(shown, golden_path("preview_64x48.png")));
    cairo_surface_destroy(shown);
}

}  // namespace
}  // namespace tarnix::test
